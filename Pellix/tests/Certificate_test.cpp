// The certificate import on a demo station with pinned server clocks: each certificate stored in
// its own transaction or refused alone with its reason, the instrument, issuer and vehicle
// look-ups, the vehicle consistency checks and the clock checks.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "ModelVariant.h"
#include "Pellix/Xml2Jarmu.h"
#include "PellixStation.h"
#include "QelCliStl/PlvConn.h"
#include "QelTransBase.h"

namespace pellix_certificate_test {

using pellixtest::Item;
using pellixtest::ReadResult;
using Rows = std::vector<std::string>;
using Attributes = std::map<std::string, std::string>;

int64_t Utc(int year, int month, int day, int hour, int minute) {
  struct tm t {};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day, t.tm_hour = hour, t.tm_min = minute;
  return timegm(&t);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The kind's measured element of the section tests' document, every run and check passed.
std::string Section(const std::string& kind) {
  const std::string text = ReadText(std::string(PELLIX_TEST_DATA) + "/sections/" + kind + ".xml");
  const size_t from = text.find("<" + kind + " ");
  const size_t to = text.rfind("</" + kind + ">");
  std::string section = text.substr(from, to + kind.size() + 3 - from);
  for (const auto& [failed, passed] : {std::pair<std::string, std::string>{"=\"false\"", "=\"true\""},
                                       std::pair<std::string, std::string>{"NEM_FELEL_MEG", "MEGFELEL"}})
    for (size_t at = section.find(failed); at != std::string::npos; at = section.find(failed, at))
      section.replace(at, failed.size(), passed);
  // The demo vehicles run on one fuel each: no gas-mode run.
  const size_t gas = section.find("<" + kind + "_meres merestipus=\"GAZUZEM\"");
  if (gas != std::string::npos) {
    const std::string end = "</" + kind + "_meres>";
    section.erase(gas, section.find(end, gas) + end.size() - gas);
  }
  return section;
}

std::string Element(const std::string& name, const Attributes& a, const std::string& inner = "") {
  std::string text = "<" + name;
  for (const auto& [key, value] : a)
    if (value != "-") text += " " + key + "=\"" + value + "\"";
  return inner.empty() ? text + "/>" : text + ">" + inner + "</" + name + ">";
}

// One certificate of the demo's first vehicle (petrol, class 4) by the demo instrument and
// issuer; a change "-" leaves an attribute out, a part "-" leaves its element out.
struct Certificate {
  Attributes head = {{"tanusitvanytipus", "a1"},
                     {"felulvizsgalat_kezdete", "2026-03-14T09:00:00"},
                     {"felulvizsgalat_vege", "2026-03-14T09:30:00"},
                     {"meres_kezdete", "2026-03-14T09:05:00"}};
  Attributes instrument = {{"muszer_gyariszam", "GA-1001"}, {"muszer_checksum", "1A2B"}};
  Attributes vehicle = {{"alvazszam", "DEMO0000000000001"}, {"rendszam", "ABC123"}, {"km_ora_allas", "84000"}};
  Attributes result = {{"tanusitvanyado_kod", "T-001"}, {"minosites", "MEGFELEL"}, {"meres_ertekeles", "true"},
                       {"szubjektiv_ertekeles", "true"}};
  std::string section = "a1";
  std::string extra;
  bool withInstrument = true, withVehicle = true, withResult = true;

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

std::string Document(const std::vector<Certificate>& certificates, const std::string& root = "tanusitvanyok") {
  std::string text = "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<" + root +
                     " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                     " xsi:noNamespaceSchemaLocation=\"tanusitvany.xsd\">";
  for (const Certificate& c : certificates) text += c.Text();
  return text + "</" + root + ">\n";
}

Certificate Changed(std::function<void(Certificate&)> change) {
  Certificate c;
  change(c);
  return c;
}

// The demo kinds keep their measured values in a group of their own, so the model's evaluation
// refuses every certificate of them with this text: a certificate that reaches it passed every
// look-up, check and section import before.
const char* const kReachedEvaluation = "A műszertől kapott adatok nem felelnek meg a gépjárműnél beállított hajtóanyagnak!";

class PellixCertificate : public ::testing::Test {
public:
  static inline int64_t now = 0;
  static int32_t Pinned(int32_t, int64_t* seconds) {
    *seconds = now;
    return 0;
  }

  PellixCertificate() : station(false) {}

  void SetUp() override {
    SetModelDeliverable(ModelDeliverable::XmlLibrary);
    now = Utc(2026, 3, 14, 10, 0);
    station.Seed(pellixtest::DemoSeeds());
    PellixParser::StartPlatform();
    ASSERT_TRUE(login.Login("STAVELO", clitest::kAdminName, clitest::kAdminPassword, false, ""));
    databases.SetConnection(login.GetConnection());
    ASSERT_TRUE(databases.OpenAllTablespaces());
    PellixWriter::SetServerClock(Pinned);
    QelTransBase::SetServerClock(Pinned);
    writer.Init(databases, "");
    writer.Parser().Configure(PELLIX_TEST_SCHEMA_DIR);
  }
  void TearDown() override {
    PellixWriter::SetServerClock(nullptr);
    QelTransBase::SetServerClock(nullptr);
  }

  int Write(const std::string& text, std::vector<Item>& items) {
    char* result = nullptr;
    const int code = writer.Write("tanusitvany.xml", text.c_str(), &result);
    items = ReadResult(result);
    return code;
  }

  Rows Table(const char* database, const char* table, const std::vector<const char*>& fields) {
    return pellixtest::TableRows(databases, database, table, fields);
  }
  // The instrument tests with their vehicle and status.
  Rows Tests() { return Table("NOXKNAPLO", "MUSZER_TANUSITVANY", {"MTT_ID", "GJ_ID", "DOL_ID", "MTT_STATUS"}); }
  // What a certificate may leave behind, the counters included.
  Rows Everything() {
    Rows all;
    for (const Rows& part : {Tests(), Table("NOXKNAPLO", "TANUSITVANY", {"TAN_ID", "TAN_LETREHOZAS"}),
                             Table("NOXKNAPLO", "NOXKNAPLOSYS", {"TABLE_NAME", "NEXTID"}),
                             Table("NOXKMUSZER", "NOXKMUSZERSYS", {"TABLE_NAME", "NEXTID"})}) {
      all.insert(all.end(), part.begin(), part.end());
      all.push_back("--");
    }
    return all;
  }
  void Append(const char* database, const char* table, const Attributes& values) {
    RdmTable t(databases.GetDescriptor(database), table);
    t.ClearRecBuffer();
    for (const auto& [field, value] : values) t[field] = value;
    t.Append();
  }
  // The single certificate's item: code and the first line of its reason.
  std::pair<std::string, std::string> One(const Certificate& c) {
    std::vector<Item> items;
    EXPECT_EQ(0, Write(Document({c}), items));
    if (items.size() != 1) return {"items: " + std::to_string(items.size()), ""};
    return {items[0].code, items[0].text};
  }

  pellixtest::PellixStation station;
  TPlvLogin login;
  DbDescMap databases;
  PellixWriter writer;
};

TEST_F(PellixCertificate, EachCertificateGetsItsOwnItemInOrder) {
  Certificate unknown;
  unknown.instrument["muszer_gyariszam"] = "NINCS-1";
  const Rows before = Everything();
  std::vector<Item> items;
  ASSERT_EQ(0, Write(Document({Certificate(), unknown, Certificate()}), items));
  ASSERT_EQ(3u, items.size());
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ("17", items[i].code);
    EXPECT_EQ(0u, items[i].text.rfind("Adatfeldolgozási hiba történt!\nTovábbi információk:\n ", 0)) << items[i].text;
    EXPECT_NE(std::string::npos, items[i].text.find(i == 1 ? "Ismeretlen mérőműszer!" : kReachedEvaluation))
        << items[i].text;
    EXPECT_NE(std::string::npos, items[i].text.find("\nfile: Xml2Jarmu, function: NULL, line: ")) << items[i].text;
    EXPECT_FALSE(items[i].hasPlate);
  }
  EXPECT_EQ(before, Everything());
}

TEST_F(PellixCertificate, DocumentsWithoutCertificatesOrOfAnotherRoot) {
  std::vector<Item> items;
  EXPECT_EQ(0, Write(Document({}, "TANUSITVANYOK"), items));
  EXPECT_TRUE(items.empty());
  EXPECT_EQ(0, Write(Document({Certificate()}, "Tanusitvanyok"), items));
  ASSERT_EQ(1u, items.size());
  EXPECT_NE(std::string::npos, items[0].text.find(kReachedEvaluation)) << items[0].text;
}

// Each refusal of one certificate: its code, a part of its reason, and nothing stored.
TEST_F(PellixCertificate, EachRefusalNamesItsReasonAndStoresNothing) {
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
  const Rows before = Everything();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [code, text] = One(c.certificate);
    EXPECT_EQ(c.code, code) << text;
    EXPECT_NE(std::string::npos, text.find(c.says)) << text;
    EXPECT_EQ(before, Everything());
  }
}

TEST_F(PellixCertificate, LookUpsIgnoreLetterCase) {
  Certificate c;
  c.instrument["muszer_checksum"] = "1a2b";
  c.vehicle["rendszam"] = "abc123";
  c.result["tanusitvanyado_kod"] = "t-001";
  const auto [code, text] = One(c);
  EXPECT_NE(std::string::npos, text.find(kReachedEvaluation)) << text;
}

TEST_F(PellixCertificate, AnInactiveInstrumentIsRefused) {
  Append("NOXKNAPLO", "MUSZER",
         {{"MUS_ID", "00000000000000000000009"}, {"MUF_ID", "00000000000000000000001"}, {"MUS_GYARISZ", "GA-2002"},
          {"MUS_CHK", "CCCC"}, {"MUS_AKTIV", "0"}});
  Certificate c;
  c.instrument = {{"muszer_gyariszam", "GA-2002"}, {"muszer_checksum", "CCCC"}};
  const auto [code, text] = One(c);
  EXPECT_EQ("17", code);
  EXPECT_NE(std::string::npos, text.find("A kiválasztott mérőműszer nem használható mérésre!")) << text;
}

TEST_F(PellixCertificate, TheClockChecksTakeTheNewestCertificateByItsCreationTime) {
  const std::string clock = "Az adatbázis szerver rendszerideje hibásan van beállítva!";
  // No certificate yet: only the measurement start counts.
  EXPECT_NE(std::string::npos, One(Certificate()).second.find(kReachedEvaluation));
  // A row created after the server clock, under a smaller id than every other.
  Append("NOXKNAPLO", "TANUSITVANY",
         {{"TAN_ID", "00000000000000000000000"}, {"TAN_LETREHOZAS", std::to_string(now + 3600)}});
  const auto [code, text] = One(Certificate());
  EXPECT_EQ("17", code);
  EXPECT_NE(std::string::npos, text.find("Az adatbázis szerver rendszerideje hibásan van beállítva!")) << text;
  now += 7200;
  EXPECT_NE(std::string::npos, One(Certificate()).second.find(kReachedEvaluation));
}

// The consistency checks on the demo's first vehicle (petrol, class 4, mixture 1, classification 1).
TEST_F(PellixCertificate, TheConsistencyChecksAnswerTheirCodes) {
  ImportHelper helper;
  ASSERT_EQ(0, helper.OpenDatabases(login.GetConnection()));
  const std::string id1 = "00000000000000000000001", id2 = "00000000000000000000002",
                    id4 = "00000000000000000000004";
  const std::map<std::string, std::string> stored = {
      {"GJ_ID", "00000000000000000000501"}, {"HA_ID", id1}, {"KVO_ID", id4}, {"MKK_ID", id1}, {"BES_ID", id1}};
  const struct {
    const char* name;
    std::map<std::string, std::string> changes;
    int code;
    const char* message;
  } cases[] = {
      {"consistent", {}, 0, ""},
      {"no such vehicle", {{"GJ_ID", "00000000000000000000999"}}, 10002, "A gépjármű nem talűlható!"},
      {"fuel and class differ: the fuel first", {{"HA_ID", id2}, {"KVO_ID", id2}}, 5,
       "Az importálandó hajtóanyag nem felel meg a gepjarműnek."},
      {"class", {{"KVO_ID", id2}}, 6, "Az importálandó környezetvédelmi osztály nem felel meg a gepjarműnek."},
      {"mixture", {{"MKK_ID", id2}}, 6, "Az importálandó környezetvédelmi osztály nem felel meg a gepjarműnek."},
      {"classification", {{"BES_ID", id2}}, 6,
       "Az importálandó környezetvédelmi osztály nem felel meg a gepjarműnek."},
      {"letter case counts", {{"GJ_ID", "00000000000000000000501"}, {"HA_ID", "0000000000000000000000a"}}, 5,
       "Az importálandó hajtóanyag nem felel meg a gepjarműnek."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto values = stored;
    for (const auto& [k, v] : c.changes) values[k] = v;
    std::string message = "régi";
    EXPECT_EQ(c.code, helper.CheckVehicleConsistency(values, message));
    EXPECT_EQ(c.message, message);
  }
  // The combination checks on their own.
  std::string pair, message;
  EXPECT_EQ(1, helper.CheckErvenyesKapcs(id2, id4, pair, message));
  EXPECT_EQ("A környezetvédelmi osztály nem felel meg a hajtóanyagnak!", message);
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
  EXPECT_EQ(1u, empty.count("GJ_ID"));
}

}  // namespace pellix_certificate_test
