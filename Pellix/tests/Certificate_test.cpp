// The certificate import on a demo station with pinned server clocks: each certificate stored in
// its own transaction or refused alone with its reason, the instrument, issuer and vehicle
// look-ups, the vehicle consistency checks and the clock checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <dlfcn.h>

#include "ChildProcess.h"
#include "FailureLoop.h"
#include "ModelBuilder.h"
#include "ModelVariant.h"
#include "Pellix/Xml2Jarmu.h"
#include "PellixStation.h"
#include "QelCliStl/FncLoader.h"
#include "QelCliStl/PlvConn.h"
#include "QelDbApi/QelDbFunctions.h"
#include "QelMuszMap.h"
#include "QelTransBase.h"

namespace pellix_certificate_test {

using pellixtest::Item;
using pellixtest::ReadResult;
using Rows = std::vector<std::string>;
using Attributes = std::map<std::string, std::string>;

// Takes calendar values and shifts them to the bases of struct tm, years from 1900 and months from
// 0, so 2026 and 3 become 126 and 2. timegm reads the fields as UTC, which keeps the result
// independent of the machine's time zone. Seconds stay 0 from the value initialisation.
int64_t Utc(int year, int month, int day, int hour, int minute) {
  struct tm t {};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = hour, t.tm_min = minute;
  return timegm(&t);
}

// Opened in binary so the bytes reach the parser unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// An example certificate document of the library, as sent.
std::string Example(const std::string& kind) {
  return ReadText(std::string(PELLIX_EXAMPLES) + "/tanusitvany-" + kind + ".xml");
}

// The kind's measured element of its example, every value within its limits.
std::string Section(const std::string& kind) {
  const std::string text = Example(kind);
  // The name is searched with a blank or ">" after it, so an element whose name merely begins with
  // the kind does not match. The example must contain the element, because substr throws when the
  // start is npos.
  size_t from = text.find("<" + kind + " ");
  if (from == std::string::npos) from = text.find("<" + kind + ">");
  const size_t to = text.rfind("</" + kind + ">");
  // The added length covers the closing tag: "</" and ">" are 3 characters, so for "a1" the cut
  // ends 5 characters after the start of "</a1>".
  return text.substr(from, to + kind.size() + 3 - from);
}

// Attributes come out in the map's key order, not in the order the test wrote them. An empty value
// still writes its attribute, only "-" drops it. Nothing is escaped, so values must already be fit
// for XML.
std::string Element(const std::string& name, const Attributes& a, const std::string& inner = "") {
  std::string text = "<" + name;
  for (const auto& [key, value] : a)
    if (value != "-") text += " " + key + "=\"" + value + "\"";
  return inner.empty() ? text + "/>" : text + ">" + inner + "</" + name + ">";
}

// One certificate of the demo's first vehicle (petrol, class 4) by the demo instrument and
// issuer; a change "-" leaves an attribute out, a part "-" leaves its element out.
struct Certificate {
  // The default is meant to be accepted as it stands: its measurement start of 09:05 lies before
  // the pinned server clock of 10:00. Tests derive their refusals by changing single points of it.
  Attributes head = {{"tanusitvanytipus", "a1"},
                     {"felulvizsgalat_kezdete", "2026-03-14T09:00:00"},
                     {"felulvizsgalat_vege", "2026-03-14T09:30:00"},
                     {"meres_kezdete", "2026-03-14T09:05:00"}};
  Attributes instrument = {{"muszer_gyariszam", "GA-1001"}, {"muszer_checksum", "1A2B"}};
  Attributes vehicle = {{"alvazszam", "DEMO0000000000001"}, {"rendszam", "ABC123"}, {"km_ora_allas", "84000"}};
  Attributes result = {{"tanusitvanyado_kod", "T-001"},
                       {"minosites", "MEGFELEL"},
                       {"meres_ertekeles", "true"},
                       {"szubjektiv_ertekeles", "true"}};
  // Chosen apart from the kind in the head, so a test can let the two disagree, for example kind
  // "A1" with the section element a1.
  std::string section = "a1";
  // Raw XML placed after the section. A test that needs an altered section clears `section` and
  // puts its own text here.
  std::string extra;
  bool withInstrument = true, withVehicle = true, withResult = true;

  // The elements always follow in the order instrument, vehicle, result, section, extra, whichever
  // of them are left out.
  std::string Text() const {
    std::string inner;
    if (withInstrument) inner += Element("muszer", instrument);
    if (withVehicle) inner += Element("jarmu", vehicle);
    if (withResult) inner += Element("eredmeny", result, "<megjegyzes>Import</megjegyzes>");
    if (!section.empty()) inner += Section(section);
    inner += extra;
    return Element("tanusitvany", head, inner);
  }
};

// The root name is a parameter so that tests can vary its letter case; it is used for both the
// opening and the closing tag. An empty list gives a root without certificates.
std::string Document(const std::vector<Certificate>& certificates, const std::string& root = "tanusitvanyok") {
  std::string text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<" + root +
                     " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                     " xsi:noNamespaceSchemaLocation=\"tanusitvany.xsd\">";
  for (const Certificate& c : certificates) text += c.Text();
  return text + "</" + root + ">\n";
}

// Starts from the accepted default, so whatever the library answers to the result can be put down
// to the one change.
Certificate Changed(std::function<void(Certificate&)> change) {
  Certificate c;
  change(c);
  return c;
}

// Every test runs on its own station, login and writer, so rows stored by one test are not seen by
// another. Only the clock is shared, because it is static.
class PellixCertificate : public ::testing::Test {
public:
  // Static because the clock hook is a plain function without an object. A test moves the server's
  // time by changing this value, and SetUp sets it back for the next one.
  static inline int64_t now = 0;
  // Answers the same time whatever its first argument is, and reports success with 0.
  static int32_t Pinned(int32_t, int64_t* seconds) {
    *seconds = now;
    return 0;
  }

