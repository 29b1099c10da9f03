// The save of an instrument test's fields under faults: every write failing in turn leaves all
// of the certificate's rows or none in a sound station file, and a workplace killed inside a
// save leaves none of them behind.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FailureLoop.h"
#include "MttStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "RunTool.h"

namespace field_store_faults_test {

using mtttest::Id;

class FieldStoreFaults : public mtttest::MttTest {
protected:
  // The values cover a line break inside a text, accented letters, a decimal comma and a set mark.
  // The mark is the 1 in the stored "0,25|1" checked later.
  void Fill() {
    map.SetValue("RENDSZAM", "ABC123", nullptr);
    map.SetValue("N_MEGJEGYZES_MUSZERES", "első sor\r\nmásodik sor", nullptr);
    map.SetValue("G_MEGJEGYZES_MUSZERES", "gáz", nullptr);
    map.SetValue("N_CO", "0,25", nullptr);
    map.SetHashMark("N_CO", true);
  }
  int FieldRows() { return mtttest::CountRows(map.dbNaplo, "MUSZERTAN_TAN_MEZO"); }
};

TEST_F(FieldStoreFaults, EveryFailingWriteLeavesAllRowsOrNone) {
  const std::string id = Started();
  Fill();
  std::vector<std::string> names;
  map.GetCheckedFieldNames(names);
  const std::string before = savetest::Fingerprint(station.File());
  // The fault switch is looked up by name in the loaded database module, so the test needs no
  // link-time symbol. A module without it stops the test at the assertion.
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail);
  qeltest::FailureLoop loop;
  loop.failNth = [&](int nth) { ASSERT_EQ(0, fail(station.connection, nth, nth > 0 ? 10054 : 0)); };
  loop.operation = [&] { return map.Save() == 0; };
  // This runs after failed and completed saves alike. A failed save must also have closed its
  // transaction, or the next attempt would start inside the old one.
  loop.check = [&](bool completed, int failed) {
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()})) << "write " << failed;
    EXPECT_EQ(0, map.trans.Depth());
    if (!completed) {
      EXPECT_EQ(before, savetest::Fingerprint(station.File())) << "write " << failed;
      return;
    }
    EXPECT_EQ(int(names.size()), FieldRows());
    EXPECT_EQ("0,25|1", mtttest::Stored(map.dbNaplo, id, "N_CO"));
  };
  const int writes = loop.Run();
  // Each field's row needs a write, so a smaller count would mean that some row's write was never
  // made to fail.
  EXPECT_LE(int(names.size()), writes);
  RecordProperty("writes", writes);
}

qeltest::ChildProcess* g_self = nullptr;

// Runs in the child process. Each return value names the step that failed, and the parent prints
// it when the expected 'M' does not arrive.
int SaveAndHang(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  if (connection == 0) return 2;
  QelMuszMap map;
  if (map.Init(connection) != 0) return 3;
  std::string err;
  if (args.empty() || map.LoadCertificateFields(map, args[0], &err) != 0) return 4;
  map.SetValue("RENDSZAM", "ABC123", nullptr);
  map.SetValue("N_MEGJEGYZES_MUSZERES", "félbe", nullptr);
  map.SetValue("MUSZER_GYARISZAM", "200", nullptr);
  // The save's rows wait in the open transaction when the workplace dies.
  if (map.BeginTransaction("kulso") != 0) return 5;
  // This save succeeds inside the outer transaction, which is never committed here, so its rows
  // must not outlive the process.
  if (map.Save() != 0) return 6;
  // 'M' tells the parent that the save is done. Receive then blocks until the kill, and 7 is
  // returned only if it comes back.
  self.Send('M');
  self.Receive();
  return 7;
}
// The role is registered during static initialisation, and its name must match the one given to
// ChildProcess below.
const bool kSaveAndHang = qeltest::RegisterChildRole("save-fields-and-hang", SaveAndHang);

TEST_F(FieldStoreFaults, AWorkplaceKilledInsideASaveLeavesNoRow) {
  const std::string id = Started();
  const std::string before = savetest::Fingerprint(station.File());
  {
    qeltest::ChildProcess child("save-fields-and-hang", {id});
    ASSERT_EQ('M', child.Receive()) << "the child's exit status: " << child.Wait();
    child.Kill();
    // 128 plus the signal number shows that the child died by the kill and did not return one of
    // its own codes.
    EXPECT_EQ(128 + SIGKILL, child.Wait());
  }
  EXPECT_EQ(before, savetest::Fingerprint(station.File()));
  EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
  // A save from the surviving workplace shows that the dead one left nothing behind that blocks
  // writing.
  Fill();
  EXPECT_EQ(0, map.Save());
  EXPECT_LT(0, FieldRows());
}

}  // namespace field_store_faults_test
