// The instrument and vehicle imports on a fresh station with a pinned server clock: what a
// registration and a vehicles document leave in the databases, the refusals that leave nothing,
// the owner links' days, and every write failing in turn leaving all or nothing.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "FailureLoop.h"
#include "Pellix/Xml2Jarmu.h"
#include "PellixStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "QelDbApi/QelDbFunctions.h"

namespace pellix_import_test {

using pellixtest::Item;
using pellixtest::ReadResult;
using Rows = std::vector<std::string>;

// Seed files are looked for in the folder of PELLIX_TEST_SEED. For a path without a slash rfind
// gives npos, npos + 1 is 0, and the bare name is returned.
std::string SeedFile(const std::string& name) {
  const std::string seed = PELLIX_TEST_SEED;
  return seed.substr(0, seed.rfind('/') + 1) + name;
}

int64_t Utc(int year, int month, int day, int hour, int minute) {
  // The braces set the seconds and all other fields to zero. struct tm counts years from 1900 and
  // months from 0, so 2026-03-14 becomes 126, 2 and 14. timegm reads them as UTC, so the result
  // does not depend on the machine's time zone.
  struct tm t {};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = hour, t.tm_min = minute;
  return timegm(&t);
}

const std::string kXsi = "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";

// Returns a complete registration with the given attributes changed or added. An attribute can be
// emptied but not left out. The two default dates use different forms on purpose of coverage:
// "2027-06-30" and "20270131" must both be accepted.
std::string Instrument(std::map<std::string, std::string> changes) {
  std::map<std::string, std::string> a = {
      {"gyari_szam", "GA-7"},
      {"muszer_fajta", "GAZELEMZO"},
      {"gyartmany", "Minta Kft."},
      {"tipus", "GA-200"},
      {"checksum", "7F3C"},
      {"hitelesites_ervenyes", "2027-06-30"},
      {"hitelesito_intezet_neve", "Mérésügyi Hivatal"},
      {"hitelesito_intezet_iranyitoszam", "1124"},
      {"hitelesito_intezet_telepules", "Budapest"},
      {"hitelesito_intezet_kozterulet", "Fő utca"},
      {"hitelesito_intezet_hazszam", "1"},
      {"kalibralo_intezet_neve", "Pontos Bt."},
      {"kalibralo_intezet_iranyitoszam", "9021"},
      {"kalibralo_intezet_telepules", "Győr"},
      {"kalibralast_vegezte", "Nagy Béla"},
      {"kalibralas_ervenyes", "20270131"},
  };
  for (const auto& [name, value] : changes) a[name] = value;
  // The text declares windows-1250, so the compiled Hungarian literals put into it must carry that
  // code page's bytes.
  std::string text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<muszeradat " + kXsi +
                     " xsi:noNamespaceSchemaLocation=\"muszeradat.xsd\"";
  // Values go in unescaped. That lets a test pass character references such as &#x4E2D;, but a
  // quote or a bare ampersand in a value would break the document.
  for (const auto& [name, value] : a) text += " " + name + "=\"" + value + "\"";
  return text + "/>\n";
}

// One <gepjarmu> per pair of owner and vehicle attribute texts; "-" leaves the element out.
std::string Vehicles(const std::vector<std::pair<std::string, std::string>>& items,
                     const std::string& root = "jarmuvek") {
  std::string text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<" + root + " " + kXsi +
                     " xsi:noNamespaceSchemaLocation=\"jarmuvek.xsd\">";
  // An empty text is not the same as "-": it still writes the element, only without attributes, so
  // a missing owner and an empty owner can be tested apart.
  for (const auto& [owner, vehicle] : items) {
    text += "<gepjarmu>";
    if (owner != "-") text += "<tulajdonos " + owner + "/>";
    if (vehicle != "-") text += "<jarmu " + vehicle + "/>";
    text += "</gepjarmu>";
  }
  return text + "</" + root + ">\n";
}

// The seed has no such client. Storing this owner raises the clients from three to four and the
// addresses from two to three.
const std::string kNewOwner =
    "nev=\"Példa Péter\" iranyitoszam=\"9022\" helyseg=\"Győr\" kozterulet=\"Fő utca\" hazszam=\"5\"";

// The number goes into both the name and the house number, so two different numbers never match
// the same client or the same address.
std::string NewOwner(int n) {
  return "nev=\"Gazda " + std::to_string(n) +
         "\" iranyitoszam=\"1111\" helyseg=\"Budapest\" kozterulet=\"Kő utca\" hazszam=\"" + std::to_string(n) + "\"";
}

// The chassis number is derived from the plate, so vehicles with different plates differ in both.
// Plates must have at most seven characters to be stored; eight are refused.
std::string NewVehicle(const std::string& plate, std::map<std::string, std::string> changes = {}) {
  std::map<std::string, std::string> a = {{"rendszam", plate},   {"alvazszam", "CH-" + plate},
                                          {"hajtoanyag", "1"},   {"kornyezetvedelmi_osztaly", "4"},
                                          {"motorkivitel", "1"}, {"elso_forg_helyez", "2021-04-12"}};
  for (const auto& [name, value] : changes) a[name] = value;
  std::string text;
  for (const auto& [name, value] : a) text += name + "=\"" + value + "\" ";
  return text;
}

class PellixImport : public ::testing::Test {
public:
  // The writer takes the clock as a plain function without a context pointer, so Pinned is static
  // and so is the time it returns. A test may change now between two writes.
  static inline int64_t now = 0;
  static int32_t Pinned(int32_t, int64_t* seconds) {
    *seconds = now;
    return 0;
  }