  PellixCertificate() : station(false) {}

  // The order matters: the seeds are there before the login, the login gives the connection the
  // databases use, and both clocks are pinned before a test writes anything. A failed ASSERT here
  // makes the framework skip the test body.
  void SetUp() override {
    SetModelDeliverable(ModelDeliverable::XmlLibrary);
    now = Utc(2026, 3, 14, 10, 0);
    station.Seed(pellixtest::DemoSeeds());
    PellixParser::StartPlatform();
    ASSERT_TRUE(login.Login("STAVELO", clitest::kAdminName, clitest::kAdminPassword, false, ""));
    databases.SetConnection(login.GetConnection());
    ASSERT_TRUE(databases.OpenAllTablespaces());
    PellixWriter::SetServerClock(Pinned);
    // The writer and the transactions have separate clock hooks. Both get the same function, so
    // the time a certificate is checked against and the time of the transaction layer cannot drift
    // apart.
    QelTransBase::SetServerClock(Pinned);
    writer.Init(databases, "");
    writer.Parser().Configure(PELLIX_TEST_SCHEMA_DIR);
  }
  // The hooks belong to the classes, not to the fixture, and would outlive it. They are cleared so
  // that the pinned function does not stay set for whatever runs next in the process.
  void TearDown() override {
    PellixWriter::SetServerClock(nullptr);
    QelTransBase::SetServerClock(nullptr);
  }

  // The return value speaks for the whole document and stays 0 when single certificates are
  // refused; their outcome is in `items`, which is replaced on each call.
  int Write(const std::string& text, std::vector<Item>& items) {
    char* result = nullptr;
    const int code = writer.Write("tanusitvany.xml", text.c_str(), &result);
    items = ReadResult(result);
    return code;
  }

  // A row comes back as one string with its fields joined by "|". The tests rely on this when they
  // search for parts such as "|PELLIX|1|".
  Rows Table(const char* database, const char* table, const std::vector<const char*>& fields) {
    return pellixtest::TableRows(databases, database, table, fields);
  }
  // The instrument tests with their vehicle and status.
  Rows Tests() { return Table("NOXKNAPLO", "MUSZER_TANUSITVANY", {"MTT_ID", "GJ_ID", "DOL_ID", "MTT_STATUS"}); }
  // The stored field values: the test each belongs to.
  Rows FieldRows() { return Table("NOXKNAPLO", "MUSZERTAN_TAN_MEZO", {"MTT_ID"}); }
  // What a certificate may leave behind, the counters included.
  Rows Everything() {
    // A snapshot to compare before and after a refusal. With the counters in it, even an id drawn
    // by a certificate that was then refused shows as a difference.
    Rows all;
    for (const Rows& part : {Tests(), Table("NOXKNAPLO", "TANUSITVANY", {"TAN_ID", "TAN_LETREHOZAS"}),
                             Table("NOXKNAPLO", "NOXKNAPLOSYS", {"TABLE_NAME", "NEXTID"}),
                             Table("NOXKMUSZER", "NOXKMUSZERSYS", {"TABLE_NAME", "NEXTID"})}) {
      all.insert(all.end(), part.begin(), part.end());
      // The separator marks where a table ends, so a row missing from one table cannot be balanced
      // by the same text in the next.
      all.push_back("--");
    }
    return all;
  }
  void Append(const char* database, const char* table, const Attributes& values) {
    // The record buffer is cleared first, so fields the caller does not name hold the cleared
    // state. All values are given as text.
    RdmTable t(databases.GetDescriptor(database), table);
    t.ClearRecBuffer();
    for (const auto& [field, value] : values) t[field] = value;
    t.Append();
  }
  // The row of `table` whose key field `key` is `id`, changed by `change` (or deleted without one).
  void Edit(const char* database, const char* table, const char* key, const std::string& id,
            std::function<void(RdmTable&)> change = nullptr) {
    // The ASSERT on the look-up leaves only this method, not the calling test. A test that depends
    // on the change has to ask HasFatalFailure afterwards.
    RdmTable t(databases.GetDescriptor(database), table);
    t.ClearRecBuffer();
    t[key] = id;
    ASSERT_TRUE(t.Find(key)) << table << " " << id;
    if (change) {
      change(t);
      t.Update(true);
    } else {
      t.Delete(true);
    }
  }
  // Makes the nth write of the connection from now fail (0: none).
  void FailWrite(int nth) {
    // The function is looked up by name in the loaded client module, once per process. The count
    // starts at this call, and one that was not reached stays armed, so callers disarm with 0
    // after the write they are testing.
    static auto* fail =
        reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
    ASSERT_NE(nullptr, fail);
    ASSERT_EQ(0, fail(login.GetConnection(), nth, nth > 0 ? 10054 : 0));
  }
  // A stored test read back into a fresh map, as the station reads it.
  void Reload(const std::string& mttId, QelMuszMap& back) {
    // `back` has to be a map not used before, so that a value found in it can only come from the
    // database. Init binds it to the connection before anything is loaded.
    ASSERT_EQ(0, back.Init(login.GetConnection()));
    std::string error;
    ASSERT_EQ(0, back.LoadCertificate(mttId, &error)) << error;
  }
  std::string NewestTest() {
    // The last row read counts as the newest. Its id is the text before the first "|". Without any
    // test the result is empty.
    const Rows tests = Tests();
    return tests.empty() ? std::string() : tests.back().substr(0, tests.back().find('|'));
  }
  // The single certificate's item: code and the first line of its reason.
  std::pair<std::string, std::string> One(const Certificate& c) {
    std::vector<Item> items;
    // A refusal does not change the document's own code, hence the 0 expected here even for
    // certificates that are refused.
    EXPECT_EQ(0, Write(Document({c}), items));
    // Any other number of items is returned as a code such as "items: 3", which matches no
    // expected code and so shows the count in the failure message.
    if (items.size() != 1) return {"items: " + std::to_string(items.size()), ""};
    return {items[0].code, items[0].text};
  }

