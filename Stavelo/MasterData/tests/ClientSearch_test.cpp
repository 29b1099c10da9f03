// The client search's read against the look-up of each client's address it replaced, on the
// seeded clients and on clients that hold what the look-ups decided one by one: a missing address,
// two clients of one address, namesakes, an identifier that is the start of another, an empty
// identifier that an address row holds, names that sort after every letter. Each failed read keeps
// its outcome.
#include "ClientSearch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "ClientStation.h"
#include "DbHandler/DbHandler.h"
#include "FailSwitch.h"
#include "QelTest.h"

namespace {

using namespace masterdata;

struct Listing {
  int rc = 0;
  std::vector<ClientSearchRow> rows;
  bool operator==(const Listing& other) const { return rc == other.rc && rows == other.rows; }
};

void PrintTo(const Listing& listing, std::ostream* out) {
  *out << "code " << listing.rc;
  for (const ClientSearchRow& row : listing.rows) {
    *out << "\n  " << row.id << ":";
    for (const std::string& cell : row.cells) *out << " [" << cell << "]";
  }
}

// The look-ups as the search made them: the clients from the typed name on, then each client's
// address by its identifier on the key defined once.
Listing LookUps(DbHandler& db, const std::string& typed) {
  Listing listing;
  const DbHandler::ReadSnapshot snapshot(db);
  Ugyfel from{};
  SetText(from.UF_NEV, typed);
  std::vector<Ugyfel> clients;
  if ((listing.rc = db.FindGreater(kNaplo, from, clients, Ugyfel::kRecNo, Ugyfel::Fld::UF_NEV)) != 0) return listing;
  const bool keyed = db.DefineKey(kAlap, Cimek::kRecNo, Cimek::Fld::CIM_ID) == 0;
  for (const Ugyfel& client : clients) {
    ClientSearchRow row{Text(client.UF_ID), {Text(client.UF_NEV)}};
    Cimek address{};
    SetText(address.CIM_ID, Text(client.CIM_ID));
    if (keyed && db.FindRec(kAlap, address, Cimek::kRecNo) == 0)
      row.cells.insert(row.cells.end(), {Text(address.CIM_IRSZAM), Text(address.CIM_TELEPULES),
                                         Text(address.CIM_KOZTER), Text(address.CIM_HAZSZAM)});
    listing.rows.push_back(std::move(row));
  }
  return listing;
}

Listing Search(DbHandler& db, const std::string& typed) {
  Listing listing;
  listing.rc = SearchClients(db, typed, listing.rows);
  return listing;
}

class ClientSearchRead : public mdtest::ClientStation {
protected:
  void SetUp() override {
    ClientStation::SetUp();
    ASSERT_NO_FATAL_FAILURE(OpenClients());
    ASSERT_TRUE(
        SeedText("database NOXKALAP\n"
                 "table CIMEK CIM_ID CIM_IRSZAM CIM_TELEPULES CIM_KOZTER CIM_HAZSZAM\n"
                 "row C011 7621 Pécs \"Király utca\" 3\n"
                 "row \"\" 4025 Debrecen \"Piac utca\" 9\n"));
    ASSERT_TRUE(
        SeedText("database NOXKNAPLO\n"
                 "table UGYFEL UF_ID CIM_ID UF_NEV UBFT_ID\n"
                 "row U05 C02 \"Béta Bt.\" \"\"\n"
                 "row U06 C011 \"Cézár\" \"\"\n"
                 "row U07 C0 \"Bodza\" \"\"\n"
                 "row U08 \"\" \"Eper\" \"\"\n"
                 "row U09 C04 \"Árpád\" \"\"\n"
                 "row U10 C01 \"alma\" \"\"\n"));
  }
};

TEST_F(ClientSearchRead, ListsWhatTheLookUpOfEachClientsAddressListed) {
  size_t listed = 0;
  for (const char* typed : {"", "A", "Alfa Kft.", "B", "Béta Bt.", "Bo", "C", "Cézár", "D", "E", "Eper", "F", "Z", "a",
                            "alma", "b", "Á", "Árpád", "zzz"}) {
    SCOPED_TRACE(typed);
    const Listing joined = Search(Db(), typed);
    EXPECT_EQ(LookUps(Db(), typed), joined);
    listed += joined.rows.size();
  }
  // The cases above are not empty: the rows the look-ups decide are there.
  const std::vector<ClientSearchRow> expected = {
      {"U07", {"Bodza"}},
      {"U02", {"Béta Bt.", "9021", "Győr", "Baross út", "5"}},
      {"U05", {"Béta Bt.", "9021", "Győr", "Baross út", "5"}},
      {"U03", {"Cézár"}},
      {"U06", {"Cézár", "7621", "Pécs", "Király utca", "3"}},
      {"U04", {"Delta Zrt.", "6720", "Szeged", "Kárász utca", "7"}},
      {"U08", {"Eper", "4025", "Debrecen", "Piac utca", "9"}},
      {"U10", {"alma", "1011", "Budapest", "Fő utca", "1"}},
      {"U09", {"Árpád", "6720", "Szeged", "Kárász utca", "7"}},
  };
  EXPECT_EQ((Listing{0, expected}), Search(Db(), "B"));
  EXPECT_GT(listed, 60u);
}

// The search is one read of both tables: when it fails nothing is listed and its code is
// answered. Without the master-data database the address key cannot be defined and every client
// is listed by its name alone, as each look-up then listed it.
TEST_F(ClientSearchRead, EachFailedReadKeepsItsOutcome) {
  const Listing all = Search(Db(), "C");
  ASSERT_EQ(6u, all.rows.size());
  Listing namesAlone = all;
  for (ClientSearchRow& row : namesAlone.rows) row.cells.resize(1);
  const auto failRead = qeltest::ReadFailSwitch(connection);
  struct Case {
    const char* name;
    int nth;
    Listing listing;
  };
  for (const Case& c : {Case{"the joined read", 1, {10054, {}}}, Case{"a read after the search", 2, all}}) {
    SCOPED_TRACE(c.name);
    failRead(c.nth);
    EXPECT_EQ(c.listing, Search(Db(), "C"));
    failRead(0);
  }

  const int32_t logOnly = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, logOnly);
  DbHandler handler(logOnly);
  ASSERT_EQ(0, handler.OpenDb(kNaplo));
  EXPECT_EQ(namesAlone, Search(handler, "C"));
  EXPECT_EQ(LookUps(handler, "C"), Search(handler, "C"));
}