  // The order matters. The seed goes in before the login, the connection comes from the login, and
  // the tables are opened on that connection before the writer gets them.
  void SetUp() override {
    now = Utc(2026, 3, 14, 10, 0);
    station.Seed({SeedFile("NOXKNAPLO.import.seed"), SeedFile("NOXKALAP.import.seed")});
    PellixParser::StartPlatform();
    ASSERT_TRUE(login.Login("STAVELO", clitest::kAdminName, clitest::kAdminPassword, false, ""));
    databases.SetConnection(login.GetConnection());
    ASSERT_TRUE(databases.OpenAllTablespaces());
    writer.Init(databases, "");
    writer.Parser().Configure(PELLIX_TEST_SCHEMA_DIR);
    PellixWriter::SetServerClock(Pinned);
  }
  // The clock is set through a static call and so outlasts the fixture. Without this line later
  // tests in the same process would still run on the pinned time.
  void TearDown() override { PellixWriter::SetServerClock(nullptr); }

  int Write(const std::string& text, std::vector<Item>& items) {
    char* result = nullptr;
    // A return code of 0 says only that the document reached an import. Whether anything was
    // stored has to be read from the item codes, which is why the tests check both.
    const int code = writer.Write("proba.xml", text.c_str(), &result);
    items = ReadResult(result);
    return code;
  }

  // Every row of a table as "field|field|...", in stored order.
  Rows Table(const char* database, const char* table, const std::vector<const char*>& fields) {
    return pellixtest::TableRows(databases, database, table, fields);
  }
  // The tests pick values by position, so the order of the fields is fixed. The positions in use
  // are 0 for the id, 4 for the checksum, 5 for the active mark, 8 and 9 for the two address ids,
  // 10 for the verifier and 12 for the login name.
  Rows Instruments() {
    return Table(
        "NOXKNAPLO", "MUSZER",
        {"MUS_ID", "MUF_ID", "MUS_GYARISZ", "MUS_GYART", "MUS_CHK", "MUS_AKTIV", "MUS_HITELERV", "MUS_KALIB_VEG",
         "MUS_HIT_CIM", "MUS_PONT_CIM", "MUS_HITVEGZO", "MUS_PONTVEGZO", "MUS_WEB_LOGIN_NAME"});
  }
  Rows Addresses() {
    return Table("NOXKALAP", "CIMEK", {"CIM_ID", "CIM_IRSZAM", "CIM_TELEPULES", "CIM_KOZTER", "CIM_HAZSZAM"});
  }
  Rows Clients() { return Table("NOXKNAPLO", "UGYFEL", {"UF_ID", "CIM_ID", "UF_NEV", "UBFT_ID"}); }
  // The scenarios address these fields by number: 3 for the mixture, 6 for the class, 8 for the
  // type, 13 for the turbocharger. A new field belongs at the end.
  Rows StoredVehicles() {
    return Table("NOXKNAPLO", "GEPJARMU",
                 {"GJ_ID", "GJ_RENDSZAM", "GJ_ALVAZSZAM", "MKK_ID", "HA_ID", "KVO_ID", "BES_ID", "GJ_GYARTMANY",
                  "GJ_TIPUS", "GJ_KIVITEL", "GJ_MODELL", "KDB_ID", "GJ_FORGALOMBA", "GJ_TURBO"});
  }
  // Start and end are seconds in UTC, and an end of 0 marks a link that is still open.
  Rows Links() { return Table("NOXKNAPLO", "GEPJ_UGYFEL", {"GJUF_ID", "GJ_ID", "UF_ID", "GJUF_KEZDET", "GJUF_VEGE"}); }
  // Everything an import may touch, the counters included (a rollback returns them).
  Rows Everything() {
    Rows all;
    for (const Rows& part : {Instruments(), Addresses(), Clients(), StoredVehicles(), Links(),
                             Table("NOXKALAP", "NOXKALAPSYS", {"TABLE_NAME", "NEXTID"}),
                             Table("NOXKNAPLO", "NOXKNAPLOSYS", {"TABLE_NAME", "NEXTID"})}) {
      all.insert(all.end(), part.begin(), part.end());
      // The separator closes each table's part, so a row missing from the end of one table cannot
      // be made up for by the same text at the start of the next.
      all.push_back("--");
    }
    return all;
  }
  std::function<void(int)> FailureSwitch() {
    // The switch is looked up in the client library that the loader has already opened, so this
    // may be called only after SetUp has logged in.
    auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
    // ASSERT_NE cannot be used here, because it returns without a value and this function has one
    // to return.
    EXPECT_NE(nullptr, fail);
    const int32_t connection = login.GetConnection();
    // The pointer and the connection are captured by value, so the function stays usable after
    // this method returns. It acts on the connection that the writer uses. A positive nth goes
    // along with an error code, 0 with none.
    return [fail, connection](int nth) { ASSERT_EQ(0, fail(connection, nth, nth > 0 ? 10054 : 0)); };
  }