  pellixtest::PellixStation station;
  TPlvLogin login;
  DbDescMap databases;
  PellixWriter writer;
};

// The refused certificate stands between two good ones. This shows both that the one before it
// stays stored and that the one after it is still processed.
TEST_F(PellixCertificate, EachCertificateGetsItsOwnItemInOrder) {
  Certificate unknown;
  unknown.instrument["muszer_gyariszam"] = "NINCS-1";
  std::vector<Item> items;
  ASSERT_EQ(0, Write(Document({Certificate(), unknown, Certificate()}), items));
  ASSERT_EQ(3u, items.size());
  for (size_t i : {0u, 2u}) {
    SCOPED_TRACE(i);
    EXPECT_EQ("0", items[i].code);
    EXPECT_EQ("Rendben", items[i].text);
    EXPECT_TRUE(items[i].hasPlate);
    EXPECT_EQ("ABC123", items[i].plate);
  }
  EXPECT_EQ("17", items[1].code);
  // rfind with position 0 can match only at the start, so a result of 0 means the text begins with
  // this heading.
  EXPECT_EQ(0u, items[1].text.rfind("Adatfeldolgozási hiba történt!\nTovábbi információk:\n ", 0)) << items[1].text;
  EXPECT_NE(std::string::npos, items[1].text.find("Ismeretlen mérőműszer!")) << items[1].text;
  EXPECT_NE(std::string::npos, items[1].text.find("\nfile: Xml2Jarmu, function: NULL, line: ")) << items[1].text;
  EXPECT_FALSE(items[1].hasPlate);
  // Two closed tests of the vehicle, each with its field values.
  const Rows tests = Tests();
  ASSERT_EQ(2u, tests.size());
  for (const std::string& row : tests)
    EXPECT_NE(std::string::npos, row.find("|00000000000000000000501|PELLIX|1|")) << row;
  const Rows fields = FieldRows();
  // More than 20 rows rules out that the comparison below holds merely because hardly anything was
  // stored.
  EXPECT_LT(20u, fields.size());
  // With two tests, the rows of the first test must be exactly half of all. With 60 rows, 30 have
  // to carry the first row's test id; 31 against 29 would fail.
  EXPECT_EQ(fields.size() / 2, static_cast<size_t>(std::count(fields.begin(), fields.end(), fields.front())));
}

TEST_F(PellixCertificate, DocumentsWithoutCertificatesOrOfAnotherRoot) {
  std::vector<Item> items;
  // An empty list of items is right here because the document has no certificates. The second
  // document carries one under a mixed-case root, which proves that such a root is really read and
  // not just passed over.
  EXPECT_EQ(0, Write(Document({}, "TANUSITVANYOK"), items));
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(0, Write(Document({Certificate()}, "Tanusitvanyok"), items));
  ASSERT_EQ(1u, items.size());
  EXPECT_EQ("0", items[0].code) << items[0].text;
}

// Each refusal of one certificate: its code, a part of its reason, and nothing stored.
TEST_F(PellixCertificate, EachRefusalNamesItsReasonAndStoresNothing) {
  // Each case departs from the default in one point, so its reason is the first thing to go wrong.
  // The date of 30 February has the right shape but names no real day, and the reason must quote
  // it as written.
  const struct {
    const char* name;
    Certificate certificate;
    const char* code;
    const char* says;
  } cases[] = {
      {"unknown kind", Changed([](Certificate& c) { c.head["tanusitvanytipus"] = "XX"; }), "17",
       "Ismeretlen tanúsítványtípus!"},
      {"no kind", Changed([](Certificate& c) { c.head["tanusitvanytipus"] = "-"; }), "17",
       "Ismeretlen tanúsítványtípus!"},
      {"kind in capitals: its section element is looked up as written",
       Changed([](Certificate& c) { c.head["tanusitvanytipus"] = "A1"; }), "17",
       "A tanúsítvány adattartalma nem egyezik meg a beállított típussal!"},
      {"malformed measurement start", Changed([](Certificate& c) { c.head["meres_kezdete"] = "2026-02-30T09:00:00"; }),
       "17", "2026-02-30T09:00:00"},
      {"measurement after the server clock",
       Changed([](Certificate& c) { c.head["meres_kezdete"] = "2026-03-14T11:30:00"; }), "17",
       "Az adatbázis szerver rendszerideje hibásan van beállítva!"},
      {"no instrument", Changed([](Certificate& c) { c.withInstrument = false; }), "17", "Nincsenek műszer adatok!"},
      {"checksum of no row", Changed([](Certificate& c) { c.instrument["muszer_checksum"] = "FFFF"; }), "17",
       "Checksum nem egyezik!"},
      {"no vehicle", Changed([](Certificate& c) { c.withVehicle = false; }), "17", "Nincsenek gépjármű adatok!"},
      {"chassis and plate of two vehicles", Changed([](Certificate& c) { c.vehicle["rendszam"] = "DEF456"; }), "17",
       "Ismeretlen gépjármű!"},
      {"unknown chassis", Changed([](Certificate& c) { c.vehicle["alvazszam"] = "NINCS"; }), "17",
       "Ismeretlen gépjármű!"},
      {"the document's fuel differs", Changed([](Certificate& c) { c.vehicle["hajtoanyag"] = "2"; }), "17",
       "Az importálandó hajtóanyag nem felel meg a gepjarműnek."},
      {"the document's mixture differs", Changed([](Certificate& c) { c.vehicle["motorkivitel"] = "3"; }), "17",
       "Az importálandó környezetvédelmi osztály nem felel meg a gepjarműnek."},
      {"no result", Changed([](Certificate& c) { c.withResult = false; }), "17", "Nincsenek eredmény adatok!"},
      {"unknown issuer", Changed([](Certificate& c) { c.result["tanusitvanyado_kod"] = "T-999"; }), "17",
       "Tanúsítványadó ismeretlen!"},
      {"a clerk is no issuer", Changed([](Certificate& c) { c.result["tanusitvanyado_kod"] = "U-001"; }), "17",
       "Tanúsítványadó ismeretlen!"},
      {"no section", Changed([](Certificate& c) { c.section.clear(); }), "17",
       "A tanúsítvány adattartalma nem egyezik meg a beállított típussal!"},
  };
  // Taken once, before the loop. Something left behind by any case therefore also shows in the
  // cases after it.
  const Rows before = Everything();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [code, text] = One(c.certificate);
    EXPECT_EQ(c.code, code) << text;
    EXPECT_NE(std::string::npos, text.find(c.says)) << text;
    EXPECT_EQ(before, Everything());
  }
}

