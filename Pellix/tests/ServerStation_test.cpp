// The library's lifecycle on a station in a PostgreSQL database of the tests' own cluster: the
// same initialisation, calls, log rows and termination as on a station file.
#include <gtest/gtest.h>

#include "PgCluster.h"
#include "PellixStation.h"
#include "RunTool.h"

namespace {

TEST(PellixOnServer, InitialisesWritesLogsAndTerminates) {
  pellixtest::PellixStation station;
  qeldbtest::PgCluster& cluster = qeldbtest::PgCluster::Shared();
  const std::string address = cluster.NewDatabase();
  std::string out;
  ASSERT_EQ(0, qeltest::RunCapturing(QELCLI_TEST_CREATE_TOOL, {"--seed", PELLIX_TEST_SEED, "--server", address}, out))
      << out;
  station.WriteClients("[STAVELO]\nserver=" + address + "\ntimeout=5\n");

  EXPECT_EQ(6, station.Initialize(clitest::kAdminName, "ROSSZ-JELSZO"));
  station.ErrorText();
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  const std::string document = pellixtest::Data("ismeretlen.xml");
  const char* result = nullptr;
  EXPECT_EQ(9, station.Write("a.xml", document, &result));
  EXPECT_EQ(15, station.Write("b.xml", "<nem-jo", &result));
  EXPECT_EQ(0, pellixtest::Library().Terminate());
  EXPECT_EQ(3, station.Write("c.xml", document, &result));
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  EXPECT_EQ(9, station.Write("d.xml", document, &result));
  EXPECT_EQ(0, pellixtest::Library().Terminate());

  const std::string database = address.substr(address.rfind('/') + 1);
  EXPECT_EQ("3", cluster.Admin("SELECT count(*) FROM \"EXPIMP\".\"XMLTRAFFIC\"", database));
  EXPECT_EQ("3", cluster.Admin("SELECT count(DISTINCT \"XTR_ID\") FROM \"EXPIMP\".\"XMLTRAFFIC\"", database));
  cluster.DropDatabase(address);
}

}  // namespace
