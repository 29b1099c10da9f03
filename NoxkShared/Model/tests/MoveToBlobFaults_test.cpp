// The save of a measured certificate under faults: every write of a save failing in turn leaves
// all of the certificate or none of it, in a sound station file, with nothing sent for what was
// not stored; and a workplace killed in the middle of a save leaves no part of it behind.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FailSwitch.h"
#include "FailureLoop.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "RunTool.h"
#include "SaveStation.h"

namespace move_to_blob_faults_test {

using savetest::Id;
using savetest::Params;

class SaveFaults : public savetest::SaveTest {};

TEST_F(SaveFaults, EveryFailingWriteLeavesAllOfTheCertificateOrNone) {
  // A failed proof-sheet issue: the replacement log, the parties row, the certificate row, the
  // blob and header, both pieces of stock and the drop.
  StationCertificate("T1");
  const std::string before = Fingerprint();
  qeltest::FailureLoop loop;
  loop.failNth = qeltest::WriteFailSwitch(station.connection);
  Params p;
  loop.operation = [&] {
    sender.sent.clear();
    Model(1, Id(3));
    p = Base("0");
    p["TAN_ID"] = "T1";
    int xbhId = 0;
    std::string err;
    const int rc = QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1);
    if (rc != 0 && err.empty()) ADD_FAILURE() << "a failure without a reason: " << rc;
    return rc == 0;
  };
  loop.check = [&](bool completed, int failed) {
    EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()})) << "write " << failed;
    EXPECT_EQ(0, map.trans.Depth());
    if (!completed) {
      EXPECT_EQ(before, Fingerprint()) << "write " << failed;
      EXPECT_TRUE(sender.sent.empty()) << "write " << failed;
      return;
    }
    EXPECT_EQ(2, Count(map.dbNaplo, "TANUSITVANY"));
    EXPECT_EQ(1, Count(map.dbMuszer, "XML_BLOB_HEADER"));
    EXPECT_EQ(1, savetest::CommittedRows(station.File(), "qeldb_fileblob"));
    EXPECT_EQ(2, Count(map.dbRakt, "TANUS_KESZLEI"));
    EXPECT_EQ(0, Count(map.dbNaplo, "MUSZER_TANUSITVANY"));
    EXPECT_EQ((std::vector<long>{13, 11, 12}), sender.sent);
  };
  const int writes = loop.Run();
  EXPECT_LE(20, writes);
  RecordProperty("writes", writes);
}

// --- a workplace killed in the middle ---

qeltest::ChildProcess* g_self = nullptr;
int g_clockCalls = 0;

// The server clock is read while the certificate row is written, well inside the save: the
// child says so there and waits to be killed.
int32_t StopInsideTheSave(int32_t, int64_t* seconds) {
  *seconds = savetest::kNoon;
  if (++g_clockCalls == 4) {
    g_self->Send('M');
    g_self->Receive();
  }
  return 0;
}

int SaveAndHang(qeltest::ChildProcess& self, const std::vector<std::string>&) {
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  if (connection == 0) return 2;
  QelMuszMap map;
  if (map.Init(connection) != 0) return 3;
  modeltest::ModelBuilder b(map);
  b.Kind(Id(1));
  for (const auto& [field, value] :
       std::vector<std::pair<const char*, std::string>>{{"HAJTOANYAG_ID", Id(1)},
                                                        {"KORNYEZETVEDELMI_OSZTALY_ID", Id(1)},
                                                        {"HASZNALAT_MODJA_ID", Id(1)},
                                                        {"KIVITEL_KEVEREKKEPZES_ID", Id(1)},
                                                        {"ELSO_FORG_HELYEZES", "2001.03.01."},
                                                        {"OSSZESEN_EREDMENY_ID", Id(3)},
                                                        {"SORSZAM", "2008/000124"},
                                                        {"DATUM", ""},
                                                        {"ERVENYESSEG_IDO", "2012.06.15."},
                                                        {"PLAKETT_SZIN_ID", Id(1)},
                                                        {"VIZSGALATI_NAPLOSZAM", ""},
                                                        {"BELSO_MERESAZON", "11"}})
    b.DataField(field, 1, value);
  map.SetMeresId("MTT1");
  Params p = {{"CSAK_MERES", "0"}, {"GJ_ID", Id(21)},           {"UGYINTEZO_ID", Id(11)}, {"PLAKETT_SZIN_ID", Id(1)},
              {"PLASZ_ID", Id(1)}, {"IGAZOLOLAPSZAM", "B0001"}, {"TAN_ID", "T1"}};
  g_self = &self;
  QelTransBase::SetServerClock(StopInsideTheSave);
  int xbhId = 0;
  std::string err;
  QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1);
  return 5;
}
const bool kSaveAndHang = qeltest::RegisterChildRole("save-certificate-and-hang", SaveAndHang);

TEST_F(SaveFaults, AWorkplaceKilledInTheMiddleOfASaveLeavesNoPartOfIt) {
  StationCertificate("T1");
  const std::string before = Fingerprint();
  {
    qeltest::ChildProcess child("save-certificate-and-hang", {station.File()});
    ASSERT_EQ('M', child.Receive()) << "the child's exit status: " << child.Wait();
    child.Kill();
    EXPECT_EQ(128 + SIGKILL, child.Wait());
  }
  EXPECT_EQ(before, Fingerprint());
  EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));

  // This workplace saves on.
  Model(1, Id(3));
  Params p = Base("0");
  p["TAN_ID"] = "T1";
  int xbhId = 0;
  std::string err;
  EXPECT_EQ(0, QelMuszMap::MoveToBlob(map, map, p, &xbhId, &err, 1)) << err;
  EXPECT_EQ(1, Count(map.dbMuszer, "XML_BLOB_HEADER"));
}

}  // namespace move_to_blob_faults_test