// A kind the library has no section import for ("ib") is refused once everything before the
// section stands: the kind gets kind 1's header, vehicle and issuer fields, which the demo's own
// "ib" lacks. Nothing is stored.
TEST_F(PellixCertificate, AKindWithoutASectionImportIsRefusedWithItsTextAndStoresNothing) {
  const char* const kKindOne = "00000000000000000000001";
  const char* const kIb = "00000000000000000000006";
  // The field names "ib" already has, collected so that the copy below adds only the missing ones
  // and creates no second row for a name.
  std::set<std::string> held;
  std::vector<std::pair<std::string, std::string>> kindOne;  // AN_ID, MTM_NAME
  {
    // The inner block closes this table object before rows are appended to the same table.
    RdmTable fields(databases.GetDescriptor("NOXKMUSZER"), "TANF_ADATOK");
    if (fields.Select("")) {
      while (fields.Fetch()) {
        const std::string kind = fields["TAF_ID"], name = fields["MTM_NAME"];
        if (kind == kIb) held.insert(name);
        if (kind == kKindOne) kindOne.emplace_back(std::string(fields["AN_ID"]), name);
      }
    }
  }
  for (const auto& [field, name] : kindOne)
    if (held.count(name) == 0)
      Append("NOXKMUSZER", "TANF_ADATOK", {{"TAF_ID", kIb}, {"AN_ID", field}, {"MTM_NAME", name}});
  // The demo instrument made fit for administrative certificates, and the library started again so
  // that it reads the changed register.
  Edit("NOXKNAPLO", "MUSZER", "MUS_ID", "00000000000000000000001", [](RdmTable& t) { t["MUS_ALK"] = "11110101"; });
  writer.Init(databases, "");
  const Rows before = Everything();
  // The default section a1 would be refused for not matching the kind. An empty ib element gets
  // past that check, so the refusal tested is the one for the missing section import.
  const auto [code, text] = One(Changed([](Certificate& c) {
    c.head["tanusitvanytipus"] = "ib";
    c.section.clear();
    c.extra = "<ib/>";
  }));
  EXPECT_EQ("17", code) << text;
  EXPECT_NE(std::string::npos, text.find("Ennek tanúsítványtípusnak a feldogozása még nem támogatott!")) << text;
  EXPECT_EQ(before, Everything());
}

// Covers the checksum, the plate and the issuer code. The kind is not among them: "A1" in capitals
// is refused in the table above.
TEST_F(PellixCertificate, LookUpsIgnoreLetterCase) {
  Certificate c;
  c.instrument["muszer_checksum"] = "1a2b";
  c.vehicle["rendszam"] = "abc123";
  c.result["tanusitvanyado_kod"] = "t-001";
  const auto [code, text] = One(c);
  EXPECT_EQ("0", code) << text;
}

TEST_F(PellixCertificate, AnInactiveInstrumentIsRefused) {
  // This instrument has a serial of its own, and both serial and checksum match the certificate.
  // Only the inactive flag is left to cause the refusal.
  Append("NOXKNAPLO", "MUSZER",
         {{"MUS_ID", "00000000000000000000009"},
          {"MUF_ID", "00000000000000000000001"},
          {"MUS_GYARISZ", "GA-2002"},
          {"MUS_CHK", "CCCC"},
          {"MUS_AKTIV", "0"}});
  Certificate c;
  c.instrument = {{"muszer_gyariszam", "GA-2002"}, {"muszer_checksum", "CCCC"}};
  const auto [code, text] = One(c);
  EXPECT_EQ("17", code);
  EXPECT_NE(std::string::npos, text.find("A kiválasztott mérőműszer nem használható mérésre!")) << text;
}

// A retired row of the demo instrument's serial with its checksum, before and after the active one:
// the active instrument measures, and the model copies its data.
TEST_F(PellixCertificate, AnInactiveRowOfTheSerialDoesNotShadowTheActiveOne) {
  // The two ids lie on either side of the active row, which ends in 1. A search that kept its
  // first match would take the row ending in 0, one that kept its last match the row ending in 9,
  // so either mistake is caught.
  for (const char* id : {"00000000000000000000000", "00000000000000000000009"})
    Append("NOXKNAPLO", "MUSZER",
           {{"MUS_ID", id},
            {"MUF_ID", "00000000000000000000001"},
            {"MUS_GYARISZ", "GA-1001"},
            {"MUS_CHK", "1A2B"},
            {"MUS_GYART", "Régi Műszer Kft."},
            {"MUS_ALK", "11111111"},
            {"MUS_AKTIV", "0"}});
  const auto [code, text] = One(Certificate());
  ASSERT_EQ("0", code) << text;
  QelMuszMap back;
  Reload(NewestTest(), back);
  std::string maker;
  EXPECT_TRUE(back.GetValue("MUSZER_GYARTO_VERZIO", &maker));
  // The retired rows name another maker, so this value tells which row was copied. Only its
  // beginning is compared because the field holds more than the maker's name.
  EXPECT_EQ(0u, maker.rfind("Minta Műszer Kft.", 0)) << maker;
}

