// Whole message fills through a real measurement map read back from its dump text on a fresh
// station with the kind fixture, whose allowed kinds decide the first allowed kind.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <utility>

#include "KindStation.h"
#include "ModelBuilder.h"
#include "QelMuszMap2Xml.h"
#include "QelTest.h"
#include "Win/DataFolder.h"
#include "XmlMessageRecord.h"

namespace xmlstation_test {

using kindtest::Add;
using kindtest::KindStation;
using modeltest::Id;

// Asks for every field and check and answers each with a value of its form, so a map can be
// built that holds every key the fill reads.
class RecordingSource : public MeasurementSource {
public:
  // The order of the tests matters: KORNYEZETVEDELMI_OSZTALY_ID also ends in _ID, so unless its
  // own test comes first it gets Id(1) instead of the class 4 that the slot expectations below are
  // built on.
  static std::string ValueFor(const std::string& name) {
    static const std::set<std::string> dates = {"DATUM",           "ELSO_FORG_HELYEZES", "MUSZER_HITELESITES_ERVENYES",
                                                "ERVENYESSEG_IDO", "FELULVIZSG_KEZDET",  "MERES_KEZDET",
                                                "FELULVIZSG_VEGE"};
    if (name == "KORNYEZETVEDELMI_OSZTALY_ID") return Id(4);
    // The length test protects the unsigned subtraction: for a name under three characters it
    // would wrap to a huge position and compare would throw std::out_of_range.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "_ID") == 0) return Id(1);
    if (dates.count(name)) return "2008.06.11. 13:35:05";
    if (name.find("HIBATAROLO_DB") != std::string::npos) return "2";
    if (name.find("HIBATAROLO_HIBAK") != std::string::npos) return "P0101\ta\xFFP0202\tb";
    if (name.find("MEGJEGYZES") != std::string::npos) return name + " szövege";
    return "1234567890123456789012345678901234567890";
  }
  bool GetValue(std::string name, std::string* out) override {
    fields.insert(name);
    *out = ValueFor(name);
    // A map turns the \xFF breaks of its dump text into line ends when it is read. This source
    // answers the fill directly, so it has to hand over the CRLF form itself.
    if (out->find('\xFF') != std::string::npos) *out = "P0101\ta\r\nP0202\tb\r\n";
    return true;
  }
  bool GetSubjResultCode(std::string field, std::string& code) override {
    checks.insert(field);
    code = Id(1);
    return true;
  }
  std::string GetTanusitvanyTipus() override { return type; }
  int GetAllowedCertificateKinds(std::string, std::string, std::string, AllowedKinds& kinds) override {
    // A single row whatever the arguments are, so the fixture alone decides the first allowed kind
    // through the allowed member.
    kinds = {{"0", {{"TAF_ID", allowed}}}};
    return 0;
  }
  std::set<std::string> fields, checks;
  std::string type, allowed;
};

// The dump text of a map of the kind holding the fields and checks, each check failed or passed.
std::string DumpOf(const std::string& kind, const std::set<std::string>& fields, const std::set<std::string>& checks,
                   const std::string& failed) {
  ModelMap m;
  modeltest::ModelBuilder b(m);
  if (!kind.empty()) b.Kind(kind);
  for (const std::string& f : fields) {
    const std::string value = RecordingSource::ValueFor(f);
    // Remarks and values with \xFF line breaks are stored with 8, other fields with 1, the same
    // split the hand-built map further down uses.
    b.DataField(f, value.find('\xFF') != std::string::npos || f.find("MEGJEGYZES") != std::string::npos ? 8 : 1, value);
  }
  int n = 100;
  for (const std::string& c : checks) {
    b.Subjective(Id(n), c);
    // The result is stored under the same Id(n) as the check's name, which ties the two together.
    // An empty failed equals no check name, so each check then gets Id(1).
    m.CreateValue("SZUBJEKTIV", "ERTEKEK", Id(n)) = c == failed ? Id(3) : Id(1);
    ++n;
  }
  return QelTanusBase::DumpMap(m);
}

class XmlFillStation : public ::testing::Test {
protected:
  XmlFillStation() {
    env.Set("STAVELO_DATA", dir.Dir().c_str());
    win::ResetDataFolder();
    // Every key the fill reads for any kind and variant.
    for (int kind = 1; kind <= 5; ++kind)
      for (int variant = 0; variant < 3; ++variant) {
        recorder.type = Id(kind);
        // Each type is paired with the next kind, and 5 wraps to 1, so two different sections run
        // in one fill. The sets collect names without duplicates over the 15 fills.
        recorder.allowed = Id(kind == 5 ? 1 : kind + 1);
        sender.FillRecord(recorder, variant);
      }
  }
  // The body runs before the members are destroyed, so env and dir still exist during this reset.
  ~XmlFillStation() override { win::ResetDataFolder(); }

