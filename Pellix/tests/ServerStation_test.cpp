// The library's lifecycle on a station in a PostgreSQL database of the tests' own cluster: the
// same initialisation, calls, log rows and termination as on a station file.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "FailureLoop.h"
#include "Pellix/Xml2Jarmu.h"
#include "PgCluster.h"
#include "PellixStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "QelDbApi/QelDbFunctions.h"
#include "ServerStation.h"

namespace {

// A database of the cluster made with the library's seed and the import tests' rows, and the
// station's client configuration naming it.
void MakeImportStation(pellixtest::PellixStation& station, std::string& address) {
  // Keeps everything up to and including the last slash of the seed's path, so "/s/A.seed" gives
  // "/s/" and the import seeds are looked for beside it. Without a slash, rfind gives npos, npos +
  // 1 wraps to 0, and the names stay relative.
  const std::string seeds = std::string(PELLIX_TEST_SEED).substr(0, std::string(PELLIX_TEST_SEED).rfind('/') + 1);
  address = qeltest::ServerStation::Seeded(
      QELCLI_TEST_CREATE_TOOL, {PELLIX_TEST_SEED, seeds + "NOXKNAPLO.import.seed", seeds + "NOXKALAP.import.seed"});
  // Leaves only this helper, not the test that called it, so callers wrap the call in
  // ASSERT_NO_FATAL_FAILURE. ASSERT macros also need a void function, hence the address handed
  // back through a reference.
  ASSERT_FALSE(address.empty());
  station.WriteClients("[STAVELO]\nserver=" + address + "\ntimeout=5\n");
}

TEST(PellixOnServer, InitialisesWritesLogsAndTerminates) {
  pellixtest::PellixStation station;
  qeldbtest::PgCluster& cluster = qeldbtest::PgCluster::Shared();
  const std::string address = qeltest::ServerStation::Seeded(QELCLI_TEST_CREATE_TOOL, {PELLIX_TEST_SEED});
  ASSERT_FALSE(address.empty());
  station.WriteClients("[STAVELO]\nserver=" + address + "\ntimeout=5\n");

  // A wrong password is answered with 6, and the failed attempt does not stand in the way of the
  // proper initialisation that follows.
  EXPECT_EQ(6, station.Initialize(clitest::kAdminName, "ROSSZ-JELSZO"));
  station.ErrorText();
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  const std::string document = pellixtest::Data("ismeretlen.xml");
  const char* result = nullptr;
  EXPECT_EQ(9, station.Write("a.xml", document, &result));
  // Text that is not well-formed XML gets 15 instead of 9, yet the call still earns a log row, as
  // the count below shows.
  EXPECT_EQ(15, station.Write("b.xml", "<nem-jo", &result));
  EXPECT_EQ(0, pellixtest::Library().Terminate());
  // After termination the library answers 3, and this call leaves no row. Initialising again makes
  // the same document answer 9 as before.
  EXPECT_EQ(3, station.Write("c.xml", document, &result));
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  EXPECT_EQ(9, station.Write("d.xml", document, &result));
  EXPECT_EQ(0, pellixtest::Library().Terminate());

  // The database name is what follows the last slash of the address; Admin needs it to query this
  // database.
  const std::string database = address.substr(address.rfind('/') + 1);
  // Four writes were made after the first good initialisation: a, b and d are logged, c is not,
  // which leaves 3.
  EXPECT_EQ("3", cluster.Admin("SELECT count(*) FROM \"EXPIMP\".\"XMLTRAFFIC\"", database));
  // The ids must also differ across the two initialisations: a numbering that started over would
  // give fewer than 3 distinct values.
  EXPECT_EQ("3", cluster.Admin("SELECT count(DISTINCT \"XTR_ID\") FROM \"EXPIMP\".\"XMLTRAFFIC\"", database));
  // Comes after Terminate, since PostgreSQL by default refuses to drop a database that still has
  // sessions.
  cluster.DropDatabase(address);
}

// One database on the server: a vehicles document failing at its second vehicle leaves no row in
// the journal or the master data, and a good one commits both.
TEST(PellixOnServer, AVehiclesDocumentIsAllOrNothingAcrossBothDatabases) {
  pellixtest::PellixStation station;
  qeldbtest::PgCluster& cluster = qeldbtest::PgCluster::Shared();
  std::string address;
  ASSERT_NO_FATAL_FAILURE(MakeImportStation(station, address));
  ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
  const std::string database = address.substr(address.rfind('/') + 1);
  // One string of four row counts, so that a single comparison covers all the tables. It asks the
  // cluster directly instead of going through the library.
  const auto counts = [&] {
    return cluster.Admin("SELECT count(*) FROM \"NOXKNAPLO\".\"GEPJARMU\"", database) + "/" +
           cluster.Admin("SELECT count(*) FROM \"NOXKNAPLO\".\"UGYFEL\"", database) + "/" +
           cluster.Admin("SELECT count(*) FROM \"NOXKNAPLO\".\"GEPJ_UGYFEL\"", database) + "/" +
           cluster.Admin("SELECT count(*) FROM \"NOXKALAP\".\"CIMEK\"", database);
  };
  // Builds three vehicles that differ in name, house number, plate and chassis number. Only the
  // second one takes its motorkivitel from the argument, so "9" spoils the middle of the document
  // while its neighbours stay good.
  const auto document = [](const std::string& secondMixture) {
    std::string text =
        "<?xml version=\"1.0\"?>\n<jarmuvek xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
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
  // The call itself answers 0 even though the import fails; the failure shows only in the items.
  // Two items come back for three vehicles, both with code 17.
  EXPECT_EQ(0, station.Write("a.xml", document("9"), &result));
  const std::vector<pellixtest::Item> items = pellixtest::ReadResult(result);
  ASSERT_EQ(2u, items.size());
  EXPECT_EQ("17", items[0].code);
  EXPECT_EQ("17", items[1].code);
  EXPECT_EQ(before, counts());
  // The same plates, PG1 to PG3, are sent again, so this also shows that the failed document left
  // nothing behind to collide with. Each vehicle adds one row to each table: 1/3/2/2 becomes
  // 4/6/5/5.
  EXPECT_EQ(0, station.Write("b.xml", document("1"), &result));
  EXPECT_EQ("4/6/5/5", counts());
  EXPECT_EQ(0, pellixtest::Library().Terminate());
  cluster.DropDatabase(address);
}

// Every write of a three-vehicle document with new clients failing in turn on the server: the
// journal, the master data and both counters hold the whole document or nothing of it.
TEST(PellixOnServer, EveryFailingWriteOfAVehiclesDocumentLeavesAllOrNothing) {
  pellixtest::PellixStation station;
  qeldbtest::PgCluster& cluster = qeldbtest::PgCluster::Shared();
  std::string address;
  ASSERT_NO_FATAL_FAILURE(MakeImportStation(station, address));
  const std::string database = address.substr(address.rfind('/') + 1);

  // Must precede the parser inside the writer. The block below ends before StopPlatform, so the
  // writer, the databases and the login are destroyed while the platform is still up.
  PellixParser::StartPlatform();
  {
    // The test logs in itself and drives the writer directly instead of initialising the library,
    // because it needs the connection's number to make writes fail on it.
    TPlvLogin login;
    ASSERT_TRUE(login.Login("STAVELO", clitest::kAdminName, clitest::kAdminPassword, false, ""));
    DbDescMap databases;
    databases.SetConnection(login.GetConnection());
    ASSERT_TRUE(databases.OpenAllTablespaces());
    PellixWriter writer;
    writer.Init(databases, "");
    writer.Parser().Configure(PELLIX_TEST_SCHEMA_DIR);

    // Every row of every table the import touches, read past the library.
    const auto everything = [&] {
      // Rows are sorted by their text, so their physical order cannot make two equal states look
      // different. The coalesce is there because string_agg over an empty table gives null.
      std::string all;
      for (const char* table :
           {"\"NOXKNAPLO\".\"GEPJARMU\"", "\"NOXKNAPLO\".\"UGYFEL\"", "\"NOXKNAPLO\".\"GEPJ_UGYFEL\"",
            "\"NOXKNAPLO\".\"NOXKNAPLOSYS\"", "\"NOXKALAP\".\"CIMEK\"", "\"NOXKALAP\".\"NOXKALAPSYS\""})
        all += cluster.Admin(
                   std::string("SELECT coalesce(string_agg(t::text, ';' ORDER BY t::text), '') FROM ") + table + " t",
                   database) +
               "\n";
      return all;
    };
    // The argument is pasted in after FROM, so it may carry a WHERE clause as well as a table
    // name; the last check below relies on that.
    const auto count = [&](const char* table) {
      return std::stoi(cluster.Admin(std::string("SELECT count(*) FROM ") + table, database));
    };
    // The first two vehicles are new, with new clients and addresses. The third names a plate,
    // client and address that the seed rows already hold, so it adds only a link.
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<jarmuvek "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:noNamespaceSchemaLocation=\"jarmuvek.xsd\">"
        "<gepjarmu><tulajdonos nev=\"Gazda 1\" iranyitoszam=\"1111\" helyseg=\"Budapest\" kozterulet=\"Kő utca\" "
        "hazszam=\"1\"/><jarmu rendszam=\"FL0001\" alvazszam=\"CH-FL0001\" motorkivitel=\"1\"/></gepjarmu>"
        "<gepjarmu><tulajdonos nev=\"Gazda 2\" iranyitoszam=\"1111\" helyseg=\"Budapest\" kozterulet=\"Kő utca\" "
        "hazszam=\"2\"/><jarmu rendszam=\"FL0002\" alvazszam=\"CH-FL0002\" motorkivitel=\"1\"/></gepjarmu>"
        "<gepjarmu><tulajdonos nev=\"Régi Gazda\" iranyitoszam=\"1191\" helyseg=\"Budapest\" kozterulet=\"Nyár utca\" "
        "hazszam=\"40/a\"/><jarmu rendszam=\"ABC123\" alvazszam=\"ALVAZ0001\"/></gepjarmu></jarmuvek>\n";

    // The hook is looked up by name in the module FncLoader has already loaded, so it acts on the
    // same copy of the library that the login uses.
    auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
    ASSERT_NE(nullptr, fail);
    const int32_t connection = login.GetConnection();
    const std::string before = everything();
    std::vector<pellixtest::Item> items;
    qeltest::FailureLoop loop;
    // A positive number arms the failure of that write with error 10054; zero is passed on with
    // error 0.
    loop.failNth = [fail, connection](int nth) { ASSERT_EQ(0, fail(connection, nth, nth > 0 ? 10054 : 0)); };
    loop.operation = [&] {
      char* result = nullptr;
      const int code = writer.Write("proba.xml", document.c_str(), &result);
      items = pellixtest::ReadResult(result);
      // A return code of 0 is not enough, since a failed import can also answer 0. The run counts
      // as complete only with three items and a 0 on the last.
      return code == 0 && items.size() == 3 && items[2].code == "0";
    };
    loop.check = [&](bool completed, int) {
      if (!completed) {
        // The snapshot was taken once, before the loop, so leftovers of any earlier failed round
        // would show up here too.
        EXPECT_EQ(before, everything());
        return;
      }
      // Totals after the one complete import, starting from 1, 3, 2 and 2 rows: two vehicles, two
      // clients, three links and two addresses are added.
      EXPECT_EQ(3, count("\"NOXKNAPLO\".\"GEPJARMU\""));
      EXPECT_EQ(5, count("\"NOXKNAPLO\".\"UGYFEL\""));
      EXPECT_EQ(5, count("\"NOXKNAPLO\".\"GEPJ_UGYFEL\""));
      EXPECT_EQ(4, count("\"NOXKALAP\".\"CIMEK\""));
      // The known vehicle has gained a link, yet just one of its links may have GJUF_VEGE at 0.
      EXPECT_EQ(1, count("\"NOXKNAPLO\".\"GEPJ_UGYFEL\" WHERE \"GJUF_VEGE\" = 0 AND \"GJ_ID\" = "
                         "'00000000000000000000501'"));
    };
    // Run must return more than 10; exactly 10 fails.
    EXPECT_LT(10, loop.Run());
  }
  PellixParser::StopPlatform();
  cluster.DropDatabase(address);
}

}  // namespace