// A search beyond the installation's bound of a joined answer (1 MiB here: some 3 700 listed
// clients) answers the bound's code and lists nothing, as a list beyond memory did; the next
// search within the bound lists again on the same handler.
TEST_F(ClientSearchRead, ASearchBeyondTheJoinedBoundAnswersItsCode) {
  std::string seed = "database NOXKNAPLO\ntable UGYFEL UF_ID CIM_ID UF_NEV UBFT_ID\n";
  for (int i = 0; i < 5000; ++i) {
    char row[64];
    std::snprintf(row, sizeof row, "row K%04d C011 \"Kliens %04d\" \"\"\n", i, i);
    seed += row;
  }
  ASSERT_TRUE(SeedText(seed));
  qeltest::EnvGuard env;
  env.Set("STAVELO_JOINED_LIST_MIB", "1");
  const int32_t bounded = station.Connect(clitest::kAdminName, clitest::kAdminPassword);
  ASSERT_NE(0, bounded);
  DbHandler handler(bounded);
  ASSERT_EQ(0, handler.OpenDb(kNaplo));
  ASSERT_EQ(0, handler.OpenDb(kAlap));
  std::vector<ClientSearchRow> rows = {{"left", {}}};
  try {
    SearchClients(handler, "Kliens", rows);
    ADD_FAILURE() << "listed " << rows.size();
  } catch (const DbHandlerError& e) {
    EXPECT_EQ(10016, e.GetCode());
  }
  EXPECT_TRUE(rows.empty());
  const Listing within = Search(handler, "Kliens 4");
  EXPECT_EQ(LookUps(Db(), "Kliens 4"), within);
  // A thousand of them, then "alma" and "Árpád".
  EXPECT_EQ(1002u, within.rows.size());
  // Unbounded, the whole list.
  EXPECT_EQ(5002u, Search(Db(), "Kliens").rows.size());
}

}  // namespace