// Each look-up of the vehicle's data, its owner and the owner's address refuses the certificate
// with its own message when the row it needs is not there.
struct LookUpCase {
  const char* name;
  // Receives the running fixture, because the change needs its Edit and its open databases.
  std::function<void(PellixCertificate&)> change;
  const char* says;
};

class PellixCertificateLookUp : public PellixCertificate, public ::testing::WithParamInterface<LookUpCase> {};

const char* const kVehicle = "00000000000000000000501";
// A row is made missing in one of two ways: the row itself is deleted, or the vehicle is pointed
// at an id ending in 999 that has no row. Every case starts from a fresh station, so the changes
// do not add up.
const LookUpCase kLookUps[] = {
    {"kind",
     [](PellixCertificate& t) {
       t.Edit("NOXKNAPLO", "GEPJARMU", "GJ_ID", kVehicle, [](RdmTable& r) { r["GJF_ID"] = "00000000000000000000999"; });
     },
     "A gépjármű fajtája nem található!"},
    {"fuel", [](PellixCertificate& t) { t.Edit("NOXKNAPLO", "HAJTOANYAG", "HA_ID", "00000000000000000000001"); },
     "A gépjármű hajtóanyaga nem található!"},
    {"class", [](PellixCertificate& t) { t.Edit("NOXKNAPLO", "OSZTALY", "KVO_ID", "00000000000000000000004"); },
     "A gépjármű környezetvédelmi osztálya nem található!"},
    {"mixture",
     [](PellixCertificate& t) { t.Edit("NOXKNAPLO", "MOTORKIV_KEVEREK", "MKK_ID", "00000000000000000000001"); },
     "A gépjármű motorkivitele és keverékképzése nem található!"},
    {"classification",
     [](PellixCertificate& t) { t.Edit("NOXKNAPLO", "BESOROLAS", "BES_ID", "00000000000000000000001"); },
     "A gépjármű besorolása nem található!"},
    {"use",
     [](PellixCertificate& t) {
       t.Edit("NOXKNAPLO", "GEPJARMU", "GJ_ID", kVehicle, [](RdmTable& r) { r["SZH_ID"] = "00000000000000000000999"; });
     },
     "A gépjármű használati módja nem található!"},
    {"no open owner link",
     [](PellixCertificate& t) {
       // The link row stays in place and only gets an end time. The refusal thus depends on the
       // link being closed, not on its being absent.
       t.Edit("NOXKNAPLO", "GEPJ_UGYFEL", "GJUF_ID", "00000000000000000000602",
              [](RdmTable& r) { r["GJUF_VEGE"] = 1700000000UL; });
     },
     "Ismeretlen a gépjármű tulajdonosa!"},
    {"owner unknown", [](PellixCertificate& t) { t.Edit("NOXKNAPLO", "UGYFEL", "UF_ID", "00000000000000000000402"); },
     "Ismeretlen a gépjármű tulajdonosa!"},
    {"owner's address", [](PellixCertificate& t) { t.Edit("NOXKALAP", "CIMEK", "CIM_ID", "00000000000000000000122"); },
     "Ismeretlen a gépjármű tulajdonosának címe!"},
};

