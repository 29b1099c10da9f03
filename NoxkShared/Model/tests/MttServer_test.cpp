// An instrument test on a server station (a private PostgreSQL cluster), where the workplace
// machines share the record locks: a second workplace is refused the held test, and the values
// the first one stores come back to another map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MttStation.h"
#include "PgCluster.h"
#include "QelCliStl/FncLoader.h"
#include "QelUtils/QelUtils.h"
#include "RunTool.h"
#include "UserBlock.h"

namespace mtt_server_test {

using mtttest::Id;

int32_t ConnectTo(const std::string& address) {
  const FncLoader& lib = FncLoader::Instance();
  int32_t connection = 0;
  if (lib.pfCreateDbHandler(&connection) != 0) return 0;
  const std::vector<uint8_t> block = qeltest::UserBlockBytes(address, qelutils::ToUpper(clitest::kAdminName),
                                                             qelutils::ToUpper(clitest::kAdminPassword));
  return lib.pfInitUserEx(connection, block.data()) == 0 ? connection : 0;
}

TEST(MttServer, ASecondWorkplaceMachineIsRefusedTheHeldTest) {
  // The file station only lends its installation settings; the test runs on the server.
  clitest::UserStation settings;
  const std::string address = qeldbtest::PgCluster::Shared().NewDatabase();
  std::vector<std::string> args;
  for (const char* seed : {"NOXKALAP.kind.seed", "NOXKNAPLO.kind.seed", "NOXKMUSZER.kind.seed", "NOXKALAP.mtt.seed",
                           "NOXKNAPLO.mtt.seed", "NOXKMUSZER.mtt.seed"}) {
    args.push_back("--seed");
    args.push_back(std::string(MODEL_SEED_DIR) + "/" + seed);
  }
  args.push_back("--server");
  args.push_back(address);
  ASSERT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, args));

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

}  // namespace mtt_server_test