  // Members are destroyed in reverse order, so the writer, the table descriptors and the login are
  // gone before the station they work on. Keep the station first.
  pellixtest::PellixStation station;
  TPlvLogin login;
  DbDescMap databases;
  PellixWriter writer;
};

// Field k of a "a|b|c|" row.
std::string Field(const std::string& row, size_t k) {
  // Each round moves from to just after the next bar. For "a|b|c|" and k = 1, from becomes 2, the
  // next bar is at 3, and the one character between them is "b". k must not exceed the number of
  // bars in the row, because npos + 1 would start again at the beginning.
  size_t from = 0;
  for (size_t i = 0; i < k; ++i) from = row.find('|', from) + 1;
  return row.substr(from, row.find('|', from) - from);
}

// A row from its field k on.
std::string Tail(const std::string& row, size_t k) {
  // The trailing bar stays in the result: Tail of "a|b|c|" from field 1 is "b|c|". This is why the
  // expected texts in the scenarios end with a bar.
  size_t from = 0;
  for (size_t i = 0; i < k; ++i) from = row.find('|', from) + 1;
  return row.substr(from);
}

TEST_F(PellixImport, RegistrationsKeepOneRowAndReplaceBothAddresses) {
  std::vector<Item> items;
  ASSERT_EQ(0, Write(Instrument({}), items));
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ("0", items[0].code);
  EXPECT_EQ("Rendben", items[0].text);
  EXPECT_EQ("GA-7", items[0].plate);
  Rows rows = Instruments();
  ASSERT_EQ(1u, rows.size());
  const std::string id = Field(rows[0], 0);
  EXPECT_EQ(22u, id.size());
  // The generated id is skipped with its bar, and the next 65 characters are compared: 24 for the
  // kind's id, then 5, 11, 5, 2, 9 and 9, each with its bar. The date sent as "2027-06-30" is
  // stored without dashes.
  EXPECT_EQ("00000000000000000000001|GA-7|Minta Kft.|7F3C|1|20270630|20270131|", rows[0].substr(id.size() + 1, 65));
  EXPECT_EQ(4u, Addresses().size());

  // The checksum serves as the verifying institute's house number too, so each round's address row
  // can be told from that of the round before.
  for (const char* checksum : {"8A01", "9B02"}) {
    SCOPED_TRACE(checksum);
    ASSERT_EQ(0, Write(Instrument({{"checksum", checksum}, {"hitelesito_intezet_hazszam", checksum}}), items));
    rows = Instruments();
    ASSERT_EQ(1u, rows.size());
    // The same id shows that the row was updated in place and not deleted and added again.
    EXPECT_EQ(id, Field(rows[0], 0));
    EXPECT_EQ(checksum, Field(rows[0], 4));
    // The seed's two addresses and this registration's two: the earlier ones are gone.
    const Rows addresses = Addresses();
    ASSERT_EQ(4u, addresses.size());
    int found = 0;
    // Both address ids of the instrument are looked up among the stored addresses. A found count
    // of 2 means that each points to an existing row, the first with this round's house number and
    // the second with the calibrating institute's town.
    for (const std::string& a : addresses) {
      if (Field(a, 0) == Field(rows[0], 8)) {
        EXPECT_EQ(checksum, Field(a, 4));
        ++found;
      }
      if (Field(a, 0) == Field(rows[0], 9)) {
        EXPECT_EQ("Győr", Field(a, 2));
        ++found;
      }
    }
    EXPECT_EQ(2, found);
  }
}

TEST_F(PellixImport, AnInactiveRowIsNotReusedAndANewRowInheritsNothing) {
  // The old row is written straight into the table, past the import. It has the serial number that
  // the document will bring but is marked inactive, and it holds two values that the document does
  // not give.
  RdmTable seeded(databases.GetDescriptor("NOXKNAPLO"), "MUSZER");
  seeded.ClearRecBuffer();
  seeded["MUS_ID"] = "00000000000000000000077";
  seeded["MUS_GYARISZ"] = "GA-7";
  seeded["MUS_AKTIV"] = "0";
  seeded["MUS_HITVEGZO"] = "Régi Ember";
  seeded["MUS_WEB_LOGIN_NAME"] = "regi";
  seeded.Append();
  // Taken after the append, so before[0] is the inactive row itself.
  const Rows before = Instruments();

  std::vector<Item> items;
  ASSERT_EQ(0, Write(Instrument({}), items));
  const Rows rows = Instruments();
  ASSERT_EQ(2u, rows.size());
  // The inactive row must not change in any listed field, even though its serial number matches.
  // The new row follows it in stored order.
  EXPECT_EQ(before[0], rows[0]);
  EXPECT_EQ("1", Field(rows[1], 5));
  EXPECT_EQ("", Field(rows[1], 10));  // no verifier given: not the old row's
  EXPECT_EQ("", Field(rows[1], 12));
}

TEST_F(PellixImport, ARefusedRegistrationLeavesEverythingAsItWas) {
  std::vector<Item> items;
  // One registration is stored first, so every refusal below has an existing row and two addresses
  // that it could damage.
  ASSERT_EQ(0, Write(Instrument({}), items));
  // call is what the function returns and code is what the item says. The first three documents
  // pass the schema and fail inside the import, so the call answers 0. The checksum of 21
  // characters already fails the schema, so both are 15 and the message quotes the length.
  const struct {
    const char* name;
    std::map<std::string, std::string> changes;
    int call;
    const char* code;
    const char* says;
  } cases[] = {
      {"kind in lower case", {{"muszer_fajta", "gazelemzo"}}, 0, "17", "Ismeretlen műszerfajta!"},
      {"empty date", {{"hitelesites_ervenyes", ""}}, 0, "12", "Érvénytelen dátum: a(z) 'hitelesites_ervenyes'"},
      {"malformed date", {{"kalibralas_ervenyes", "2027.01.31"}}, 0, "12", "2027.01.31"},
      {"checksum too long", {{"checksum", std::string(21, 'C')}}, 15, "15", "'21'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows before = Everything();
    EXPECT_EQ(c.call, Write(Instrument(c.changes), items));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ(c.code, items[0].code);
    EXPECT_NE(std::string::npos, items[0].text.find(c.says)) << items[0].text;
    // The comparison includes the id counters, so an id that was drawn and not given back shows up
    // as well.
    EXPECT_EQ(before, Everything());
  }
}

TEST_F(PellixImport, EveryFailingWriteOfARegistrationLeavesAllOrNothing) {
  std::vector<Item> items;
  // The loop then repeats an update and not a first registration, so the failing writes also hit
  // the replacement of the old addresses.
  ASSERT_EQ(0, Write(Instrument({}), items));
  const Rows before = Everything();
  Rows after;
  qeltest::FailureLoop loop;
  loop.failNth = FailureSwitch();
  // The call answers 0 for a failed import too, so success also needs the item's code.
  loop.operation = [&] { return Write(Instrument({{"checksum", "AAAA"}}), items) == 0 && items.at(0).code == "0"; };
  // Only two states are allowed: the new checksum with four addresses, or exactly the rows and
  // counters from before. A mixture of the two fails the comparison.
  loop.check = [&](bool completed, int) {
    if (completed) {
      EXPECT_EQ("AAAA", Field(Instruments().at(0), 4));
      EXPECT_EQ(4u, Addresses().size());
    } else {
      EXPECT_EQ(before, Everything());
    }
  };
  EXPECT_LT(3, loop.Run());
}

// The checks are plain functions in a table outside the fixture, so they get the running test as
// an argument and use its public readers.
struct Scenario {
  const char* name;
  std::string document;
  // What the stored rows must show afterwards.
  std::function<void(PellixImport&)> check;
};

// Every scenario on its own fresh station, the clock at 2026-03-14 10:00 UTC.
const std::string kToday = std::to_string(Utc(2026, 3, 14, 0, 0));
// The documents are built while the program starts. kXsi, kNewOwner and kToday have to be defined
// above this table, since objects of one file are initialized in the order of their definition.
// The seed holds one vehicle, three clients, two addresses and two links, so a new row is at index
// 1, 3, 2 and 2 in turn.
const Scenario kScenarios[] = {
    {"new owner, new vehicle, class from the assignments, lower-case owner type",
     Vehicles({{kNewOwner + " jogi_magan=\"jogi\"",
                NewVehicle("NEW001", {{"turbofeltolto", "Nem"}, {"kivitel", "kombi"}})}}),
     [](PellixImport& t) {
       const Rows clients = t.Clients();
       ASSERT_EQ(4u, clients.size());
       EXPECT_EQ("Példa Péter", Field(clients[3], 2));
       // The lower-case owner type is accepted but leaves the client's type field empty.
       EXPECT_EQ("", Field(clients[3], 3));
       const Rows vehicles = t.StoredVehicles();
       ASSERT_EQ(2u, vehicles.size());
       EXPECT_EQ("NEW001", Field(vehicles[1], 1));
       EXPECT_EQ("00000000000000000000001", Field(vehicles[1], 3));
       EXPECT_EQ("00000000000000000000001", Field(vehicles[1], 6));  // the first assignment
       EXPECT_EQ("kombi", Field(vehicles[1], 9));
       // The document's body style goes to its own field and must not spill into the model, which
       // was not given.
       EXPECT_EQ("", Field(vehicles[1], 10));
       EXPECT_EQ("20210412", Field(vehicles[1], 12));
       EXPECT_EQ("N", Field(vehicles[1], 13)) << "the turbocharger's first character";
       const Rows links = t.Links();
       ASSERT_EQ(3u, links.size());
       // From field 1 on, the link row holds the vehicle's id, the client's id, the start and the
       // end. Both ids must be those of the two new rows.
       EXPECT_EQ(Field(vehicles[1], 0) + "|" + Field(clients[3], 0) + "|" + kToday + "|0|", Tail(links[2], 1));
       const Rows addresses = t.Addresses();
       ASSERT_EQ(3u, addresses.size());
       // The client points to the address row added with it.
       EXPECT_EQ(Field(clients[3], 1), Field(addresses[2], 0));
     }},
    {"no class assignment for the fuel: the class stays empty",
     Vehicles({{kNewOwner, NewVehicle("NEW002", {{"hajtoanyag", "2"}})}}),
     [](PellixImport& t) { EXPECT_EQ("", Field(t.StoredVehicles().at(1), 6)); }},
    {"an existing client matched by name and address, house number in other letter case; capitals",
     Vehicles(
         {{"NEV=\"Régi Gazda\" Iranyitoszam=\"1191\" helyseg=\"Budapest\" kozterulet=\"Nyár utca\" hazszam=\"40/A\"",
           "RENDSZAM=\"NEW003\" alvazszam=\"X3\" Egyeb=\"nem számít\" TURBOFELTOLTO=\"0\""}},
         "JARMUVEK"),
     [](PellixImport& t) {
       // The counts stay at the seed's values: "40/A" found the client stored with "40/a", so
       // neither a client nor an address was added. The capital attribute names and the unknown
       // attribute did not stop the import.
       EXPECT_EQ(3u, t.Clients().size());
       EXPECT_EQ(2u, t.Addresses().size());
       EXPECT_EQ("NEW003", Field(t.StoredVehicles().at(1), 1));
       EXPECT_EQ("0", Field(t.StoredVehicles().at(1), 13));
       EXPECT_EQ("00000000000000000000401|" + kToday + "|0|", Tail(t.Links().at(2), 2));
     }},
    {"the same name at another postal code is another client",
     Vehicles(
         {{"nev=\"Régi Gazda\" iranyitoszam=\"1192\" helyseg=\"Budapest\" kozterulet=\"Nyár utca\" hazszam=\"40/a\"",
           NewVehicle("NEW004")}}),
     [](PellixImport& t) {
       // Only the postal code differs, 1192 for 1191, and that is enough for a new client with an
       // address of its own.
       EXPECT_EQ(4u, t.Clients().size());
       EXPECT_EQ(3u, t.Addresses().size());
     }},
    {"a client without an address row matches an owner given without an address",
     Vehicles({{"nev=\"Cím Nélkül\"", NewVehicle("NEW005")}}),
     [](PellixImport& t) {
       // The count stays at three, and the new link names the seeded client 403, which has no
       // address.
       EXPECT_EQ(3u, t.Clients().size());
       EXPECT_EQ("00000000000000000000403|" + kToday + "|0|", Tail(t.Links().at(2), 2));
     }},
    {"a stored vehicle's turbocharger replaced by the document's first character",
     Vehicles({{"nev=\"Új Gazda\" iranyitoszam=\"9021\" helyseg=\"Győr\" kozterulet=\"Baross út\" hazszam=\"3\"",
                "rendszam=\"ABC123\" alvazszam=\"ALVAZ0001\" turbofeltolto=\"Igen\""}}),
     [](PellixImport& t) { EXPECT_EQ("I", Field(t.StoredVehicles().at(0), 13)); }},
    {"a known chassis number with another plate is a new vehicle",
     Vehicles({{kNewOwner, "rendszam=\"ZZZ999\" alvazszam=\"ALVAZ0001\""}}),
     [](PellixImport& t) {
       // A stored vehicle is found by plate and chassis number together. With only the chassis
       // number equal, the old row keeps its plate and type and a second row is added.
       const Rows vehicles = t.StoredVehicles();
       ASSERT_EQ(2u, vehicles.size());
       EXPECT_EQ("ABC123", Field(vehicles[0], 1));
       EXPECT_EQ("Sólyom S1", Field(vehicles[0], 8));
     }},
    {"a stored vehicle with a new owner: open links closed kToday, omitted values kept",
     Vehicles({{kNewOwner, "rendszam=\"ABC123\" alvazszam=\"ALVAZ0001\" tipus=\"Sólyom S2\""}}),
     [](PellixImport& t) {
       const Rows vehicles = t.StoredVehicles();
       ASSERT_EQ(1u, vehicles.size());
       // The 41 characters are the id, the plate and the chassis number with their bars: 24, 7 and
       // 10. The row is therefore still the seeded one.
       EXPECT_EQ("00000000000000000000501|ABC123|ALVAZ0001|", vehicles[0].substr(0, 41));
       EXPECT_EQ("Sólyom S2", Field(vehicles[0], 8));
       // The document gives only a new type. Make, model and the field after them must keep what
       // the seed stored, so an attribute left out does not clear its field.
       EXPECT_EQ("SÓLYOM", Field(vehicles[0], 7));
       EXPECT_EQ("S1 1.6", Field(vehicles[0], 10));
       EXPECT_EQ("000000000000000000000001", Field(vehicles[0], 11));
       EXPECT_EQ("T", Field(vehicles[0], 13)) << "an omitted turbocharger keeps the stored one";
       const Rows links = t.Links();
       ASSERT_EQ(3u, links.size());
       // This link had already ended, and closing the vehicle's open links must leave its end
       // alone. The second link had an end of 0 and gets today's date, and the third starts on
       // that same day for the new owner.
       EXPECT_EQ("1552608000|1625011200|", Tail(links[0], 3));
       EXPECT_EQ("1625097600|" + kToday + "|", Tail(links[1], 3));
       EXPECT_EQ(Field(t.Clients().at(3), 0) + "|" + kToday + "|0|", Tail(links[2], 2));
     }},
    {"a stored vehicle whose owner is an existing client other than its current one",
     Vehicles(
         {{"nev=\"Régi Gazda\" iranyitoszam=\"1191\" helyseg=\"Budapest\" kozterulet=\"Nyár utca\" hazszam=\"40/a\"",
           "rendszam=\"ABC123\" alvazszam=\"ALVAZ0001\""}}),
     [](PellixImport& t) {
       const Rows links = t.Links();
       // The owner already exists, so only a link is added: the current owner's link is closed and
       // a new one is opened for client 401.
       ASSERT_EQ(3u, links.size());
       EXPECT_EQ("1625097600|" + kToday + "|", Tail(links[1], 3));
       EXPECT_EQ("00000000000000000000401|" + kToday + "|0|", Tail(links[2], 2));
     }},
    {"a stored vehicle of its current owner keeps its links",
     Vehicles({{"nev=\"Új Gazda\" iranyitoszam=\"9021\" helyseg=\"Győr\" kozterulet=\"Baross út\" hazszam=\"3\"",
                "rendszam=\"ABC123\" alvazszam=\"ALVAZ0001\""}}),
     [](PellixImport& t) {
       const Rows links = t.Links();
       // The owner in the document is the one with the open link, so that link stays open with its
       // old start, and no second one is added.
       ASSERT_EQ(2u, links.size());
       EXPECT_EQ("1625097600|0|", Tail(links[1], 3));
     }},
    {"no vehicles: nothing stored, no items", Vehicles({}),
     [](PellixImport& t) { EXPECT_EQ(1u, t.StoredVehicles().size()); }},
};

// The parameter is an index into kScenarios. PellixImport supplies the test itself, and the
// interface adds only the parameter. Each index gets its own fixture and so its own seeded
// station.
class PellixVehicleScenario : public PellixImport, public ::testing::WithParamInterface<size_t> {};

TEST_P(PellixVehicleScenario, StoresWhatAClerkExpects) {
  const Scenario& c = kScenarios[GetParam()];
  SCOPED_TRACE(c.name);
  std::vector<Item> items;
  ASSERT_EQ(0, Write(c.document, items));
  // The call's 0 alone would let a failed import through, so each item is checked as well. A
  // document without vehicles gives no items and passes this loop.
  for (const Item& item : items) EXPECT_EQ("0", item.code) << item.text;
  c.check(*this);
}

// The range takes its end from the table's size, so a new scenario needs only its entry there.
INSTANTIATE_TEST_SUITE_P(Cases, PellixVehicleScenario, ::testing::Range(size_t(0), std::size(kScenarios)));

TEST_F(PellixImport, ALaterFailingVehicleRollsTheWholeDocumentBack) {
  const Rows before = Everything();
  std::vector<Item> items;
  // The first vehicle can be stored, the second names a mixture that cannot be found, and the
  // third is never reached. That gives two items for three vehicles.
  EXPECT_EQ(0, Write(Vehicles({{NewOwner(1), NewVehicle("AAA001")},
                               {NewOwner(2), NewVehicle("AAA002", {{"motorkivitel", "9"}})},
                               {NewOwner(3), NewVehicle("AAA003")}}),
                     items));
  ASSERT_EQ(2u, items.size());
  // The first vehicle's item must not stay a success: it changes to 17 and says that the vehicle
  // was withdrawn.
  EXPECT_EQ("17", items[0].code);
  EXPECT_NE(std::string::npos, items[0].text.find("AAA001")) << items[0].text;
  EXPECT_NE(std::string::npos, items[0].text.find("visszavonva")) << items[0].text;
  EXPECT_EQ("17", items[1].code);
  EXPECT_NE(std::string::npos, items[1].text.find("Sikertelen keresés!")) << items[1].text;
  EXPECT_EQ(before, Everything());
}

TEST_F(PellixImport, IncompleteOrOverlongVehiclesFailTheDocument) {
  // These documents pass the schema and are refused inside the import, so the call answers 0. The
  // message names the vehicle by its place in the document, counted from 1, or the attribute that
  // is too long.
  const struct {
    const char* name;
    std::string document;
    const char* says;
  } cases[] = {
      {"no jarmu", Vehicles({{NewOwner(1), NewVehicle("AAA001")}, {NewOwner(2), "-"}}), "2. gépjármű"},
      {"empty tulajdonos", Vehicles({{"", NewVehicle("AAA001")}}), "1. gépjármű"},
      {"no tulajdonos", Vehicles({{"-", NewVehicle("AAA001")}}), "1. gépjármű"},
      {"plate of eight characters", Vehicles({{NewOwner(1), NewVehicle("AAAA0001")}}), "\"rendszam\""},
      {"owner name of 81 characters", Vehicles({{"nev=\"" + std::string(81, 'n') + "\"", NewVehicle("A1")}}),
       "\"nev\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Rows before = Everything();
    std::vector<Item> items;
    EXPECT_EQ(0, Write(c.document, items));
    ASSERT_FALSE(items.empty());
    // Vehicles before the faulty one leave items of their own, so the reason is in the last item.
    EXPECT_EQ("17", items.back().code);
    EXPECT_NE(std::string::npos, items.back().text.find(c.says)) << items.back().text;
    EXPECT_EQ(before, Everything());
  }
}

TEST_F(PellixImport, LinkDaysAreWholeUtcDaysOfTheServerClock) {
  // Budapest is two hours ahead of UTC in summer and one in winter. 22:30 UTC on June 30 is
  // already July 1 there, and 23:30 UTC on January 9 is already January 10. The link must still
  // start on the UTC day.
  const struct {
    const char* name;
    int64_t clock;
    int64_t day;
  } cases[] = {
      {"23:30 UTC", Utc(2026, 3, 14, 23, 30), Utc(2026, 3, 14, 0, 0)},
      {"00:30 in Budapest in summer", Utc(2026, 6, 30, 22, 30), Utc(2026, 6, 30, 0, 0)},
      {"00:30 in Budapest in winter", Utc(2026, 1, 9, 23, 30), Utc(2026, 1, 9, 0, 0)},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock is changed for each case on one station, so a day kept from an earlier write would
    // show in the next case.
    now = c.clock;
    std::vector<Item> items;
    ++n;
    // The running number makes the owner and the plate new each time, so every case adds exactly
    // one link, and it is the last one stored.
    ASSERT_EQ(0, Write(Vehicles({{NewOwner(n), NewVehicle("DAY00" + std::to_string(n))}}), items));
    const std::string start = Field(Links().back(), 3);
    EXPECT_EQ(std::to_string(c.day), start);
    // A day has 86400 seconds, so a remainder of 0 means midnight UTC.
    EXPECT_EQ(0, std::stoll(start) % 86400);
  }
}

TEST_F(PellixImport, EveryFailingWriteOfAVehiclesDocumentLeavesAllOrNothing) {
  const Rows before = Everything();
  // Two new vehicles with new owners bring inserts. The third is the seeded vehicle with another
  // existing owner, so the failures also reach the closing of an open link.
  const std::string document =
      Vehicles({{NewOwner(1), NewVehicle("FL0001")},
                {NewOwner(2), NewVehicle("FL0002")},
                {"nev=\"Régi Gazda\" iranyitoszam=\"1191\" helyseg=\"Budapest\" kozterulet=\"Nyár utca\" "
                 "hazszam=\"40/a\"",
                 "rendszam=\"ABC123\" alvazszam=\"ALVAZ0001\""}});
  std::vector<Item> items;
  qeltest::FailureLoop loop;
  loop.failNth = FailureSwitch();
  // The size is tested before the index, since a failed document may give fewer than three items.
  loop.operation = [&] { return Write(document, items) == 0 && items.size() == 3 && items[2].code == "0"; };
  loop.check = [&](bool completed, int) {
    if (!completed) {
      EXPECT_EQ(before, Everything());
      return;
    }
    // The numbers are the seed plus this document: 1 + 2 vehicles, 3 + 2 clients, 2 + 2 addresses
    // and 2 + 3 links. The third owner exists already and adds only a link.
    EXPECT_EQ(3u, StoredVehicles().size());
    EXPECT_EQ(5u, Clients().size());
    EXPECT_EQ(4u, Addresses().size());
    EXPECT_EQ(5u, Links().size());
  };
  EXPECT_LT(10, loop.Run());
}

// Through the library's exports: each kind of failure inside an import is the last item, with the
// code and the text form of its kind, the call answers 0 and nothing stays in the databases.
class PellixImportCalls : public ::testing::Test {
protected:
  void SetUp() override {
    // The seed has to be in place before the library is initialized. The tests then read the
    // tables over the station's reader connection, beside the exports that write them.
    station.Seed({SeedFile("NOXKNAPLO.import.seed"), SeedFile("NOXKALAP.import.seed")});
    ASSERT_EQ(0, station.Initialize()) << station.ErrorText();
    databases.SetConnection(station.Reader());
    ASSERT_TRUE(databases.OpenAllTablespaces());
  }
  int Count(const char* database, const char* table) {
    // Every call uses a table object of its own, so each count starts from a new selection and not
    // from the position of an earlier one.
    RdmTable t(databases.GetDescriptor(database), table);
    int n = 0;
    if (t.Select("", 5))
      while (t.Fetch()) ++n;
    return n;
  }

  // The station comes first so that the descriptors, destroyed before it, never outlive the
  // station whose connection they use.
  pellixtest::PellixStation station;
  DbDescMap databases;
};

TEST_F(PellixImportCalls, EachFailureKindIsTheLastItemAndLeavesNothing) {
  // Only some failures carry this part. A database error has the file name in its heading, the
  // library's own exceptions go straight on to the details, and a date error names the file at its
  // end.
  const std::string where = " Fájl: hibak.xml\nTovábbi információk:\n ";
  // Where a document has two vehicles, the first is good, so its item comes before the failure and
  // its rows have to be taken back. One character outside the code page is enough for a refusal:
  // the owner's name also has &#x151;, which the code page does hold. The weight of -2147483649 is
  // one below the smallest number that fits.
  const struct {
    const char* name;
    std::string document;
    const char* code;
    std::string starts;
  } cases[] = {
      {"a database error: an unknown mixture",
       Vehicles({{NewOwner(1), NewVehicle("E1")}, {NewOwner(2), NewVehicle("E2", {{"motorkivitel", "9"}})}}), "17",
       "Adatfeldolgozási hiba történt!" + where + "Sikertelen keresés!"},
      {"the library's own exception: an unknown kind", Instrument({{"muszer_fajta", "X"}}), "17",
       "Adatfeldolgozási hiba történt!\nTovábbi információk:\n Ismeretlen műszerfajta!"},
      {"no such day: invalid, naming the attribute", Instrument({{"hitelesites_ervenyes", "2027-02-30"}}), "12",
       "Érvénytelen dátum: a(z) 'hitelesites_ervenyes' értéke \"2027-02-30\" nem létező nap (a várt alak: ÉÉÉÉ-HH-NN). "
       "Fájl: hibak.xml"},
      {"no such day of a vehicle",
       Vehicles(
           {{NewOwner(1), NewVehicle("E1")}, {NewOwner(2), NewVehicle("E2", {{"elso_forg_helyez", "2021-02-29"}})}}),
       "12", "Érvénytelen dátum: a(z) 'elso_forg_helyez' értéke \"2021-02-29\""},
      // Characters the station's code page lacks are refused, not stored as "?".
      {"an owner's name outside the code page",
       Vehicles({{"nev=\"&#x416;&#x1F600;&#x4E2D;&#x151;\" iranyitoszam=\"1111\"", NewVehicle("E3")}}), "17",
       "Adatfeldolgozási hiba történt!\nTovábbi információk:\n A(z) 'nev' értéke Windows-1250 kódlapon nem ábrázolható"},
      {"a vehicle's engine code outside the code page",
       Vehicles({{NewOwner(4), NewVehicle("E4", {{"motorkod", "M&#x416;"}})}}), "17",
       "Adatfeldolgozási hiba történt!\nTovábbi információk:\n A(z) 'motorkod' értéke Windows-1250"},
      {"an instrument's make outside the code page", Instrument({{"gyartmany", "Gy&#x4E2D;r"}}), "17",
       "Adatfeldolgozási hiba történt!\nTovábbi információk:\n A(z) 'gyartmany' értéke Windows-1250"},
      // Numbers that do not fit are refused, not clamped.
      {"a number beyond its field",
       Vehicles({{NewOwner(5), NewVehicle("E5", {{"teljesitmeny", "99999999999999999999"}})}}), "17",
       "Adatfeldolgozási hiba történt!\nTovábbi információk:\n A(z) 1. gépjármű \"teljesitmeny\" értéke nem fér el a "
       "mezőjében (egész szám -2147483648 és 2147483647 között): \"99999999999999999999\""},
      {"a negative number beyond its field",
       Vehicles({{NewOwner(6), NewVehicle("E6", {{"ossztomeg", "-2147483649"}})}}), "17",
       "Adatfeldolgozási hiba történt!\nTovábbi információk:\n A(z) 1. gépjármű \"ossztomeg\" értéke nem fér el"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const char* result = nullptr;
    EXPECT_EQ(0, station.Write("hibak.xml", c.document, &result));
    // A failure inside an import is told only through the items; the library's error text stays
    // empty, unlike after a parse failure.
    EXPECT_EQ("", station.ErrorText());
    const std::vector<Item> items = ReadResult(result);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(c.code, items.back().code);
    EXPECT_EQ(0u, items.back().text.rfind(c.starts, 0)) << items.back().text;
    // These are the seed's own counts. All cases share one station, so a row left behind by one
    // case would fail the later ones too.
    EXPECT_EQ(0, Count("NOXKNAPLO", "MUSZER"));
    EXPECT_EQ(1, Count("NOXKNAPLO", "GEPJARMU"));
    EXPECT_EQ(3, Count("NOXKNAPLO", "UGYFEL"));
    EXPECT_EQ(2, Count("NOXKALAP", "CIMEK"));
  }
}

TEST_F(PellixImportCalls, AWriteThatSucceedsLeavesNoErrorText) {
  const char* result = nullptr;
  // The unfinished tag is a parse failure, which leaves an error text. The good registration after
  // it has to clear that text, so the order of the two calls is the point of the test.
  EXPECT_EQ(15, station.Write("rossz.xml", "<muszeradat", &result));
  EXPECT_EQ(0, station.Write("jo.xml", Instrument({}), &result));
  EXPECT_EQ("", station.ErrorText());
  EXPECT_EQ(1, Count("NOXKNAPLO", "MUSZER"));
  EXPECT_EQ(0, station.Write("jo.xml", Vehicles({{kNewOwner, NewVehicle("OK0001")}}), &result));
  EXPECT_EQ("", station.ErrorText());
  // The seeded vehicle and the new one.
  EXPECT_EQ(2, Count("NOXKNAPLO", "GEPJARMU"));
}

}  // namespace pellix_import_test
