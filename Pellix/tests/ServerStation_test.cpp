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

// One database on the server: a vehicles document failing at its second vehicle leaves no row in
// the journal or the master data, and a good one commits both.
TEST(PellixOnServer, AVehiclesDocumentIsAllOrNothingAcrossBothDatabases) {
  pellixtest::PellixStation station;
  qeldbtest::PgCluster& cluster = qeldbtest::PgCluster::Shared();
  const std::string address = cluster.NewDatabase();
  const std::string seeds = std::string(PELLIX_TEST_SEED).substr(0, std::string(PELLIX_TEST_SEED).rfind('/') + 1);
  std::string out;
  ASSERT_EQ(0, qeltest::RunCapturing(QELCLI_TEST_CREATE_TOOL,
                                     {"--seed", PELLIX_TEST_SEED, "--seed", seeds + "NOXKNAPLO.import.seed", "--seed",
                                      seeds + "NOXKALAP.import.seed", "--server", address},
                                     out))
      << out;
  station.WriteClients("[STAVELO]\nserver=" + address + "\ntimeout=5\n");
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  const std::string database = address.substr(address.rfind('/') + 1);
  const auto counts = [&] {
    return cluster.Admin("SELECT count(*) FROM \"NOXKNAPLO\".\"GEPJARMU\"", database) + "/" +
           cluster.Admin("SELECT count(*) FROM \"NOXKNAPLO\".\"UGYFEL\"", database) + "/" +
           cluster.Admin("SELECT count(*) FROM \"NOXKNAPLO\".\"GEPJ_UGYFEL\"", database) + "/" +
           cluster.Admin("SELECT count(*) FROM \"NOXKALAP\".\"CIMEK\"", database);
  };
  const auto document = [](const std::string& secondMixture) {
    std::string text = "<?xml version=\"1.0\"?>\n<jarmuvek xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xsi:noNamespaceSchemaLocation=\"jarmuvek.xsd\">";
    for (int i = 1; i <= 3; ++i) {
      const std::string n = std::to_string(i);
      text += "<gepjarmu><tulajdonos nev=\"Gazda " + n + "\" hazszam=\"" + n + "\"/><jarmu rendszam=\"PG" + n +
              "\" alvazszam=\"CH" + n + "\" motorkivitel=\"" + (i == 2 ? secondMixture : "1") + "\"/></gepjarmu>";
    }
    return text + "</jarmuvek>\n";
  };
  const std::string before = counts();
  EXPECT_EQ("1/3/2/2", before);
  const char* result = nullptr;
  EXPECT_EQ(0, station.Write("a.xml", document("9"), &result));
  const std::vector<pellixtest::Item> items = pellixtest::ReadResult(result);
  ASSERT_EQ(2u, items.size());
  EXPECT_EQ("17", items[0].code);
  EXPECT_EQ("17", items[1].code);
  EXPECT_EQ(before, counts());
  EXPECT_EQ(0, station.Write("b.xml", document("1"), &result));
  EXPECT_EQ("4/6/5/5", counts());
  EXPECT_EQ(0, pellixtest::Library().Terminate());
  cluster.DropDatabase(address);
}

}  // namespace
