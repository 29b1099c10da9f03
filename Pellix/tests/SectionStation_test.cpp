// The section imports on a demo station: the kind check against its own kind conditions, through
// the map's certificate model; each kind's field set; each kind's document imported whole into a
// map of its loaded kind and read back from the certificate's stored form.
#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ModelBuilder.h"
#include "ParserSuite.h"
#include "ModelVariant.h"
#include "Pellix/A12Map.h"
#include "Pellix/A22Map.h"
#include "Pellix/A32Map.h"
#include "Pellix/A42Map.h"
#include "Pellix/B12Map.h"
#include "Pellix/PellixException.h"
#include "PellixStation.h"

namespace {

using namespace pellixtest;

// "" when the kind check passes, else its message.
std::string KindRefusal(QelMuszMap& map, const std::string& fuel, const std::string& klass, const char* name) {
  std::string error;
  EXPECT_TRUE(map.SetValue("HAJTOANYAG_ID", fuel, &error)) << error;
  EXPECT_TRUE(map.SetValue("KORNYEZETVEDELMI_OSZTALY_ID", klass, &error)) << error;
  const char* names[] = {name};
  try {
    section::CheckKind(map, section::ModelKinds(map), names, "elutasítva", "proba");
  } catch (const PellixException& e) {
    return std::string(e.what()).substr(0, std::string(e.what()).find('\n'));
  }
  return "";
}

TEST(SectionStation, TheDemoKindConditionsDecideTheKindCheck) {
  SetModelDeliverable(ModelDeliverable::XmlLibrary);
  const std::string petrol = modeltest::Id(1), diesel = modeltest::Id(2);
  const struct {
    const char* name;
    std::string fuel, klass;
    const char* kind;
    const char* refusal;
  } cases[] = {
      {"petrol, class 4, A1", petrol, modeltest::Id(4), "A1", ""},
      {"petrol, class 4, A4", petrol, modeltest::Id(4), "A4", ""},
      {"petrol, class 4, B1", petrol, modeltest::Id(4), "B1", "elutasítva"},
      {"petrol, class 2, A3", petrol, modeltest::Id(2), "A3", "elutasítva"},
      {"diesel, class 5, B1", diesel, modeltest::Id(5), "B1", ""},
      {"diesel, class 5, A1", diesel, modeltest::Id(5), "A1", "elutasítva"},
      {"no fuel", "", "", "A1", "elutasítva"},
  };
  PellixStation station;
  station.Seed({std::string(PELLIX_DEMO_SEED_DIR) + "/NOXKMUSZER.demo.seed"});
  QelMuszMap map;
  ASSERT_EQ(0, map.Init(station.Reader()));
  modeltest::ModelBuilder(map).DataField("HAJTOANYAG_ID").DataField("KORNYEZETVEDELMI_OSZTALY_ID");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.refusal, KindRefusal(map, c.fuel, c.klass, c.kind));
  }
}

// The demo station's rows with the kinds' field sets.
void SeedDemo(PellixStation& station) { station.Seed(DemoSeeds()); }

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fields of a golden list in its order; a value may run over several lines.
std::vector<std::string> GoldenFields(const std::string& golden) {
  std::vector<std::string> fields;
  const std::regex start("^([A-Z0-9_]+)=");
  std::istringstream lines(golden);
  for (std::string line; std::getline(lines, line);) {
    std::smatch field;
    if (std::regex_search(line, field, start)) fields.push_back(field[1]);
  }
  return fields;
}

TEST(SectionStation, EveryDemoKindHoldsEveryFieldItsImportWrites) {
  SetModelDeliverable(ModelDeliverable::XmlLibrary);
  PellixStation station(false);
  SeedDemo(station);
  const char* kinds[] = {"a1", "a2", "a3", "a4", "b1"};
  for (int kind = 1; kind <= 5; ++kind) {
    SCOPED_TRACE(kinds[kind - 1]);
    QelMuszMap map;
    ASSERT_EQ(0, map.Init(station.Reader()));
    std::string error;
    ASSERT_EQ(0, map.LoadCertificateKind(modeltest::Id(kind), &error)) << error;
    std::ifstream golden(std::string(PELLIX_TEST_DATA) + "/sections/" + kinds[kind - 1] + ".golden");
    int checked = 0;
    for (std::string line; std::getline(golden, line);) {
      std::smatch field;
      if (!std::regex_search(line, field, std::regex("^([A-Z0-9_]+)="))) continue;
      if (field[1] == "ADATBAZIS" || field[1] == "VERZIOSZAM") continue;  // virtual
      std::string value;
      EXPECT_TRUE(map.GetValue(field[1], &value)) << field[1];
      ++checked;
    }
    EXPECT_GT(checked, 50);
  }
}