  // A map bound to the station, read back from the text.
  void Load(QelMuszMap& map, const std::string& text) {
    // A failing ASSERT leaves only this helper; the calling test goes on with a map that is not
    // loaded.
    ASSERT_EQ(0, map.Init(station.connection));
    ASSERT_TRUE(map.LoadFromText(static_cast<ModelMap&>(map), text));
  }
  void ExpectSlots(std::initializer_list<std::pair<int, const char*>> expected) const {
    for (const auto& [slot, value] : expected) EXPECT_STREQ(value, sender.Slot(slot)) << "slot " << slot;
  }
  bool Empty(int first, int last) const {
    for (int i = first; i <= last; ++i)
      if (sender.Slot(i)[0] != 0) return false;
    return true;
  }

  // Members are destroyed in reverse order, so env goes before the folder it points to, and sender
  // and recorder go first.
  qeltest::TempDir dir{"xmlstation"};
  qeltest::EnvGuard env;
  KindStation station;
  QelMuszMap2Xml sender;
  RecordingSource recorder;
};

TEST_F(XmlFillStation, EveryKeyHeldLeavesTheNeverWrittenSlotsEmpty) {
  // Guards the recording itself: with too few names, the empty slots expected below would prove
  // nothing. The 20 checks match the rows of kChecks in the kind section tests.
  ASSERT_GT(recorder.fields.size(), 150u);
  ASSERT_EQ(20u, recorder.checks.size());
  const int never[] = {31,  53,  54,  55,  68,  77,  88,  89,  100, 102, 103, 116, 152,
                       154, 155, 201, 203, 205, 206, 207, 229, 296, 297, 312, 350, 351};
  for (int kind = 1; kind <= 5; ++kind) {
    QelMuszMap map;
    Load(map, DumpOf(Id(kind), recorder.fields, recorder.checks, "SZUB_OLAJSZIVARGAS"));
    for (int variant = 0; variant < 3; ++variant) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " variant " + std::to_string(variant));
      sender.FillRecord(map, variant);
      for (int slot : never) EXPECT_STREQ("", sender.Slot(slot)) << slot;
      // Petrol in class 4 first allows kind 2, so its section runs beside the type's own.
      EXPECT_STREQ(kind == 1 ? "1" : "2", sender.Slot(45));
      // Inclusive slot ranges indexed by kind, with a blank entry 0. Type 4, for example, must
      // fill blocks 4 and 2 and leave 1, 3 and 5 empty; type 2 fills only its own.
      const int blocks[6][2] = {{}, {53, 101}, {102, 153}, {154, 204}, {205, 295}, {296, 349}};
      for (int k = 1; k <= 5; ++k) EXPECT_EQ(k != kind && k != 2, Empty(blocks[k][0], blocks[k][1])) << k;
      // The oil-leakage check failed: the second summary of A2 (132, 138, 139).
      ExpectSlots({{41, "080611"}, {42, "133505"}, {52, "B"}, {132, "0"}, {138, "1"}, {139, "0"}});
      // The blank line comes from two line ends: the first text already ends in CRLF after being
      // read from the dump, and joining the second text adds another.
      const std::string remarks = variant == 0   ? "MEGJEGYZES szövege\r\n"
                                  : variant == 1 ? "MEGJEGYZES szövege\r\n\r\nN_MEGJEGYZES_MUSZERES szövege\r\n"
                                                 : "MEGJEGYZES szövege\r\n\r\nG_MEGJEGYZES_MUSZERES szövege\r\n";
      EXPECT_EQ(remarks, sender.Slot(153));
      if (kind == 4) {
        EXPECT_EQ(remarks, sender.Slot(260));
        // Variant 0 sends no fault list. The other two send the count and both codes without their
        // leading letter, and the slot after the last code stays empty.
        ExpectSlots({{283, variant == 0 ? "" : "2"},
                     {284, variant == 0 ? "" : "0101"},
                     {285, variant == 0 ? "" : "0202"},
                     {286, ""}});
      }
    }
  }
}

