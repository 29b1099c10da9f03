// The remark lines a closed or broken-off test puts in front of MEGJEGYZES, on maps built in
// memory: which filled regulation limits are named and in what order, the idle CO lines, and the
// temperature, ignition, special rpm and OBD lines in both deliverables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EvalModel.h"
#include "ModelBuilder.h"
#include "QelMuszMap.h"

namespace remarks_test {

using modeltest::Id;
using modeltest::ModelBuilder;

// The remark as the model holds it (0xFF after each line), or "<nincs>".
std::string Raw(QelMuszMap& m) {
  // Reads the stored text without decoding line ends. This tells an untouched "régi" from a
  // rewritten remark, which the decoded reading would show as "régi" with a line end.
  const std::string* v = m.FindValue("ADATOK", "ERTEKEK", "MEGJEGYZES");
  return v ? *v : "<nincs>";
}

std::string Remark(QelMuszMap& m) { return evaltest::Value(m, "MEGJEGYZES"); }

// A certificate with its multi-line remark holding `previous` as typed (no line ends coded).
void WithRemark(QelMuszMap& m, const std::string& previous) {
  // The builder is a temporary; what it adds stays in the map, so a test can go on with another
  // builder on the same map.
  ModelBuilder(m).Kind(Id(1)).DataField("MEGJEGYZES", 8, previous);
}

struct LimitField {
  std::string field;
  // Types 0 and 1 count as regulation limits; the cases show 2 and 4 being passed over even when
  // filled.
  int type;
  std::string typeCaption;  // the caption of the measurement type holding it; empty: a data field
  std::string value;
};

TEST(RegulationLimits, NameEachFilledLimitsTypeOnceInByteOrder) {
  struct Case {
    const char* name;
    std::vector<LimitField> fields;
    std::string remark;  // as read back; "" for untouched
  };
  // A value counts as filled when it holds more than a lone comma: "," is skipped while ",5" names
  // its type. The line goes in front of the old remark, which stays.
  const std::vector<Case> cases = {
      {"types 0 and 1 only",
       {{"A_MIN", 0, "Bé mérés", "5"},
        {"B_MAX", 1, "Cé mérés", "7"},
        {"C_GYARI", 2, "Dé mérés", "5"},
        {"D_MERT", 4, "Eé mérés", "5"}},
       "Rendeleti határértékek: Bé mérés, Cé mérés.\r\nrégi\r\n"},
      {"empty and comma values are not filled",
       {{"A_MIN", 0, "Bé mérés", ""}, {"B_MAX", 1, "Cé mérés", ","}, {"C_MIN", 1, "Dé mérés", ",5"}},
       "Rendeleti határértékek: Dé mérés.\r\nrégi\r\n"},
      {"two fields of one type name it once",
       {{"A_MIN", 0, "Alfa", "1"}, {"A_MAX", 1, "Alfa", "2"}},
       "Rendeleti határértékek: Alfa.\r\nrégi\r\n"},
      {"captions in byte order, not field order",
       {{"A_FIRST", 1, "Zéta", "1"}, {"B_SECOND", 1, "Alfa", "1"}, {"C_THIRD", 1, "Ábel", "1"}},
       // Á is 0xC1 in the station's code page, after every ASCII letter.
       "Rendeleti határértékek: Alfa, Zéta, Ábel.\r\nrégi\r\n"},
      {"a data field is no limit", {{"ADAT", 1, "", "5"}}, ""},
      {"nothing filled leaves the remark alone", {{"A_MIN", 0, "Alfa", ""}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    WithRemark(m, "régi");
    ModelBuilder b(m);
    int n = 0;
    for (const LimitField& f : c.fields) {
      // Without a caption the field goes among the certificate's data and not into a measurement
      // type, where its type 1 must not make it a limit.
      if (f.typeCaption.empty()) {
        b.DataField(f.field, f.type, f.value);
        continue;
      }
      // Each limit gets a measurement type of its own, "1_1", "2_1" and so on. The two "Alfa"
      // fields thus sit in different categories, and naming them once rests on the equal caption.
      const std::string key = std::to_string(++n) + "_1";
      b.MeasureType(key, n, 1).Cell(key, "c" + f.field, 1, 1, n, f.field, f.type);
      m.CreateValue(key, "CAPTION", "ERTEK") = f.typeCaption;
      m.CreateValue(key, "CELLAMEZOK_ADATAI", f.field) = f.value;
    }
    m.AddRegulationLimits(m);
    // An empty expectation means not written at all, so the stored text is compared, without any
    // line end added.
    if (c.remark.empty())
      EXPECT_EQ("régi", Raw(m));
    else
      EXPECT_EQ(c.remark, Remark(m));
  }
}

TEST(RegulationLimits, AMapWithoutARemarkFieldIsLeftAlone) {
  QelMuszMap m;
  ModelBuilder b(m);
  b.Kind(Id(1)).MeasureType("1_1", 1, 1).Cell("1_1", "c", 1, 1, 1, "A_MIN", 0);
  m.CreateValue("1_1", "CELLAMEZOK_ADATAI", "A_MIN") = "5";
  m.AddRegulationLimits(m);
  // The filled limit would produce a line, but the call does not create the missing remark field
  // to hold it.
  EXPECT_EQ("<nincs>", Raw(m));
}

TEST(LimitRemarks, IdleCoLinesGoInFrontInTheirOrder) {
  const char kIdle[] = "A mért Alapjárati CO érték alacsonyabb a határérték minimumánál.\r\n";
  const char kRaised[] = "A mért Emelt üresjárati CO érték alacsonyabb a határérték minimumánál.\r\n";
  struct Case {
    const char* name;
    std::string idle, raised;
    std::string remark;  // "" for not written
  };
  // Both minimums are 0,5, so 0,1 and 0,2 are too low while 0,7 and 0,9 pass. With both low the
  // plain idle line stands before the raised idle one, whichever fields are filled first.
  const std::vector<Case> cases = {
      {"both low", "0,1", "0,2", std::string(kIdle) + kRaised + "régi\r\n"},
      {"only the raised idle low", "0,7", "0,2", std::string(kRaised) + "régi\r\n"},
      {"only the idle low", "0,1", "0,9", std::string(kIdle) + "régi\r\n"},
      {"neither low", "0,7", "0,9", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QelMuszMap m;
    evaltest::MeasuredColumns(m, {"N_ALAPJARATI_CO", "N_EMELT_URESJARATI_CO"}, {});
    WithRemark(m, "régi");
    // Numbers are held as text with a decimal comma, in the limits as well as in the measured
    // cells.
    evaltest::SetData(
        m, {{"BELSO_MERESAZON", "7"}, {"GY_ALAPJARATI_CO_MIN", "0,5"}, {"GY_EMELT_URESJARATI_CO_MIN", "0,5"}});
    evaltest::SetCell(m, "N_ALAPJARATI_CO", c.idle);
    evaltest::SetCell(m, "N_EMELT_URESJARATI_CO", c.raised);
    m.AddLimitRemarks(m);
    if (c.remark.empty())
      EXPECT_EQ("régi", Raw(m));
    else
      EXPECT_EQ(c.remark, Remark(m));
  }
}

TEST(TemperatureRemarks, LinesStandInTheirOrderAndOnlyForTheirTriggers) {
  const std::string obd = "OBD kommunikációs hiba miatt újramérve A3 tanúsítvány szerint.\r\n";
  struct Case {
    const char* name;
    ModelDeliverable deliverable;
    std::string previous, temperature, ignition, rpm;
    bool obdFlag;
    std::string remark;
  };
  // From the top the lines read OBD, special handling, ignition, temperature, old remark. Handling
  // 2 and 3 give a reason line; 1, 4 and an empty identifier give none. The ignition text stands
  // bare for the instrument library, but gets a lead-in and a full stop for the XML library.
  const std::vector<Case> cases = {
      {"every line", ModelDeliverable::InstrumentLibrary, "régi", "90", "5 fok", Id(2), true,
       obd +
           "Kivételkezelés oka: nyomatékváltóval szerelt jármű.\r\n5 fok\r\nAlternatív motorhőmérséklet: 90\r\nrégi\r\n"},
      {"built before 1980", ModelDeliverable::Station, "", "", "", Id(3), false,
       "Kivételkezelés oka: 1980. előtt gyártott jármű.\r\n"},
      {"normal handling adds nothing", ModelDeliverable::Station, "régi", "", "", Id(1), false, "régi\r\n"},
      {"no handling adds nothing", ModelDeliverable::Station, "régi", "", "", "", false, "régi\r\n"},
      {"an unknown handling adds nothing", ModelDeliverable::Station, "régi", "", "", Id(4), false, "régi\r\n"},
      {"an empty remark: OBD line, then the temperature", ModelDeliverable::Station, "", "85", "", "", true,
       obd + "Alternatív motorhőmérséklet: 85\r\n"},
      {"the XML library's ignition line", ModelDeliverable::XmlLibrary, "", "", "5 fok", "", false,
       "Alapelőgyújtás helye: 5 fok.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A named object, so that it lives until the end of this pass and covers the call below.
    evaltest::Deliverable deliverable(c.deliverable);
    QelMuszMap m;
    WithRemark(m, c.previous);
    // The three fields are added for all cases, empty where the case has no value, so these cases
    // test empty fields and not absent ones.
    ModelBuilder(m)
        .DataField("MOTORHOMERSEKLET_ALTERNATIV", 1, c.temperature)
        .DataField("ALAPELOGYUJTAS_FHP", 1, c.ignition)
        .DataField("SPEC_FORDULATSZAM_KEZELES_ID", 1, c.rpm);
    std::string err = "elozo";
    // A case without any trigger still answers 0: having nothing to add is not an error.
    EXPECT_EQ(0, m.AddTemperatureRemarks(m, c.obdFlag, &err));
    EXPECT_EQ(c.remark, Remark(m));
  }
}

TEST(TemperatureRemarks, AFailedIgnitionWriteKeepsTheLineBefore) {
  // The lines are written one at a time, each in front of the last, starting with the temperature.
  // The dictionary knows that text alone, so the ignition line put before it makes an unknown
  // item.
  QelMuszMap m;
  WithRemark(m, "");
  // The remark is a dictionary item field here: only the first line is a known item.
  ModelBuilder(m)
      .DataField("MOTORHOMERSEKLET_ALTERNATIV", 1, "90")
      .DataField("ALAPELOGYUJTAS_FHP", 1, "5 fok")
      .DataField("MEGJEGYZES_SZOVEG", 1, "")
      .Dictionary("MEGJEGYZES_SZOVEG", "MEGJEGYZES")
      .Code("Alternatív motorhőmérséklet: 90\r\n", "ismert");
  std::string err;
  // The error ends the call: the OBD line is not added although its flag is true, and the
  // temperature line already written is not taken back. A caller that needs all or nothing has to
  // restore the remark itself.
  EXPECT_EQ(10002, m.AddTemperatureRemarks(m, true, &err));
  EXPECT_EQ("Nem létező szótárazonosító", err);
  EXPECT_EQ("Alternatív motorhőmérséklet: 90\r\n", Remark(m));
}

TEST(TemperatureRemarks, WithoutARemarkFieldNothingIsWrittenAndNothingFails) {
  QelMuszMap m;
  ModelBuilder(m).Kind(Id(1)).DataField("MOTORHOMERSEKLET_ALTERNATIV", 1, "90");
  std::string err;
  // The temperature and the OBD flag would both give a line. With no field to take them the call
  // still succeeds, so its 0 does not prove that a remark was written.
  EXPECT_EQ(0, m.AddTemperatureRemarks(m, true, &err));
  EXPECT_EQ("<nincs>", Raw(m));
}

}  // namespace remarks_test