using Import = void (*)(const xercesc::DOMNodeList*, QelMuszMap&);

class SectionStationImport : public ParserSuite {};

// What an instrument program sends for each kind, through its import into a map of the demo kind
// (the allowed kinds asked of the station) and back out of the certificate's stored form: every
// row of the kind's golden list with its hash mark, every evaluation with its dictionary text and
// every subjective result an item of the result dictionary.
TEST_F(SectionStationImport, EachKindImportsWholeIntoItsDemoKindAndReadsBack) {
  const struct {
    const char* kind;
    int kindId;
    Import import;
    int fuel, klass;
  } kinds[] = {{"a1", 1, ImportA1Section, 1, 4},
               {"a2", 2, ImportA2Section, 1, 4},
               {"a3", 3, ImportA3Section, 1, 4},
               {"a4", 4, ImportA4Section, 1, 4},
               {"b1", 5, ImportB1Section, 2, 5}};
  PellixStation station(false);
  SeedDemo(station);
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    QelMuszMap map;
    ASSERT_EQ(0, map.Init(station.Reader()));
    std::string error;
    ASSERT_EQ(0, map.LoadCertificateKind(modeltest::Id(k.kindId), &error)) << error;
    // What the certificate import has written before it calls the section import.
    modeltest::ModelBuilder(map)
        .DataField("HAJTOANYAG_ID")
        .DataField("KORNYEZETVEDELMI_OSZTALY_ID")
        .DataField("SZEMRE_EREDMENY_ID");
    ASSERT_TRUE(map.SetValue("HAJTOANYAG_ID", modeltest::Id(k.fuel), &error)) << error;
    ASSERT_TRUE(map.SetValue("KORNYEZETVEDELMI_OSZTALY_ID", modeltest::Id(k.klass), &error)) << error;
    ASSERT_TRUE(map.SetValue("SZEMRE_EREDMENY_ID", modeltest::Id(1), &error)) << error;

    const std::string text = ReadText(std::string(PELLIX_TEST_DATA) + "/sections/" + k.kind + ".xml");
    PellixParseErrorHandler handler;
    documents.push_back(parser->Parse("demo.xml", text.c_str(), text.size(), handler));
    ASSERT_FALSE(handler.HasErrors()) << handler.GetText();
    const std::u16string name(k.kind, k.kind + 2);
    try {
      k.import(documents.back()->getElementsByTagName(name.c_str()), map);
    } catch (const PellixException& e) {
      FAIL() << e.what();
    }

    QelMuszMap back;
    ASSERT_EQ(0, back.Init(station.Reader()));
    ASSERT_TRUE(back.LoadFromText(map.DumpMap()));
    const std::string golden = ReadText(std::string(PELLIX_TEST_DATA) + "/sections/" + k.kind + ".golden");
    std::string read;
    int tied = 0;
    for (const std::string& field : GoldenFields(golden)) {
      std::string value;
      EXPECT_TRUE(back.GetValue(field, &value)) << field;
      const std::string* mark = back.FindValue("ELLENORIZENDO", "HASHMARK", field);
      read += field + "=" + value + (mark != nullptr && *mark == "1" ? " #" : "") + "\n";
      // An evaluation the import does not pair with a text itself names its dictionary's text.
      const size_t stem = field.size() - 4;
      if (field.size() > 4 && field.compare(stem, 4, "_EID") == 0 &&
          golden.find("\n" + field.substr(0, stem) + "_ERT=") == std::string::npos) {
        std::string textField, shown;
        EXPECT_TRUE(back.GetDictionaryTextField(field, textField)) << field << " has no evaluation text";
        EXPECT_TRUE(back.GetValue(textField, &shown)) << textField;
        EXPECT_EQ(value == modeltest::Id(1) ? "Megfelelt" : "Nem felelt meg", shown) << textField;
        ++tied;
      }
      if (field.rfind("SZUB_", 0) == 0) {
        EXPECT_NE(nullptr, back.FindValue("SZUBJEKTIV", "SZOTARELEMEK", value)) << field << "=" << value;
      }
    }
    // The stored form keeps no empty line of a multi-line text, so a fault list of empty entries
    // reads back empty.
    EXPECT_EQ(std::regex_replace(golden, std::regex("=(\r\n)+\n"), "=\n"), read);
    EXPECT_GT(tied, 0);
  }
}

}  // namespace