TEST_F(XmlFillStation, KindTwoThenKindOneLeavesTheKindTwoBlockEmpty) {
  QelMuszMap a2;
  Load(a2, DumpOf(Id(2), recorder.fields, recorder.checks, ""));
  sender.FillRecord(a2, 1);
  // Without this the final check could pass on a block that had never been filled. The same sender
  // is used for both fills, so the second one must clear what the first wrote.
  ASSERT_FALSE(Empty(102, 153));
  std::set<std::string> fields = recorder.fields;
  fields.erase("KORNYEZETVEDELMI_OSZTALY_ID");  // no allowed kind
  QelMuszMap a1;
  Load(a1, DumpOf(Id(1), fields, recorder.checks, ""));
  sender.FillRecord(a1, 1);
  EXPECT_STREQ("1", sender.Slot(45));
  EXPECT_FALSE(Empty(53, 101));
  EXPECT_TRUE(Empty(102, 153));
}

TEST_F(XmlFillStation, FirstAllowedKindOfAnotherTypeChoosesItsSection) {
  QelMuszMap probe;
  ASSERT_EQ(0, probe.Init(station.connection));
  // The probe map only gives access to the station's tables. The rows make fuel Id(2) with class
  // Id(4) allow kind 3, and must be there before the fill looks up the allowed kinds.
  Add(probe.dbMuszer, "TAN_FAJTA", {{"TAF_ID", Id(3)}, {"TAF_FAJTA", "N"}, {"TAF_NEV", "PRG03"}});
  Add(probe.dbMuszer, "TAN_FAJTA_FELTETEL", {{"HA_ID", Id(2)}, {"KVO_ID", Id(4)}, {"TAF_ID", Id(3)}});
  ModelMap m;
  // Type 12 has no section of its own, so anything in block 3 comes from the allowed kind. The two
  // instrument remarks are held although empty, because a missing one can keep the remarks from
  // being built.
  modeltest::ModelBuilder(m)
      .Kind(Id(12))
      .DataField("HAJTOANYAG_ID", 1, Id(2))
      .DataField("KORNYEZETVEDELMI_OSZTALY_ID", 1, Id(4))
      .DataField("GY_ALAPJARATI_CO_MIN", 1, "0,3")
      .DataField("GY_ALAPJARATI_CO_MAX", 1, "0,5")
      .DataField("MEGJEGYZES", 8, "Első sor\xFFMásodik")
      .DataField("N_MEGJEGYZES_MUSZERES", 8, "")
      .DataField("G_MEGJEGYZES_MUSZERES", 8, "");
  QelMuszMap map;
  Load(map, QelTanusBase::DumpMap(m));
  sender.FillRecord(map, 0);
  // Decimal commas become points, and 164 is the mean (0.3 + 0.5) / 2 = 0.4. Slot 204 shows each
  // \xFF break, and the end of the text, coming back as CRLF.
  ExpectSlots({{45, "3"},
               {50, "0"},
               {5, "2"},
               {52, "D"},
               {162, "0.3"},
               {163, "0.5"},
               {164, "0.4"},
               {204, "Első sor\r\nMásodik\r\n"}});
  EXPECT_TRUE(Empty(53, 153));
  EXPECT_TRUE(Empty(205, 351));
}

}  // namespace xmlstation_test
