// The five section imports on whole kind elements parsed by the library's parser, into maps that
// hold every field the imports may write: each complete document against its golden list of
// written fields, values and hash marks; the kind check through the seam; the inspection gate; the
// ignition-advance rows; the runs; A4's lambda tests, fault memory and OBD test; B1's single run.
#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "ModelVariant.h"
#include "Pellix/A12Map.h"
#include "Pellix/A22Map.h"
#include "Pellix/A32Map.h"
#include "Pellix/A42Map.h"
#include "Pellix/B12Map.h"
#include "Pellix/PellixException.h"
#include "Pellix/PellixParser.h"
#include "ParserSuite.h"

namespace section_test {

using namespace xercesc;
using Fields = std::map<std::string, std::string>;
using Import = void (*)(const DOMNodeList*, QelMuszMap&, const section::KindQuery&);

constexpr const char* kUntouched = "(nincs)";
const std::string kData = std::string(PELLIX_TEST_DATA) + "/sections/";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A query answering these kind names, and counting its calls.
section::KindQuery Allowing(std::vector<std::string> names, int* calls = nullptr) {
  return [names, calls](const std::string&, const std::string&, const std::string& nature, section::KindList& kinds) {
    if (calls != nullptr) ++*calls;
    EXPECT_EQ("N", nature);
    for (size_t i = 0; i < names.size(); ++i)
      kinds[std::to_string(i)] = {{"TAF_ID", modeltest::Id(static_cast<int>(i) + 1)}, {"TAF_NEV", names[i]}};
    return 0;
  };
}

struct Kind {
  const char* name;  // the kind element and the document's file name
  const char* allowed;
  Import import;
};
const Kind kKinds[] = {{"a1", "A1", ImportA1Section},
                       {"a2", "A2", ImportA2Section},
                       {"a3", "A3", ImportA3Section},
                       {"a4", "A4", ImportA4Section},
                       {"b1", "B1", ImportB1Section}};

class Sections : public ParserSuite {
protected:
  void SetUp() override { Register(map); }

  // Every field of the list, plain and under the four prefixes, numbered ones for tests 1 to 4;
  // the fields the imports read hold the values of a passing inspection and a measurable advance.
  static void Register(QelMuszMap& m) {
    modeltest::ModelBuilder b(m);
    std::istringstream names(ReadFile(kData + "fields.txt"));
    for (std::string name; std::getline(names, name);) {
      if (name.empty()) continue;
      std::vector<std::string> expanded;
      if (const size_t at = name.find("%d"); at != std::string::npos)
        for (int i = 1; i <= 4; ++i) expanded.push_back(std::string(name).replace(at, 2, std::to_string(i)));
      else
        expanded.push_back(name);
      for (const std::string& field : expanded)
        for (const char* prefix : {"", "N_", "G_", "F_", "GY_"}) b.DataField(prefix + field, 1, kUntouched);
    }
    b.DataField("HAJTOANYAG_ID", 1, modeltest::Id(1)).DataField("KORNYEZETVEDELMI_OSZTALY_ID", 1, modeltest::Id(4));
    b.DataField("SZEMRE_EREDMENY_ID", 1, modeltest::Id(1));
  }

  const DOMNodeList* List(const std::string& text, const char* name) {
    PellixParseErrorHandler handler;
    documents.push_back(parser->Parse("proba.xml", text.c_str(), text.size(), handler));
    EXPECT_FALSE(handler.HasErrors()) << handler.GetText();
    const std::u16string wide(name, name + std::char_traits<char>::length(name));
    return documents.back()->getElementsByTagName(wide.c_str());
  }
  static std::string Document(const char* kind) { return ReadFile(kData + kind + ".xml"); }

  // The message of what the import raised ("" for nothing) and its unit.
  std::string Raised(const std::function<void()>& call, std::string* unit = nullptr) {
    try {
      call();
    } catch (const PellixException& e) {
      if (unit != nullptr) *unit = e.File();
      return e.what();
    }
    return "";
  }