TEST_P(PellixCertificateLookUp, AMissingRowRefusesTheCertificateWithItsMessage) {
  GetParam().change(*this);
  // A failed Edit would leave the station unchanged and the certificate would be accepted, so the
  // test stops here and reports the real cause.
  if (HasFatalFailure()) return;
  // Taken after the change, so that the change itself does not count as something the certificate
  // left behind.
  const Rows before = Everything();
  const auto [code, text] = One(Certificate());
  EXPECT_EQ("17", code);
  EXPECT_NE(std::string::npos, text.find(GetParam().says)) << text;
  EXPECT_EQ(before, Everything());
}
INSTANTIATE_TEST_SUITE_P(EachLookUp, PellixCertificateLookUp, ::testing::ValuesIn(kLookUps),
                         [](const ::testing::TestParamInfo<LookUpCase>& info) {
                           std::string name = info.param.name;
                           // The framework takes only letters, digits and underscores in a test
                           // name, so "owner's address" becomes "owner_s_address". The names must
                           // stay distinct after this. The cast is needed because isalnum is
                           // undefined for negative char values.
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

// The owner is the vehicle's open link wherever it stands among the closed ones; the owner's
// legal form is written out, a form of no such name leaves it empty.
TEST_F(PellixCertificate, TheOwnerIsTheOpenLinkInAnyOrderWithItsLegalForm) {
  // A closed link after the open one, of another owner.
  Append("NOXKNAPLO", "GEPJ_UGYFEL",
         {{"GJUF_ID", "00000000000000000000699"}, {"GJ_ID", kVehicle}, {"UF_ID", "00000000000000000000401"}});
  // The end time is set in a second step, as a number, since Append takes only text. From here on
  // the vehicle has one open link and a closed one with a higher id that belongs to another owner.
  Edit("NOXKNAPLO", "GEPJ_UGYFEL", "GJUF_ID", "00000000000000000000699",
       [](RdmTable& r) { r["GJUF_VEGE"] = 1600000000UL; });
  const struct {
    const char* form;
    const char* says;
  } forms[] = {{"00000000000000000000001", "természetes személy"},
               {"00000000000000000000002", "jogi személy"},
               {"00000000000000000000003", "államkincstári"},
               {"00000000000000000000005", ""}};
  for (const auto& f : forms) {
    SCOPED_TRACE(f.form);
    // The same owner row is rewritten in each round and a new certificate stored after it, so the
    // newest test always carries this round's legal form.
    Edit("NOXKNAPLO", "UGYFEL", "UF_ID", "00000000000000000000402", [&](RdmTable& r) { r["UBFT_ID"] = f.form; });
    const auto [code, text] = One(Certificate());
    ASSERT_EQ("0", code) << text;
    QelMuszMap back;
    Reload(NewestTest(), back);
    for (const auto& [field, value] : std::vector<std::pair<const char*, std::string>>{
             {"TULAJ_NEV", "Fekete Zoltán"}, {"TULAJ_JOGI_SZEMELY", f.says}}) {
      std::string read;
      EXPECT_TRUE(back.GetValue(field, &read)) << field;
      EXPECT_EQ(value, read) << field;
    }
  }
}

TEST_F(PellixCertificate, TheClockChecksTakeTheNewestCertificateByItsCreationTime) {
  const std::string clock = "Az adatbázis szerver rendszerideje hibásan van beállítva!";
  // No certificate yet: only the measurement start counts.
  EXPECT_EQ("0", One(Certificate()).first);
  // A row created after the server clock, under a smaller id than every other.
  Append("NOXKNAPLO", "TANUSITVANY",
         {{"TAN_ID", "00000000000000000000000"}, {"TAN_LETREHOZAS", std::to_string(now + 3600)}});
  // The appended row has the smallest id but was created at 11:00, an hour after the pinned 10:00.
  // Taking the newest certificate by id would overlook it and accept this one.
  const auto [code, text] = One(Certificate());
  EXPECT_EQ("17", code);
  EXPECT_NE(std::string::npos, text.find("Az adatbázis szerver rendszerideje hibásan van beállítva!")) << text;
  // The clock now stands at 12:00, past the row's 11:00. The same certificate is accepted, so it
  // was the time and not the row as such that blocked it.
  now += 7200;
  EXPECT_EQ("0", One(Certificate()).first);
}

// The consistency checks on the demo's first vehicle (petrol, class 4, mixture 1, classification 1).
TEST_F(PellixCertificate, TheConsistencyChecksAnswerTheirCodes) {
  // The checks are called directly on the helper, without a document, so their numeric codes can
  // be seen; in a result document these refusals appear as 17.
  ImportHelper helper;
  ASSERT_EQ(0, helper.OpenDatabases(login.GetConnection()));
  const std::string id1 = "00000000000000000000001", id2 = "00000000000000000000002", id4 = "00000000000000000000004";
  const std::map<std::string, std::string> stored = {
      {"GJ_ID", "00000000000000000000501"}, {"HA_ID", id1}, {"KVO_ID", id4}, {"MKK_ID", id1}, {"BES_ID", id1}};
  // Where fuel and class are both wrong the answer is 5, which fixes the order of the checks.
  // Class, mixture and classification share code 6 and one message.
  const struct {
    const char* name;
    std::map<std::string, std::string> changes;
    int code;
    const char* message;
  } cases[] = {
      {"consistent", {}, 0, ""},
      {"no such vehicle", {{"GJ_ID", "00000000000000000000999"}}, 10002, "A gépjármű nem talűlható!"},
      {"fuel and class differ: the fuel first",
       {{"HA_ID", id2}, {"KVO_ID", id2}},
       5,
       "Az importálandó hajtóanyag nem felel meg a gepjarműnek."},
      {"class", {{"KVO_ID", id2}}, 6, "Az importálandó környezetvédelmi osztály nem felel meg a gepjarműnek."},
      {"mixture", {{"MKK_ID", id2}}, 6, "Az importálandó környezetvédelmi osztály nem felel meg a gepjarműnek."},
      {"classification", {{"BES_ID", id2}}, 6, "Az importálandó környezetvédelmi osztály nem felel meg a gepjarműnek."},
      {"letter case counts",
       {{"GJ_ID", "00000000000000000000501"}, {"HA_ID", "0000000000000000000000a"}},
       5,
       "Az importálandó hajtóanyag nem felel meg a gepjarműnek."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy per case keeps the changes of one case out of the next.
    auto values = stored;
    for (const auto& [k, v] : c.changes) values[k] = v;
    // Filled beforehand, so the consistent case also proves that a success empties the message and
    // does not just leave it alone.
    std::string message = "régi";
    EXPECT_EQ(c.code, helper.CheckVehicleConsistency(values, message));
    EXPECT_EQ(c.message, message);
  }
  // The combination checks on their own.
  std::string pair, message;
  EXPECT_EQ(1, helper.CheckErvenyesKapcs(id2, id4, pair, message));
  EXPECT_EQ("A környezetvédelmi osztály nem felel meg a hajtóanyagnak!", message);
  // A passing call hands out the pair that the mixture check below takes as its input, so this
  // call has to come before those. For fuel 1 and class 4 the pair is id 1.
  EXPECT_EQ(0, helper.CheckErvenyesKapcs(id1, id4, pair, message));
  EXPECT_EQ(id1, pair);
  EXPECT_EQ(4, helper.CheckMotkevErvkap(pair, "00000000000000000000003", message));
  EXPECT_EQ("A motorkivitel és keverékképzés nem felel meg a hajtóanyagnak!", message);
  EXPECT_EQ(0, helper.CheckMotkevErvkap(pair, id1, message));
  EXPECT_EQ(3, helper.CheckOsztBesor(id1, id4, id2, message));
  EXPECT_EQ("Az üzembesorolás nem felel meg a kornyezetvédelmi osztálynak!", message);
  EXPECT_EQ(0, helper.CheckOsztBesor(id1, id4, id1, message));
  // A map without a vehicle id searches for an empty one.
  std::map<std::string, std::string> empty;
  EXPECT_EQ(10002, helper.CheckVehicleConsistency(empty, message));
  // The search adds the missing key to the caller's map, so the map is no longer empty after the
  // call.
  EXPECT_EQ(1u, empty.count("GJ_ID"));
}

// Each example of the library stores one closed instrument test with its certificate; the
// station reads it back with the document's values.
TEST_F(PellixCertificate, EachExampleStoresOneCertificateThatReadsBack) {
  // The order is part of the test, as the expected kind id is worked out from the position. The
  // measurement starts also have to lie before the pinned clock of 14 March, 10:00.
  const struct {
    const char* kind;
    const char* plate;
    const char* km;
    const char* start;
    std::vector<std::pair<const char*, const char*>> measured;
  } examples[] = {
      {"a1", "ABC123", "84000", "2026.03.09 09:10:00", {{"N_MOTORHOMERSEKLET", "85"}, {"N_ALAPJARATI_CO", "1.2"}}},
      {"a2", "ABC123", "84200", "2026.03.10 09:10:00", {{"N_LAMBDA_LEGVISZONY", "1.01"}}},
      {"a3", "ABC123", "84400", "2026.03.11 09:10:00", {{"N_EMELT_URESJARATI_CO", "0.1"}}},
      {"a4", "ABC123", "84600", "2026.03.12 09:10:00", {{"N_ALAPJARATI_FORDULATSZAM", "810"}}},
      {"b1", "DEF456", "212000", "2026.03.13 09:10:00", {{"N_MOTORHOMERSEKLET", "82"}}},
  };
  for (const auto& e : examples) {
    SCOPED_TRACE(e.kind);
    // All examples go into the same station, so each one is checked by the count growing by
    // exactly one.
    const size_t before = Tests().size();
    std::vector<Item> items;
    ASSERT_EQ(0, Write(Example(e.kind), items));
    ASSERT_EQ(1u, items.size());
    EXPECT_EQ("0", items[0].code) << items[0].text;
    EXPECT_EQ(e.plate, items[0].plate);
    ASSERT_EQ(before + 1, Tests().size());
    EXPECT_NE(std::string::npos, Tests().back().find("|PELLIX|1|")) << Tests().back();

    QelMuszMap back;
    Reload(NewestTest(), back);
    // The position gives the id: a1 is at index 0 and has kind 1, b1 is at index 4 and has kind 5.
    EXPECT_EQ(modeltest::Id(static_cast<int>(&e - examples) + 1), back.GetTanusitvanyTipus());
    const std::vector<std::pair<const char*, std::string>> stored = {{"RENDSZAM", e.plate},
                                                                     {"KM_ALLAS", e.km},
                                                                     {"MERES_KEZDET", e.start},
                                                                     {"MUSZER_GYARISZAM", "GA-1001"},
                                                                     {"MUSZER_CRC", "1A2B"},
                                                                     {"TANUSITVANYADO_AZON", "T-001"},
                                                                     {"TANUSITVANYADO_NEV", "Kovács Anna"},
                                                                     {"MERESVEZERLO_PRG_SORSZAM", e.kind}};
    for (const auto& [field, value] : stored) {
      std::string read;
      EXPECT_TRUE(back.GetValue(field, &read)) << field;
      EXPECT_EQ(value, read) << field;
    }
    for (const auto& [field, value] : e.measured) {
      std::string read;
      EXPECT_TRUE(back.GetValue(field, &read)) << field;
      EXPECT_EQ(value, read) << field;
    }
    std::string result;
    EXPECT_TRUE(back.GetValue("OSSZESEN_EREDMENY_ID", &result));
    EXPECT_FALSE(result.empty());
  }
}

// The library's own variant: an empty data-source version is stored marked for the printouts, a
// given one is not; the place of the base ignition becomes a remark line of its own form.
TEST_F(PellixCertificate, TheStoredCertificateCarriesTheLibrarysMarksAndRemarks) {
  for (const char* version : {"", "2.1"}) {
    SCOPED_TRACE(std::string("version \"") + version + "\"");
    Certificate c;
    const std::string given = "adatforras_verzio=\"2.1\"";
    // Text() always takes the section fresh from the example, so an edited copy can only travel in
    // `extra`.
    c.section.clear();
    c.extra = Section("a1");
    // The a1 example must contain exactly this attribute text. Without it find gives npos and
    // replace throws.
    c.extra.replace(c.extra.find(given), given.size(), std::string("adatforras_verzio=\"") + version + "\"");
    c.head["tanusitvanytipus"] = "a1";
    const auto [code, text] = One(c);
    ASSERT_EQ("0", code) << text;
    QelMuszMap back;
    Reload(NewestTest(), back);
    std::string value;
    EXPECT_TRUE(back.GetValue("VERZIOSZAM", &value));
    EXPECT_EQ(version, value);
    EXPECT_EQ(*version == '\0', back.IsHashMarked("VERZIOSZAM"));
    std::string remark;
    EXPECT_TRUE(back.GetValue("MEGJEGYZES", &remark));
    EXPECT_NE(std::string::npos, remark.find("Alapelőgyújtás helye: ")) << remark;
  }
}

// Another workplace holding the vehicle's open test.
int HoldTheDemoTest(qeltest::ChildProcess& self, const std::vector<std::string>&) {
  // Runs in a process of its own with its own login. Each step that fails has its own exit status,
  // 2 to 5, which the parent prints.
  const int32_t connection = clitest::ConnectWorkplace(clitest::kAdminName, clitest::kAdminPassword);
  if (connection == 0) return 2;
  QelMuszMap map;
  if (map.Init(connection) != 0) return 3;
  std::string error;
  if (map.LoadCertificateKind("00000000000000000000001", &error) != 0) return 4;
  if (map.CreateMtt("00000000000000000000501", "00000000000000000000303") != 0) return 5;
  // Sent only once the test is held, so the parent cannot start writing too early. The Receive
  // after it keeps the map, and with it the hold, alive until the parent answers.
  self.Send('L');
  self.Receive();
  return 0;
}
// Registering during static initialisation makes the role known before main starts. The name must
// equal the one given to ChildProcess below.
const bool kHoldTheDemoTest = qeltest::RegisterChildRole("hold-the-demo-test", HoldTheDemoTest);

TEST_F(PellixCertificate, ATestHeldByAnotherWorkplaceRefusesTheCertificateUntilItIsFree) {
  qeltest::ChildProcess child("hold-the-demo-test", {});
  // Wait is evaluated only when the comparison fails. On success the child is still blocked and
  // waiting for it here would never end.
  ASSERT_EQ('L', child.Receive()) << "the child's exit status: " << child.Wait();
  // Taken while the child already holds the test, so the child's own rows are part of the starting
  // state.
  const Rows before = Everything();
  const auto [code, text] = One(Certificate());
  EXPECT_EQ("17", code);
  EXPECT_NE(std::string::npos, text.find("A műszeres tanúsítvány létrehozása sikertelen!")) << text;
  EXPECT_EQ(before, Everything());
  child.Send('x');
  // The child has to be gone before the next write, since its hold ends with it.
  EXPECT_EQ(0, child.Wait());
  EXPECT_EQ("0", One(Certificate()).first);
  // The held test is the one now stored.
  ASSERT_EQ(1u, Tests().size());
  EXPECT_NE(std::string::npos, Tests()[0].find("|PELLIX|1|")) << Tests()[0];
}

// A failing write of the client layer inside one certificate of three: that certificate is
// refused whole, the others are stored whole; the first and the last write of the middle one, then
// every write of the last one in turn.
TEST_F(PellixCertificate, AFailingWriteRefusesItsCertificateWholeAndStoresTheOthers) {
  const std::string document = Document({Certificate(), Certificate(), Certificate()});
  std::vector<Item> items;
  // The writes of one certificate: the first count that no longer reaches a failure.
  ASSERT_EQ(0, Write(Document({Certificate()}), items));
  // One undisturbed certificate sets the measure for a complete test; later totals are compared
  // with multiples of it.
  const size_t fieldsPerTest = FieldRows().size();
  ASSERT_LT(20u, fieldsPerTest);
  int low = 1, high = 4000;
  // Binary search for the smallest count that still lets the certificate through. If one
  // certificate makes 60 writes, failing write 60 refuses it and failing write 61 never happens,
  // so the search ends at 61 and `writes` is 60. This relies on every certificate making the same
  // number of writes, below 4000.
  while (low < high) {
    const int mid = (low + high) / 2;
    FailWrite(mid);
    Write(Document({Certificate()}), items);
    // Disarmed each time, because a count that was not reached would otherwise strike in a later
    // write.
    FailWrite(0);
    if (items.at(0).code == "0")
      high = mid;
    else
      low = mid + 1;
  }
  const int writes = low - 1;
  ASSERT_GT(writes, 20);

  // The search itself stored a certificate with each probe that went through, so counting starts
  // from what is there now.
  size_t stored = Tests().size();
  // Every earlier test closed with all its field values.
  auto checkStored = [&] {
    const Rows tests = Tests();
    ASSERT_EQ(stored, tests.size());
    for (const std::string& row : tests) EXPECT_NE(std::string::npos, row.find("|PELLIX|1|")) << row;
    // The total of field rows must be an exact multiple. A test stored with only part of its
    // values would break it even if the number of tests were right.
    EXPECT_EQ(stored * fieldsPerTest, FieldRows().size());
  };
  // With 60 writes per certificate these are write 61, the first of the middle one, and write 120,
  // its last.
  for (const int nth : {writes + 1, 2 * writes}) {
    SCOPED_TRACE("write " + std::to_string(nth) + " of the document fails");
    FailWrite(nth);
    EXPECT_EQ(0, Write(document, items));
    FailWrite(0);
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ("0", items[0].code) << items[0].text;
    EXPECT_EQ("17", items[1].code);
    EXPECT_NE(std::string::npos, items[1].text.find("Időtúllépés történt!")) << items[1].text;
    EXPECT_EQ("0", items[2].code) << items[2].text;
    // Only the first and the third certificate were stored.
    stored += 2;
    checkStored();
  }

  qeltest::FailureLoop loop;
  // A little room above the expected count, so that a certificate needing more writes than
  // measured shows as a different result.
  loop.maxWrites = writes + 5;
  // Shifts the failure past the first two certificates: with 60 writes, nth 1 is write 121 of the
  // document. A 0 is passed on unshifted, because it disarms.
  loop.failNth = [&](int nth) { FailWrite(nth > 0 ? 2 * writes + nth : 0); };
  loop.operation = [&] {
    EXPECT_EQ(0, Write(document, items));
    // Judged by the third certificate alone, since that is the one the failures are aimed at.
    return items.size() == 3 && items[2].code == "0";
  };
  loop.check = [&](bool completed, int) {
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ("0", items[0].code) << items[0].text;
    EXPECT_EQ("0", items[1].code) << items[1].text;
    if (!completed) {
      EXPECT_EQ("17", items[2].code);
    }
    // A completed round stores all three certificates, a failed one the first two, so the expected
    // total grows with every round.
    stored += completed ? 3 : 2;
    checkStored();
  };
  // The loop counts the writes by its own way, and its number has to agree with the one found by
  // the search.
  EXPECT_EQ(writes, loop.Run());
}

}  // namespace pellix_certificate_test
