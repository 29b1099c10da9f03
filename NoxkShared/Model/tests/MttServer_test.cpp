// An instrument test on a server station (a private PostgreSQL cluster), where the workplace
// machines share the record locks: a second workplace is refused the held test, and the values
// the first one stores come back to another map; a workplace killed at each write of its close
// leaves the whole close or none of it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"
#include "FailureLoop.h"
#include "MttStation.h"
#include "PgCluster.h"
#include "QelCliStl/FncLoader.h"
#include "QelDbApi/QelDbFunctions.h"
#include "ServerLogin.h"
#include "ServerStation.h"

namespace mtt_server_test {

using mtttest::Id;

int32_t ConnectTo(const std::string& address) {
  return qeltest::ServerLogin(address, clitest::kAdminName, clitest::kAdminPassword);
}

// A server database with the kind and instrument-test seeds (and the close's end results when
// `close`); its address.
std::string SeededServer(bool close = false) {
  std::vector<std::string> seeds;
  for (const char* seed : {"NOXKALAP.kind.seed", "NOXKNAPLO.kind.seed", "NOXKMUSZER.kind.seed", "NOXKALAP.mtt.seed",
                           "NOXKNAPLO.mtt.seed", "NOXKMUSZER.mtt.seed"})
    seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + seed);
  if (close)
    for (const char* seed : {"NOXKMUSZER.close.seed", "NOXKNAPLO.close.seed"})
      seeds.push_back(std::string(MODEL_SEED_DIR) + "/" + seed);
  const std::string address = qeltest::ServerStation::Seeded(QELCLI_TEST_CREATE_TOOL, seeds);
  EXPECT_FALSE(address.empty());
  return address;
}

TEST(MttServer, ASecondWorkplaceMachineIsRefusedTheHeldTest) {
  // The file station only lends its installation settings; the test runs on the server.
  clitest::UserStation settings;
  const std::string address = SeededServer();
  ASSERT_FALSE(HasFailure());

  QelMuszMap first, second;
  ASSERT_EQ(0, first.Init(ConnectTo(address)));
  ASSERT_EQ(0, second.Init(ConnectTo(address)));
  std::string err;
  for (QelMuszMap* map : {&first, &second}) {
    ASSERT_EQ(0, map->LoadCertificateKind(Id(1), &err)) << err;
    ASSERT_TRUE(map->SetValue("MUSZER_GYARISZAM", "200", &err)) << err;
  }
  ASSERT_EQ(0, first.CreateMtt(mtttest::kComplete, mtttest::kIssuer));
  const std::string id = first.GetMeresId();
  EXPECT_EQ(20002, second.CreateMtt(mtttest::kComplete, Id(83)));
  EXPECT_EQ("", second.GetMeresId());

  EXPECT_EQ(0, first.StoreValue(id.c_str(), "N_MEGJEGYZES_MUSZERES", "első\r\nmásodik", &err)) << err;
  first.SetValue("RENDSZAM", "SRV123", &err);
  EXPECT_EQ(0, first.Save(&err)) << err;
  ASSERT_EQ(0, second.LoadCertificateFields(second, id, &err)) << err;
  std::string value;
  EXPECT_TRUE(second.GetValue("N_MEGJEGYZES_MUSZERES", &value));
  EXPECT_EQ("első\r\nmásodik\r\n", value);
  EXPECT_TRUE(second.GetValue("RENDSZAM", &value));
  EXPECT_EQ("SRV123", value);

  // Closed and released: the next test of the vehicle is a new row the second machine may run.
  EXPECT_EQ(0, first.CloseMtt(first, mtttest::kComplete, 1, Id(1)));
  EXPECT_EQ(0, second.CreateMtt(mtttest::kComplete, Id(83)));
  EXPECT_NE(id, second.GetMeresId());
}

// A workplace machine that starts a test, then dies at the nth write of its close (arguments: the
// server's address, n); 0 when the close went through.
int CloseKilledAt(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  const int32_t connection = ConnectTo(args.at(0));
  QelMuszMap map;
  if (connection == 0 || map.Init(connection) != 0) return 2;
  std::string err;
  if (map.LoadCertificateKind(Id(1), &err) != 0 || !map.SetValue("MUSZER_GYARISZAM", "200", &err)) return 3;
  if (map.CreateMtt(mtttest::kComplete, mtttest::kIssuer) != 0) return 4;
  self.Send('S');
  self.Receive();
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  if (fail == nullptr || fail(connection, std::stoi(args.at(1)), QELDB_KILL_AT_WRITE) != 0) return 5;
  const int rc = map.CloseTanusitvany(Id(1), mtttest::kComplete, 1, false, &err);
  if (rc != 0) std::fprintf(stderr, "close: %d %s\n", rc, err.c_str());
  return rc == 0 ? 0 : 6;
}
const bool kCloseKilledAt = qeltest::RegisterChildRole("close-killed-at", CloseKilledAt);

TEST(MttServer, AWorkplaceMachineKilledAtEachWriteOfACloseLeavesAllOrNothing) {
  clitest::UserStation settings;
  const std::string address = SeededServer(true);
  ASSERT_FALSE(HasFailure());
  QelMuszMap watcher;
  ASSERT_EQ(0, watcher.Init(ConnectTo(address)));
  auto closed = [&] {
    return mtttest::ReadRow(watcher.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS",
                            {{"GJ_ID", mtttest::kComplete}, {"MTT_STATUS", "1"}}, {"MTT_ID"})["MTT_ID"];
  };
  std::string open;
  qeltest::KillLoop loop;
  loop.runKilledAt = [&](int nth) {
    qeltest::ChildProcess child("close-killed-at", {address, std::to_string(nth)});
    if (child.Receive() != 'S') return child.Wait();
    open = mtttest::ReadRow(watcher.dbNaplo, "MUSZER_TANUSITVANY", "GJ_ID_MTT_STATUS",
                            {{"GJ_ID", mtttest::kComplete}, {"MTT_STATUS", "0"}}, {"MTT_ID"})["MTT_ID"];
    child.Send('G');
    return child.Wait();
  };
  loop.check = [&](bool completed, int killedAt) {
    EXPECT_FALSE(open.empty());
    EXPECT_EQ(completed, !closed().empty()) << "killed at write " << killedAt;
    if (completed) {
      EXPECT_EQ(open, closed());
    }
  };
  const int writes = loop.Run();
  EXPECT_LT(0, writes);
  RecordProperty("writes", writes);
}

}  // namespace mtt_server_test