  Fields Written() const {
    Fields written;
    if (const ModelSubkeys* values = map.FindKey("ADATOK", "ERTEKEK"))
      for (const auto& [field, value] : *values)
        if (value != kUntouched) written[field] = value;
    for (const char* read : {"HAJTOANYAG_ID", "KORNYEZETVEDELMI_OSZTALY_ID", "SZEMRE_EREDMENY_ID"}) written.erase(read);
    return written;
  }
  bool WroteAny(const std::string& prefix) const {
    for (const auto& [field, value] : Written())
      if (field.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::string Golden() const {
    std::string text;
    for (const auto& [field, value] : Written()) {
      const std::string* mark = map.FindValue("ELLENORIZENDO", "HASHMARK", field);
      text += field + "=" + value + (mark != nullptr && *mark == "1" ? " #" : "") + "\n";
    }
    return text;
  }
  void Set(const std::string& field, const std::string& value) {
    std::string error;
    ASSERT_TRUE(map.SetValue(field.c_str(), value, &error)) << error;
  }

  QelMuszMap map;
};

TEST_F(Sections, EachCompleteDocumentWritesItsGoldenFields) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    map.Clear();
    Register(map);
    kind.import(List(Document(kind.name), kind.name), map, Allowing({kind.allowed}));
    const std::string path = kData + kind.name + ".golden";
    const std::string actual = Golden();
    // QEL_WRITE_GOLDEN=1 rewrites the files after a deliberate change of the documents.
    if (std::getenv("QEL_WRITE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << actual;
    EXPECT_EQ(ReadFile(path), actual);
  }
}

TEST_F(Sections, TheKindCheckTakesExactNamesAndRefusesBeforeAnySection) {
  const struct {
    const char* name;
    Import import;
    std::vector<std::string> allowed;
    const char* refusal;  // null: passes
  } cases[] = {
      {"two-stroke A1 alone", ImportA1Section, {"B1", "A1 (kétütemű)"}, nullptr},
      {"A1 after others", ImportA1Section, {"A2", "A3", "A1"}, nullptr},
      {"lower-case a1", ImportA1Section, {"a1"}, "Az gépjármű tanusítvány nem kaphat A1-es tanúsítványt!"},
      {"A1 with a blank", ImportA1Section, {"A1 "}, "Az gépjármű tanusítvány nem kaphat A1-es tanúsítványt!"},
      {"no kind", ImportA1Section, {}, "Az gépjármű tanusítvány nem kaphat A1-es tanúsítványt!"},
      {"A2 for A1 (two-stroke)",
       ImportA2Section,
       {"A1 (kétütemű)"},
       "Az gépjármű tanusítvány nem kaphat A2-es tanúsítványt!"},
      {"A3 for A2", ImportA3Section, {"A2"}, "Az gépjármű tanusítvány nem kaphat A3-es tanúsítványt!"},
      {"a4", ImportA4Section, {"a4", "A4 "}, "Az gépjármű tanusítvány nem kaphat A4-es tanúsítványt!"},
      {"B1 among others", ImportB1Section, {"A4", "B1"}, nullptr},
      {"b1", ImportB1Section, {"b1"}, "Az gépjármű tanusítvány nem kaphat B1-es tanúsítványt!"},
  };
  const std::map<Import, const char*> names = {{ImportA1Section, "a1"},
                                               {ImportA2Section, "a2"},
                                               {ImportA3Section, "a3"},
                                               {ImportA4Section, "a4"},
                                               {ImportB1Section, "b1"}};
  const std::map<Import, const char*> units = {{ImportA1Section, "A12Map"},
                                               {ImportA2Section, "A22Map"},
                                               {ImportA3Section, "A32Map"},
                                               {ImportA4Section, "A42Map"},
                                               {ImportB1Section, "B12Map"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    map.Clear();
    Register(map);
    const char* kind = names.at(c.import);
    std::string unit;
    const std::string raised = Raised([&] { c.import(List(Document(kind), kind), map, Allowing(c.allowed)); }, &unit);
    if (c.refusal == nullptr) {
      EXPECT_EQ("", raised);
      EXPECT_FALSE(Written().empty());
    } else {
      EXPECT_EQ(std::string(c.refusal) + "\nfile: " + units.at(c.import), raised.substr(0, raised.find(", function")));
      EXPECT_EQ(units.at(c.import), unit);
      EXPECT_TRUE(Written().empty()) << Golden();
    }
  }
}

TEST_F(Sections, AFailedInspectionStopsAfterTheSubjectiveChecks) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    map.Clear();
    Register(map);
    Set("SZEMRE_EREDMENY_ID", "00000000000000000000003");
    // Only the subjective section: the reference and run sections are absent.
    std::string text = Document(kind.name);
    const std::string close = std::string("</") + kind.name + "_szubjektiv>";
    const size_t from = text.find(close) + close.size(), to = text.find(std::string("</") + kind.name + ">");
    text.erase(from, to - from);
    EXPECT_EQ("", Raised([&] { kind.import(List(text, kind.name), map, Allowing({kind.allowed})); }));
    for (const auto& [field, value] : Written())
      EXPECT_TRUE(field.rfind("SZUB_", 0) == 0 || field == "BELSO_MERESAZON_SZUBJ") << field;
    EXPECT_EQ("SZ-" + std::string(kind.allowed) + "-1", Written()["BELSO_MERESAZON_SZUBJ"]);
  }
  // The field absent: its message, after the subjective checks.
  QelMuszMap bare;
  modeltest::ModelBuilder b(bare);
  b.DataField("HAJTOANYAG_ID").DataField("KORNYEZETVEDELMI_OSZTALY_ID").DataField("BELSO_MERESAZON_SZUBJ");
  for (const char* f :
       {"SZUB_EGYEB", "SZUB_EGYEB_ERZEKELOK", "SZUB_HUTOVIZ", "SZUB_KARTERGAZ_VISSZAVEZETES",
        "SZUB_KATALIZATOR_SERTETLEN", "SZUB_KIPUFOGO_TOMITETTSEG", "SZUB_KIPUFOGO_VISSZAVEZETO", "SZUB_LEGKONDICIONALO",
        "SZUB_LEGSZURO", "SZUB_OLAJSZIVARGAS", "SZUB_SZEKUNDER_LEVEGO_RENDSZER"})
    b.DataField(f);
  const std::string raised = Raised([&] { ImportA1Section(List(Document("a1"), "a1"), bare, Allowing({"A1"})); });
  EXPECT_EQ(0u, raised.rfind("Szemrevételezés eredménye nincs megdva!\nfile: A12Map", 0)) << raised;
}

TEST_F(Sections, AnUnmeasurableIgnitionAdvanceSkipsItsRowsEvenWhenPresent) {
  const struct {
    const char* kind;
    Import import;
    const char* allowed;
  } kinds[] = {{"a1", ImportA1Section, "A1"}, {"a2", ImportA2Section, "A2"}, {"a3", ImportA3Section, "A3"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    map.Clear();
    Register(map);
    std::string text = Document(k.kind);
    text.replace(text.find("alapelogyujtas_fhp=\"ELOTT\""), 26, "alapelogyujtas_fhp=\"NEM_MERHETO\"");
    EXPECT_EQ("", Raised([&] { k.import(List(text, k.kind), map, Allowing({k.allowed})); }));
    const Fields written = Written();
    for (const char* skipped : {"F_ALAPELOGYUJTAS_MIN", "F_ALAPELOGYUJTAS_MAX", "GY_ALAPELOGYUJTAS_MIN",
                                "N_ALAPELOGYUJTAS", "N_ALAPELOGYUJTAS_EID", "G_ALAPELOGYUJTAS"})
      EXPECT_EQ(0u, written.count(skipped)) << skipped;
    EXPECT_EQ(1u, written.count("N_ALAPJARATI_CO")) << "the other rows are read";
    EXPECT_EQ(1u, written.count("G_MOTORHOMERSEKLET"));
  }
}

TEST_F(Sections, AnIgnitionAdvanceTheMapCannotGiveBackFailsNamingTheField) {
  const struct {
    const char* kind;
    Import import;
    const char* allowed;
    const char* unit;
    const char* before;  // the reference row just before the ignition row: written
    const char* after;   // the row after it: not written
  } kinds[] = {{"a1", ImportA1Section, "A1", "A12Map", "GY_ALAPJARATI_FORDULATSZAM_MIN", "F_ZARASSZOG_MIN"},
               {"a2", ImportA2Section, "A2", "A22Map", "F_MOTORHOMERSEKLET", "GY_ZARASSZOG_MIN"},
               {"a3", ImportA3Section, "A3", "A32Map", "F_MOTORHOMERSEKLET", "GY_ALAPJARATI_FORDULATSZAM_MIN"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    map.Clear();
    Register(map);
    // The configuration holds the field as a check without its type row: the pre-reading's write
    // is taken, but the model cannot read the value back.
    for (const auto& [category, key] :
         {std::pair{"ADATOK", "ERTEKEK"}, std::pair{"ADATOK", "AZONOSITOK"}, std::pair{"ELLENORIZENDO", "MEZOTIPUSOK"}})
      map.FindKey(category, key)->erase("ALAPELOGYUJTAS_FHP_ID");
    modeltest::ModelBuilder(map).Subjective(modeltest::Id(90), "ALAPELOGYUJTAS_FHP_ID", -1);

    std::string unit;
    const std::string raised =
        Raised([&] { k.import(List(Document(k.kind), k.kind), map, Allowing({k.allowed})); }, &unit);
    EXPECT_EQ(
        std::string("Az alapelőgyújtás mérhetőségét ('ALAPELOGYUJTAS_FHP_ID') nem tartalmazza a tanúsítvány!\nfile: ") +
            k.unit,
        raised.substr(0, raised.find(", function")));
    EXPECT_EQ(k.unit, unit);
    const Fields written = Written();
    EXPECT_EQ(1u, written.count(k.before)) << Golden();
    EXPECT_EQ(0u, written.count(k.after));
    EXPECT_FALSE(WroteAny("N_")) << "no run is read";
  }
}

TEST_F(Sections, RunsWriteUnderTheirOwnPrefixAndALaterRunOfOnePrefixWins) {
  // Both runs of the document: normal and gas side by side.
  ImportA2Section(List(Document("a2"), "a2"), map, Allowing({"A2"}));
  EXPECT_EQ("11", Written()["N_KONDICIONALASI_IDO"]);
  EXPECT_EQ("911", Written()["G_KONDICIONALASI_IDO"]);
  EXPECT_EQ("M-A2-N", Written()["BELSO_MERESAZON"]);
  EXPECT_EQ("M-A2-G", Written()["BELSO_MERESAZON_GAZOS"]);

  // Any other merestipus counts as gas; the later of two gas runs stays.
  std::string text = Document("a3");
  text.replace(text.find("merestipus=\"NORMAL\""), 19, "merestipus=\"EGYEB\"");
  map.Clear();
  Register(map);
  ImportA3Section(List(text, "a3"), map, Allowing({"A3"}));
  EXPECT_EQ("911", Written()["G_MOTORHOMERSEKLET"]);
  EXPECT_FALSE(WroteAny("N_"));

  // No run at all.
  text = Document("a1");
  text.erase(text.find("<a1_meres"), text.find("</a1>") - text.find("<a1_meres"));
  map.Clear();
  Register(map);
  const std::string raised = Raised([&] { ImportA1Section(List(text, "a1"), map, Allowing({"A1"})); });
  EXPECT_EQ(0u, raised.find("A mérési adatok hiányoznak!\nfile: A12Map")) << raised;
  EXPECT_TRUE(Written().count("F_ZARASSZOG_MIN")) << "the references stay written";

  // A second kind element is never read.
  text = Document("a1");
  const std::string second = text.substr(text.find("  <a1 "), text.find("</a1>") + 6 - text.find("  <a1 "));
  std::string other = second;
  for (size_t at = other.find("adat=\""); at != std::string::npos; at = other.find("adat=\"", at + 1))
    other.insert(at + 6, "7");
  text.insert(text.find("</tanusitvany>"), other);
  map.Clear();
  Register(map);
  ImportA1Section(List(text, "a1"), map, Allowing({"A1"}));
  EXPECT_EQ("11", Written()["N_MOTORHOMERSEKLET"]);
}

// ---- A4 ----

// An A4 document with one normal run holding these lambda tests.
std::string A4With(
    const std::string& tests, const std::string& type = "NORMAL",
    const std::string& faults = "<a4_hibatarlo tarolt_hibak_eredmenye=\"true\" tarolt_hibak_szama=\"0\"/>",
    const std::string& obd = "<a4_obd_teszt vizsgalt=\"true\" vizsgalat_terjedelme=\"T\" vizsgalhato=\"1\"/>") {
  std::string text = ReadFile(kData + "a4.xml");
  const size_t from = text.find("    <a4_meresek");
  text.erase(from, text.find("  </a4>") - from);
  const std::string items =
      "<olajhomerseklet adat=\"1\" ertekeles=\"true\"/><kondicionalasi_ido adat=\"1\" ertekeles=\"true\"/>"
      "<kondicionalasi_fordulatszam adat=\"1\" ertekeles=\"true\"/>"
      "<emelt_uresjarati_fordulatszam adat=\"1\" ertekeles=\"true\"/>"
      "<lambda_legviszony adat=\"1\" ertekeles=\"true\"/><emelt_uresjarati_co adat=\"1\" ertekeles=\"true\"/>"
      "<alapjarati_fordulatszam adat=\"1\" ertekeles=\"true\"/><alapelogyujtas adat=\"1\"/>"
      "<zarasszog adat=\"1\"/><alapjarati_co adat=\"1\"/><alapjarati_ch adat=\"1\"/>";
  text.insert(from, "<a4_meresek merestipus=\"" + type +
                        "\"><a4_meres meresazonosito=\"M\" alapelogyujtas_fhp=\"ELOTT\" mil_lampa_rendben=\"true\" "
                        "mil_lampa_szabalyozas=\"true\" mil_lampa_statusz=\"true\"/>" +
                        items + tests + faults + obd + "</a4_meresek>");
  return text;
}

std::string LambdaTestXml(const std::string& ref, const std::string& limits, const std::string& measured,
                          const std::string& value, const std::string& speed, const std::string& gap = "") {
  return "<a4_lambda_teszt>" + gap + "<" + ref + " adatforras=\"HATOSAGI\" " + limits + "/>" + gap +
         "<teszt_fordulatszam_ref adatforras=\"GYARI\" minimum=\"" + speed + "0\" maximum=\"" + speed + "9\"/>" + gap +
         "<" + measured + " adat=\"" + value + "\"/>" + gap + "<teszt_fordulatszam adat=\"" + speed + "5\"/>" + gap +
         "</a4_lambda_teszt>";
}

TEST_F(Sections, EachLambdaTestKindWritesItsOwnFieldsAndMode) {
  const struct {
    const char* ref;
    const char* limits;
    const char* measured;
    Fields expected;
  } cases[] = {
      {"szonda_feszultseg_ugras_ref",
       "adat=\"0.6\"",
       "szonda_feszultseg_ugras",
       {{"F_SZONDA_FESZ_UGRAS_1_MIN", "0.6"},
        {"N_SZONDA_FESZ_UGRAS_1", "v"},
        {"LAMBDA_SZONDA_MERESI_MOD_ID", "00000000000000000000003"},
        {"LAMBDA_SZONDA_MERESI_MOD", "keskenysávú (ugrásjelű)"},
        {"LAMBDA_SZONDA_MERESI_MOD_KOD", "1"}}},
      {"szamitott_lambda_ref",
       "minimum=\"0.97\" maximum=\"1.03\"",
       "szamitott_lambda",
       {{"F_SZAMITOTT_LAMBDA_1_MIN", "0.97"},
        {"F_SZAMITOTT_LAMBDA_1_MAX", "1.03"},
        {"N_SZAMITOTT_LAMBDA_1", "v"},
        {"LAMBDA_SZONDA_MERESI_MOD_ID", "00000000000000000000002"},
        {"LAMBDA_SZONDA_MERESI_MOD", "B szélessávú (lambdaérték)"},
        {"LAMBDA_SZONDA_MERESI_MOD_KOD", "4"}}},
      {"jel_szonda_aram_ref",
       "minimum=\"1\" maximum=\"2\"",
       "jel_szonda_aram",
       {{"F_JEL_SZONDA_ARAM_1_MIN", "1"},
        {"F_JEL_SZONDA_ARAM_1_MAX", "2"},
        {"N_JEL_SZONDA_ARAM_1", "v"},
        {"LAMBDA_SZONDA_MERESI_MOD_ID", "00000000000000000000001"},
        {"LAMBDA_SZONDA_MERESI_MOD", "B szélessávú (áramerősség)"},
        {"LAMBDA_SZONDA_MERESI_MOD_KOD", "3"}}},
      {"szonda_feszultseg_ref",
       "minimum=\"3\" maximum=\"4\"",
       "szonda_feszultseg",
       {{"F_SZONDA_FESZULTSEG_1_MIN", "3"},
        {"F_SZONDA_FESZULTSEG_1_MAX", "4"},
        {"N_SZONDA_FESZULTSEG_1", "v"},
        {"LAMBDA_SZONDA_MERESI_MOD_ID", "00000000000000000000004"},
        {"LAMBDA_SZONDA_MERESI_MOD", "B szélessávú (feszültség)"},
        {"LAMBDA_SZONDA_MERESI_MOD_KOD", "2"}}},
  };
  for (const auto& c : cases)
    for (const char* gap : {"", "\n        <!-- megjegyzés -->\n        "}) {
      SCOPED_TRACE(std::string(c.ref) + (*gap ? " indented" : " compact"));
      map.Clear();
      Register(map);
      ImportA4Section(List(A4With(LambdaTestXml(c.ref, c.limits, c.measured, "v", "2", gap)), "a4"), map,
                      Allowing({"A4"}));
      Fields written = Written();
      for (const auto& [field, value] : c.expected) EXPECT_EQ(value, written[field]) << field;
      EXPECT_EQ("20", written["GY_TESZT_FORDULATSZAM_1_MIN"]);
      EXPECT_EQ("29", written["GY_TESZT_FORDULATSZAM_1_MAX"]);
      EXPECT_EQ("25", written["N_TESZT_FORDULATSZAM_1"]);
    }
}

TEST_F(Sections, TwoLambdaTestsKeepTheirOwnLimitsAndValues) {
  ImportA4Section(List(Document("a4"), "a4"), map, Allowing({"A4"}));
  Fields written = Written();
  EXPECT_EQ("0.97", written["F_SZAMITOTT_LAMBDA_1_MIN"]);
  EXPECT_EQ("1.01", written["N_SZAMITOTT_LAMBDA_1"]);
  EXPECT_EQ("2000", written["F_TESZT_FORDULATSZAM_1_MIN"]);
  EXPECT_EQ("2500", written["N_TESZT_FORDULATSZAM_1"]);
  EXPECT_EQ("0.6", written["GY_SZONDA_FESZ_UGRAS_2_MIN"]);
  EXPECT_EQ("0.75", written["N_SZONDA_FESZ_UGRAS_2"]);
  EXPECT_EQ("1500", written["GY_TESZT_FORDULATSZAM_2_MIN"]);
  EXPECT_EQ("2100", written["N_TESZT_FORDULATSZAM_2"]);
  EXPECT_EQ(0u, written.count("F_TESZT_FORDULATSZAM_2_MIN")) << "the second test's limits are its own";
  EXPECT_EQ("00000000000000000000003", written["LAMBDA_SZONDA_MERESI_MOD_ID"]) << "the last test's mode stays";
}

TEST_F(Sections, A4RunRefusalsAndWhatStaysWritten) {
  const std::string good =
      LambdaTestXml("szamitott_lambda_ref", "minimum=\"1\" maximum=\"2\"", "szamitott_lambda", "v", "2");
  const struct {
    const char* name;
    std::string document;
    const char* message;
    const char* absentPrefix;  // nothing written under it
  } cases[] = {
      {"no test", A4With(""), "Az lambda teszt adatok hiányoznak!", "LAMBDA_SZONDA"},
      {"a test without child element", A4With("<a4_lambda_teszt>\n  <!-- ures -->\n</a4_lambda_teszt>"),
       "Nem ismert lambda teszt szekció!", "LAMBDA_SZONDA"},
      {"a wrong merestipus", A4With(good, "GAZ"), "Ismeretlen adattípus!", "G_"},
      {"no fault memory", A4With(good, "NORMAL", ""), "Attributumlista hiányzik!", "N_OBD"},
      {"no OBD test",
       A4With(good, "NORMAL", "<a4_hibatarlo tarolt_hibak_eredmenye=\"true\" tarolt_hibak_szama=\"0\"/>", ""),
       "Attributumlista hiányzik!", "N_OBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    map.Clear();
    Register(map);
    const std::string raised = Raised([&] { ImportA4Section(List(c.document, "a4"), map, Allowing({"A4"})); });
    EXPECT_EQ(0u, raised.find(std::string(c.message) + "\n")) << raised;
    EXPECT_FALSE(WroteAny(c.absentPrefix)) << Golden();
    EXPECT_TRUE(WroteAny("SZUB_")) << "the subjective checks stay written";
  }
  // No run at all.
  std::string text = Document("a4");
  text.erase(text.find("    <a4_meresek"), text.find("  </a4>") - text.find("    <a4_meresek"));
  map.Clear();
  Register(map);
  EXPECT_EQ(0u, Raised([&] {
                  ImportA4Section(List(text, "a4"), map, Allowing({"A4"}));
                }).find("Az A4 mérés adatok hiányoznak!\nfile: A42Map"));
}

TEST_F(Sections, TheFaultMemoryAndTheObdTestAreCopiedAsSent) {
  const std::string test =
      LambdaTestXml("szamitott_lambda_ref", "minimum=\"1\" maximum=\"2\"", "szamitott_lambda", "v", "2");
  const struct {
    const char* name;
    std::string faults;
    const char* message;  // null: accepted
    Fields expected;
  } cases[] = {
      {"true",
       "<a4_hibatarlo tarolt_hibak_eredmenye=\"true\" tarolt_hibak_szama=\"0\"/>",
       nullptr,
       {{"N_HIBATAROLO_HIBAK_EREDMENY_ERT", "Rendben"},
        {"N_HIBATAROLO_HIBAK_EREDMENY_EID", modeltest::Id(1)},
        {"N_HIBATAROLO_DB", "0"},
        {"N_HIBATAROLO_HIBAK", "\r\n"}}},
      {"false with two elements",
       "<a4_hibatarlo tarolt_hibak_eredmenye=\"false\" tarolt_hibak_szama=\"2\">P0420</a4_hibatarlo>"
       "<a4_hibatarlo tarolt_hibak_eredmenye=\"true\" tarolt_hibak_szama=\"9\">P0171</a4_hibatarlo>",
       nullptr,
       {{"N_HIBATAROLO_HIBAK_EREDMENY_ERT", "Rossz"},
        {"N_HIBATAROLO_HIBAK_EREDMENY_EID", modeltest::Id(3)},
        {"N_HIBATAROLO_DB", "2"},
        {"N_HIBATAROLO_HIBAK", "P0420\r\nP0171\r\n"}}},
      {"True", "<a4_hibatarlo tarolt_hibak_eredmenye=\"True\" tarolt_hibak_szama=\"0\"/>", "Ismeretlen adattípus!", {}},
      {"empty", "<a4_hibatarlo tarolt_hibak_eredmenye=\"\"/>", "Ismeretlen adattípus!", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    map.Clear();
    Register(map);
    const std::string raised =
        Raised([&] { ImportA4Section(List(A4With(test, "NORMAL", c.faults), "a4"), map, Allowing({"A4"})); });
    if (c.message != nullptr) {
      EXPECT_EQ(0u, raised.find(std::string(c.message) + "\nfile: A42Map")) << raised;
      EXPECT_FALSE(WroteAny("N_HIBATAROLO"));
      continue;
    }
    EXPECT_EQ("", raised);
    Fields written = Written();
    for (const auto& [field, value] : c.expected) EXPECT_EQ(value, written[field]) << field;
    EXPECT_EQ("true", written["N_OBD_VIZSGALT"]);
    EXPECT_EQ("T", written["N_OBD_VIZSGALAT_TERJEDELME"]);
    EXPECT_EQ("1", written["N_OBD_VIZSGALHATO"]);
  }
}

// ---- B1 ----

TEST_F(Sections, B1ReadsItsFirstRunAloneAndItsColumns) {
  ImportB1Section(List(Document("b1"), "b1"), map, Allowing({"B1"}));
  Fields written = Written();
  EXPECT_FALSE(WroteAny("G_")) << "the second run is never read";
  EXPECT_EQ("11", written["N_MOTORHOMERSEKLET"]);
  EXPECT_EQ("44", written["N_N_MAX_MERESI_IDO"]);
  EXPECT_EQ(modeltest::Id(1), written["N_N_MAX_MERESI_IDO_ERT"]);
  const struct {
    const char* field;
    const char* value;
  } columns[] = {{"N_ALAPJARAT_N", "100"},      {"N_ALAPJARAT_N1", "101"},
                 {"N_ALAPJARAT_N2", "102"},     {"N_ALAPJARAT_0", "103"},
                 {"N_LESZABALYOZAS_N", "200"},  {"N_FENYELNYELES_N2", "302"},
                 {"N_GYORSITASI_IDO_0", "403"}, {"N_ALAPJARAT_EID", "00000000000000000000003"}};
  for (const auto& c : columns) EXPECT_EQ(c.value, written[c.field]) << c.field;

  // A failure in row R6 leaves R1 to R5 written and nothing after.
  std::string text = Document("b1");
  const size_t from = text.find("      <olajhomerseklet_ref");
  text.erase(from, text.find("\n", from) + 1 - from);
  map.Clear();
  Register(map);
  EXPECT_EQ(0u, Raised([&] {
                  ImportB1Section(List(text, "b1"), map, Allowing({"B1"}));
                }).find("Hiányzik az olajhőmérséklet referencia adat!"));
  written = Written();
  for (const char* f : {"F_FORDULATONTARTAS", "GY_MERESI_MODUSZ", "F_SZONDA_MERET", "F_GYORSITASOK_SZAMA_MIN",
                        "GY_KONDICIONALASI_FORDULATSZAM_MIN"})
    EXPECT_EQ(1u, written.count(f)) << f;
  EXPECT_EQ(0u, written.count("F_ALAPJARAT_MIN"));
  EXPECT_EQ(0u, written.count("GY_ALAPJARAT_MIN"));
}

}  // namespace section_test

namespace section_test {

// ---- schema parts ----

// The kind element of a test document as a document of its own, validated by its part.
std::string KindRoot(const std::string& document, const char* kind) {
  const size_t from = document.find(std::string("<") + kind);
  const std::string close = std::string("</") + kind + ">";
  return "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n" +
         document.substr(from, document.find(close) + close.size() - from);
}

TEST_F(Sections, TheSchemaPartsValidateEveryKindAndLeaveCodeWordsToTheImports) {
  // The parts alone, each kind element a root of its own.
  PellixParser parts;
  parts.Configure(std::string(PELLIX_TEST_SCHEMA_DIR) + "/tanusitvany");
  PellixParser* parser = &parts;
  const std::vector<std::string> roots = parser->Roots();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    EXPECT_NE(roots.end(), std::find(roots.begin(), roots.end(), kind.name));
    const std::string complete = KindRoot(Document(kind.name), kind.name);
    PellixParseErrorHandler handler;
    EXPECT_NE(nullptr, parser->Parse("k.xml", complete.c_str(), complete.size(), handler));
    EXPECT_FALSE(handler.HasErrors()) << handler.GetText();

    std::string unknown = complete;
    unknown.insert(unknown.find("</" + std::string(kind.name) + "_szubjektiv>"), "<ismeretlen_elem/>");
    PellixParseErrorHandler refused;
    parser->Parse("k.xml", unknown.c_str(), unknown.size(), refused);
    EXPECT_TRUE(refused.HasErrors());
  }
  // A wrong code word passes the schema and fails in the import with its message.
  std::string wrong = Document("a1");
  wrong.replace(wrong.find("alapelogyujtas_fhp=\"ELOTT\""), 26, "alapelogyujtas_fhp=\"KORAN\"");
  const std::string root = KindRoot(wrong, "a1");
  PellixParseErrorHandler handler;
  parser->Parse("k.xml", root.c_str(), root.size(), handler);
  EXPECT_FALSE(handler.HasErrors()) << handler.GetText();
  EXPECT_EQ(0u, Raised([&] {
                  ImportA1Section(List(wrong, "a1"), map, Allowing({"A1"}));
                }).find("Hibás 'alapelogyujtas_fhp' érték!"));
}

}  // namespace section_test
