// The five kind sections of the message fill, each as a table of small maps and the slot texts
// they give: limit picks, means, variants, summary groups, remarks; the A4 code tables, probe
// tests and fault list; the B1 acceleration grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "XmlFillSource.h"

namespace xmlkind_test {

using xmltest::Code;
using xmltest::FillTest;
using xmltest::MemorySource;
using Values = std::map<std::string, std::string>;
using Slots = std::map<int, std::string>;

// The slots one kind section owns, first and last included. The remarks slot lies inside the
// range, and for kind 4 in the middle of it rather than at the end.
struct Block {
  int first, last, remarks;
  Slots always;  // what the section writes with nothing in the map (remarks apart)
};
// Indexed by kind, so entry 0 is blank. The \"0\" defaults are means whose limits are both
// missing; the \"1\" defaults are summaries that no failed check has cleared and, in kind 4, code
// table results for missing ids. A section that runs writes these even from an empty source, so a
// block is wholly empty only when its section did not run.
const Block kBlocks[6] = {
    {},
    {53, 101, 101, {{62, "0"}, {67, "0"}, {70, "0"}, {75, "0"}, {90, "1"}, {91, "1"}}},
    {102, 153, 153, {{110, "0"}, {115, "0"}, {118, "0"}, {123, "0"}, {138, "1"}, {139, "1"}}},
    {154, 204, 204, {{164, "0"}, {169, "0"}, {189, "1"}, {190, "1"}}},
    {205, 295, 260, {{246, "1"}, {247, "1"}, {248, "1"}, {250, "1"}, {294, "1"}, {295, "1"}}},
    {296, 349, 349, {{325, "1"}, {326, "1"}}},
};
// Indexed by variant: 0 sends the common remarks alone, 1 appends the N_ text and 2 the G_ text
// after a line end.
const char* const kRemarks[3] = {"M", "M\r\nN", "M\r\nG"};

struct Case {
  const char* name;
  int variant;
  Values values;
  Slots expected;  // over the section's defaults; "" for a slot that must stay empty
  // The default initializer lets a table row leave out the checks altogether.
  Values subjective = {};
};

class XmlKindTest : public FillTest {
protected:
  // Fills a map of the kind with the remarks fields and the case's values, and compares the
  // whole block.
  void Check(int kind, const std::vector<Case>& cases) {
    // The source is new for each case but the sender is shared, so a value left over from the
    // previous case would show up as an unexpected slot in the next one.
    const Block& block = kBlocks[kind];
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      MemorySource source;
      source.type = Code(kind);
      source.Remarks();
      // Applied after Remarks(), so a case can override a remarks field by naming it among its
      // values.
      for (const auto& [k, v] : c.values) source.values[k] = v;
      source.subjective = c.subjective;
      sender.FillRecord(source, c.variant);
      // Expectations are layered: the section's defaults, then the remarks of the variant, then
      // the case's own slots, where an empty text removes a default. A row therefore lists only
      // what differs from an empty map.
      Slots expected = block.always;
      expected[block.remarks] = kRemarks[c.variant];
      for (const auto& [slot, text] : c.expected) {
        if (text.empty())
          expected.erase(slot);
        else
          expected[slot] = text;
      }
      // Comparing the whole block also catches slots that were written but that no row mentions,
      // which separate checks of single slots would miss.
      EXPECT_EQ(expected, Written(block.first, block.last));
      EXPECT_TRUE(TailsClean());
    }
  }
};

// GY_ limits come before F_ ones, and a GY_ key that is held but empty still hides the F_ value
// and counts as 0: minimum \"\" and maximum 1 leave slot 65 empty and give the mean 0.5. Idle HC
// differs, since its mean takes only the GY_ minimum: with F_ limits 100 and 300 the result is (0
// + 300) / 2 = 150.
TEST_F(XmlKindTest, A1Section) {
  // Dwell limits are cut to whole numbers before the mean is taken, so 45,5 and 54,5 give 45, 54
  // and 99 / 2 = 49. CO keeps its fraction, but the text is cut, not rounded: (1.25 + 1.5) / 2 =
  // 1.375 is sent as 1.37. Values too long for their slot lose their end, as 100 becomes 10 in
  // slot 92. Only the exact text 1 gives measuring mode 1; 01 gives 0 and an empty text gives
  // nothing.
  Check(1, {
               {"nothing but remarks", 1, {}, {}},
               {"factory minimum, regulation maximum",
                1,
                {{"GY_ZARASSZOG_MIN", "40"}, {"F_ZARASSZOG_MAX", "50"}},
                {{60, "40"}, {61, "50"}, {62, "45"}}},
               {"dwell limits read as whole numbers",
                1,
                {{"GY_ZARASSZOG_MIN", "40,5"}, {"GY_ZARASSZOG_MAX", "45"}},
                {{60, "40"}, {61, "45"}, {62, "42"}}},
               {"whole-number dwell mean of 45,5 and 54,5",
                0,
                {{"GY_ZARASSZOG_MIN", "45,5"}, {"GY_ZARASSZOG_MAX", "54,5"}},
                {{60, "45"}, {61, "54"}, {62, "49"}}},
               {"CO means keep the fraction",
                2,
                {{"GY_ALAPJARATI_CO_MIN", "0,5"},
                 {"GY_ALAPJARATI_CO_MAX", "1,5"},
                 {"F_EMELT_URESJARATI_CO_MIN", "1.25"},
                 {"F_EMELT_URESJARATI_CO_MAX", "1.5"}},
                {{65, "0.5"}, {66, "1.5"}, {67, "1"}, {73, "1.25"}, {74, "1.5"}, {75, "1.37"}}},
               {"factory limit held empty hides the regulation one",
                1,
                {{"GY_ALAPJARATI_CO_MIN", ""}, {"F_ALAPJARATI_CO_MIN", "0.5"}, {"F_ALAPJARATI_CO_MAX", "1"}},
                {{66, "1"}, {67, "0.5"}}},
               {"idle HC: factory minimum and the written maximum",
                1,
                {{"GY_ALAPJARATI_CH_MIN", "100"}, {"GY_ALAPJARATI_CH_MAX", "301"}, {"F_ALAPJARATI_CH_MIN", "999"}},
                {{69, "301"}, {70, "200"}}},
               {"idle HC without a factory minimum",
                1,
                {{"F_ALAPJARATI_CH_MAX", "300"}, {"F_ALAPJARATI_CH_MIN", "100"}},
                {{69, "300"}, {70, "150"}}},
               {"other limits",
                1,
                {{"GY_MOTORHOMERSEKLET", "80"},
                 {"GY_ALAPELOGYUJTAS_MIN", "10,5"},
                 {"F_ALAPELOGYUJTAS_MAX", "12"},
                 {"GY_ALAPJARATI_FORDULATSZAM_MIN", "1234."},
                 {"F_ALAPJARATI_FORDULATSZAM_MAX", "900"},
                 {"GY_EMELT_URESJARATI_FORDULATSZAM_MIN", "2500"},
                 {"GY_EMELT_URESJARATI_FORDULATSZAM_MAX", "3000"},
                 {"ADATBAZIS", "ADAT,BAZIS-1234"}},
                {{56, "80"},
                 {57, "10.5"},
                 {58, "12"},
                 {63, "123"},
                 {64, "900"},
                 {71, "2500"},
                 {72, "3000"},
                 {76, "ADAT,BAZIS-1"}}},
               {"measuring mode 1", 1, {{"ALAPELOGYUJTAS_MERESI_MOD_KOD", "1"}}, {{59, "1"}}},
               {"measuring mode 01", 1, {{"ALAPELOGYUJTAS_MERESI_MOD_KOD", "01"}}, {{59, "0"}}},
               {"measuring mode empty", 1, {{"ALAPELOGYUJTAS_MERESI_MOD_KOD", ""}}, {}},
               {"normal values",
                1,
                {{"N_ALAPJARATI_CO", "0,25"}, {"G_ALAPJARATI_CO", "0,30"}, {"N_MOTORHOMERSEKLET", "100"}},
                {{96, "0.25"}, {92, "10"}}},
               {"gas values",
                2,
                {{"N_ALAPJARATI_CO", "0,25"}, {"G_ALAPJARATI_CO", "0,30"}, {"N_MOTORHOMERSEKLET", "100"}},
                {{96, "0.30"}}},
               {"subjective message sends no value", 0, {{"N_ALAPJARATI_CO", "0,25"}, {"G_ALAPJARATI_CO", "0,30"}}, {}},
               {"every measured value",
                1,
                {{"N_MOTORHOMERSEKLET", "9"},
                 {"N_ALAPELOGYUJTAS", "5"},
                 {"N_ZARASSZOG", "4"},
                 {"N_ALAPJARATI_FORDULATSZAM", "800"},
                 {"N_ALAPJARATI_CO", "1"},
                 {"N_ALAPJARATI_CH", "2"},
                 {"N_EMELT_URESJARATI_FORDULATSZAM", "2600"},
                 {"N_EMELT_URESJARATI_CO", "3"}},
                {{92, "9"}, {93, "5"}, {94, "4"}, {95, "800"}, {96, "1"}, {97, "2"}, {98, "2600"}, {99, "3"}}},
           });
}

// The dwell mean is worked out differently from A1: here the fractions count until the end, so
// 45,5 and 54,5 still show as 45 and 54 but their mean is 100 / 2 = 50, not 49. A missing lower
// limit counts as 0, so a lone maximum of 60 gives 30. The idle HC minimum has no slot of its own
// and shows only in the mean, (0.5 + 9.5) / 2 = 5. A value held only under N_ is not used as a
// substitute in the gas message.
TEST_F(XmlKindTest, A2Section) {
  // clang-format off
  Check(2, {
      {"truncated dwell mean of 45,5 and 54,5", 1, {{"GY_ZARASSZOG_MIN", "45,5"}, {"GY_ZARASSZOG_MAX", "54,5"}},
       {{108, "45"}, {109, "54"}, {110, "50"}}},
      {"only an upper dwell limit", 1, {{"F_ZARASSZOG_MAX", "60"}}, {{109, "60"}, {110, "30"}}},
      {"idle CO with commas", 1, {{"GY_ALAPJARATI_CO_MIN", "0,3"}, {"GY_ALAPJARATI_CO_MAX", "0,5"}},
       {{113, "0.3"}, {114, "0.5"}, {115, "0.4"}}},
      {"factory limit held empty counts 0", 1,
       {{"GY_EMELT_URESJARATI_CO_MIN", ""}, {"F_EMELT_URESJARATI_CO_MIN", "1"}, {"GY_EMELT_URESJARATI_CO_MAX", "1"}},
       {{122, "1"}, {123, "0.5"}}},
      {"idle HC mean", 2, {{"GY_ALAPJARATI_CH_MIN", "0,5"}, {"GY_ALAPJARATI_CH_MAX", "9,5"}},
       {{117, "9.5"}, {118, "5"}}},
      {"lambda, database, mode", 1,
       {{"F_LAMBDA_LEGVISZONY_MIN", "0,97"}, {"ADATBAZIS", "ADAT,BAZIS-1234"}, {"ALAPELOGYUJTAS_MERESI_MOD_KOD", "2"}},
       {{124, "0.97"}, {125, "ADAT,BAZIS-1"}, {107, "0"}}},
      {"gas value missing in the gas message", 2, {{"N_LAMBDA_LEGVISZONY", "1"}, {"G_ALAPJARATI_CO", "2"}},
       {{144, "2"}}},
      {"normal values", 1,
       {{"N_MOTORHOMERSEKLET", "90"}, {"N_ALAPELOGYUJTAS", "12,5"}, {"N_ZARASSZOG", "50"},
        {"N_ALAPJARATI_FORDULATSZAM", "800"}, {"N_ALAPJARATI_CO", "0.3"}, {"N_ALAPJARATI_CH", "100"},
        {"N_EMELT_URESJARATI_FORDULATSZAM", "2500"}, {"N_EMELT_URESJARATI_CO", "0.2"},
        {"N_EMELT_URESJARATI_CH", "50"}, {"N_EMELT_URESJARATI_CO2", "14,5"}, {"N_EMELT_URESJARATI_O2", "0,5"},
        {"N_LAMBDA_LEGVISZONY", "1,01"}},
       {{140, "90"}, {141, "12.5"}, {142, "50"}, {143, "800"}, {144, "0.3"}, {145, "100"}, {146, "2500"},
        {147, "0.2"}, {148, "50"}, {149, "14.5"}, {150, "0.5"}, {151, "1.01"}}},
  });
  // clang-format on
}

// clang-format off
TEST_F(XmlKindTest, A3Section) {
  // Both means keep their fraction: a lone CO maximum of 0.5 gives 0.25, and 0,1 with 0,2 gives
  // 0.15. Measured values are copied as text, so 1.00 stays 1.00 and is not shortened to 1. The
  // gas case also holds N_ALAPJARATI_LAMBDA as 9, which must not reach slot 202. Variant 0 holds
  // both prefixes and sends neither.
  Check(3, {
      {"limits and means", 1,
       {{"GY_MOTORHOMERSEKLET", "80"}, {"GY_ALAPELOGYUJTAS_MIN", "5"}, {"GY_ALAPELOGYUJTAS_MAX", "7"},
        {"GY_ALAPJARATI_FORDULATSZAM_MIN", "700"}, {"GY_ALAPJARATI_FORDULATSZAM_MAX", "900"},
        {"F_ALAPJARATI_CO_MAX", "0.5"}, {"GY_EMELT_URESJARATI_FORDULATSZAM_MIN", "2000"},
        {"GY_EMELT_URESJARATI_FORDULATSZAM_MAX", "3000"}, {"GY_EMELT_URESJARATI_CO_MIN", "0,1"},
        {"GY_EMELT_URESJARATI_CO_MAX", "0,2"}, {"GY_LAMBDA_LEGVISZONY_MIN", "0,97"},
        {"GY_LAMBDA_LEGVISZONY_MAX", "1,03"}, {"GY_KONDICIONALASI_FORDULATSZAM_MIN", "2500"},
        {"F_KONDICIONALASI_IDO_MIN", "30"}, {"ADATBAZIS", "ADAT,BAZIS-1234"}, {"ALAPELOGYUJTAS_MERESI_MOD_KOD", "1"}},
       {{156, "80"}, {157, "5"}, {158, "7"}, {159, "1"}, {160, "700"}, {161, "900"}, {163, "0.5"}, {164, "0.25"},
        {165, "2000"}, {166, "3000"}, {167, "0.1"}, {168, "0.2"}, {169, "0.15"}, {170, "0.97"}, {171, "1.03"},
        {172, "2500"}, {173, "30"}, {174, "ADAT,BAZIS-1"}}},
      {"gas values", 2,
       {{"G_MOTORHOMERSEKLET", "85"}, {"G_EMELT_URESJARATI_FORDULATSZAM", "2500"}, {"G_EMELT_URESJARATI_CO", "0.1"},
        {"G_EMELT_URESJARATI_CH", "20"}, {"G_EMELT_URESJARATI_CO2", "15"}, {"G_EMELT_URESJARATI_O2", "0.2"},
        {"G_LAMBDA_LEGVISZONY", "1.00"}, {"G_ALAPJARATI_FORDULATSZAM", "800"}, {"G_ALAPELOGYUJTAS", "6"},
        {"G_ALAPJARATI_CO", "0.3"}, {"G_ALAPJARATI_LAMBDA", "1.01"}, {"N_ALAPJARATI_LAMBDA", "9"}},
       {{191, "85"}, {192, "2500"}, {193, "0.1"}, {194, "20"}, {195, "15"}, {196, "0.2"}, {197, "1.00"},
        {198, "800"}, {199, "6"}, {200, "0.3"}, {202, "1.01"}}},
      {"subjective message sends no value", 0, {{"N_MOTORHOMERSEKLET", "85"}, {"G_MOTORHOMERSEKLET", "85"}}, {}},
  });
}
// clang-format on

TEST_F(XmlKindTest, B1Section) {
  // clang-format off
  Check(5, {
      {"limits", 1,
       {{"GY_MOTORHOMERSEKLET", "70"}, {"F_ALAPJARAT_MIN", "800"}, {"GY_ALAPJARAT_MAX", "1000"},
        {"GY_LESZABALYOZAS_MIN", "4000"}, {"GY_LESZABALYOZAS_MAX", "5000"}, {"GY_FORDULATONTARTAS", "2"},
        {"GY_MERESI_MODUSZ", "1"}, {"F_SZONDA_MERET", "2"}, {"GY_FENYELNYELES_MIN", "0"},
        {"GY_FENYELNYELES_MAX", "1,5"}, {"FUSTOLES_SZERINTI_BESOROLAS_KOD", "3"}, {"GY_N_MAX_MERESI_IDO_MIN", "2"},
        {"GY_GYORSITASOK_SZAMA_MIN", "4"}, {"F_KONDICIONALASI_FORDULATSZAM_MIN", "3000"},
        {"ADATBAZIS", "ADAT,BAZIS-1234"}},
       {{298, "70"}, {299, "800"}, {300, "1000"}, {301, "4000"}, {302, "5000"}, {303, "2"}, {304, "1"},
        {305, "2"}, {306, "0"}, {307, "1.5"}, {308, "3"}, {309, "2"}, {310, "4"}, {311, "3000"},
        {313, "ADAT,BAZIS-1"}}},
      {"idle speed of 850.5 and 1234.", 1, {{"N_ALAPJARAT_0", "850.5"}, {"N_ALAPJARAT_N", "1234."}},
       {{330, "850."}, {342, "123"}}},
      {"normal values", 1,
       {{"N_MOTORHOMERSEKLET", "100"}, {"N_ALAPJARAT_0_MERES_ELOTT", "800"}, {"N_LESZABALYOZAS_0_MERES_ELOTT", "4500"},
        {"N_VEGREHAJTOTT_GYORSITASOK_SZAMA", "12"}, {"N_JELLEMZO_FUSTOLES", "0,85"}, {"N_MINOSITES_ALAPJA_KOD", "2"}},
       {{327, "10"}, {328, "800"}, {329, "4500"}, {346, "12"}, {347, "0.85"}, {348, "2"}}},
      {"gas message without gas values", 2, {{"N_VEGREHAJTOTT_GYORSITASOK_SZAMA", "12"}}, {}},
  });
  // clang-format on
}

// Sixteen slots from 330 on, in groups of four: the suffix chooses the group and the quantity the
// place inside it. The suffix order _0, _N2, _N1, _N is the slot order, so swapping two entries of
// the arrays moves values to other slots.
TEST_F(XmlKindTest, B1AccelerationGrid) {
  const char* suffixes[4] = {"_0", "_N2", "_N1", "_N"};
  const char* quantities[4] = {"ALAPJARAT", "LESZABALYOZAS", "FENYELNYELES", "GYORSITASI_IDO"};
  Values values;
  Slots normal;
  for (int a = 0; a < 4; ++a)
    for (int q = 0; q < 4; ++q) {
      // The text spells out its own position, so a swapped suffix or quantity shows in the failure
      // message. For a = 1 and q = 2 the value 12 belongs in slot 330 + 4 + 2 = 336.
      const std::string text = std::to_string(a) + std::to_string(q);
      values[std::string("N_") + quantities[q] + suffixes[a]] = text;
      values[std::string("G_") + quantities[q] + suffixes[a]] = "G" + text;
      normal[330 + 4 * a + q] = text;
    }
  // Ties the slot number to its place in the record: 336 is six slots after 330, hence six steps
  // of 5 from 5916.
  EXPECT_EQ(5916u + 5 * 6, xmlrecord::kSlotOffset[336]);  // the third quantity of _N2
  Slots gas;
  for (const auto& [slot, text] : normal) gas[slot] = "G" + text;
  // The source holds both prefixes in each of the three cases, so the variant alone decides which
  // set is sent. Variant 0 must leave the grid empty even though the values are there.
  Check(5, {{"normal", 1, values, normal}, {"gas", 2, values, gas}, {"subjective", 0, values, {}}});
}

// The GY_ limit is used when both are held, and the F_ limit when it stands alone. Long texts are
// cut to the slot: 1234. becomes 123, 123456789 becomes 1234567, and the probe type \"4 vez.\"
// loses its point. The probe type is a measured value, not a limit, so it follows the variant's
// prefix and is absent from variant 0.
TEST_F(XmlKindTest, A4LimitsAndProbeType) {
  Check(4, {
               {"limits of the first probe test",
                1,
                {{"GY_KONDICIONALASI_IDO_MIN", "30"},
                 {"GY_KONDICIONALASI_FORDULATSZAM_MIN", "1234."},
                 {"GY_MOTORHOMERSEKLET", "80"},
                 {"GY_ALAPJARATI_FORDULATSZAM_MIN", "700"},
                 {"GY_ALAPJARATI_FORDULATSZAM_MAX", "900"},
                 {"GY_EMELT_URESJARATI_FORDULATSZAM_MIN", "2000"},
                 {"GY_EMELT_URESJARATI_FORDULATSZAM_MAX", "3000"},
                 {"F_EMELT_URESJARATI_CO_MAX", "0.3"},
                 {"GY_LAMBDA_LEGVISZONY_MIN", "0,97"},
                 {"GY_LAMBDA_LEGVISZONY_MAX", "1,03"},
                 {"GY_TESZT_FORDULATSZAM_1_MIN", "2000"},
                 {"GY_TESZT_FORDULATSZAM_1_MAX", "3000"},
                 {"GY_SZONDA_FESZ_UGRAS_1_MIN", "0,5"},
                 {"GY_SZAMITOTT_LAMBDA_1_MIN", "0.9"},
                 {"GY_SZAMITOTT_LAMBDA_1_MAX", "1.1"},
                 {"GY_JEL_SZONDA_ARAM_1_MIN", "123456789"},
                 {"GY_JEL_SZONDA_ARAM_1_MAX", "2"},
                 {"GY_SZONDA_FESZULTSEG_1_MIN", "0.1"},
                 {"GY_SZONDA_FESZULTSEG_1_MAX", "0.9"},
                 {"ADATBAZIS", "ADAT,BAZIS-1234"},
                 {"N_LAMBDA_TIPUS", "4 vez."}},
                {{208, "30"},    {209, "123"}, {210, "80"},          {211, "700"},  {212, "900"},     {213, "2000"},
                 {214, "3000"},  {215, "0.3"}, {216, "0.97"},        {217, "1.03"}, {218, "2000"},    {219, "3000"},
                 {220, "4 vez"}, {221, "0.5"}, {222, "0.9"},         {223, "1.1"},  {224, "1234567"}, {225, "2"},
                 {226, "0.1"},   {227, "0.9"}, {228, "ADAT,BAZIS-1"}}},
               {"factory CO maximum wins",
                2,
                {{"GY_EMELT_URESJARATI_CO_MAX", "0.2"}, {"F_EMELT_URESJARATI_CO_MAX", "0.3"}},
                {{215, "0.2"}}},
               {"probe type only in its own variant", 2, {{"N_LAMBDA_TIPUS", "4"}}, {}},
               {"probe type not in the subjective message", 0, {{"N_LAMBDA_TIPUS", "4"}, {"G_LAMBDA_TIPUS", "4"}}, {}},
           });
}

TEST_F(XmlKindTest, A4CodeTablesAndMeasuredValues) {
  // Two code tables are at work. In slots 248, 250, 294 and 295 a Code(3) gives 0, while Code(2)
  // or a missing id gives 1. Slot 249 gives 1 for Code(1) and 0 for Code(3), but stays empty when
  // the id is missing, which is why it is not among the section's defaults.
  const Values ids = {{"N_KOMMUNIKACIO_RENDBEN_ID", Code(3)},      {"N_MOTORHOMERSEKLET_RENDBEN_ID", Code(1)},
                      {"N_MOTORFORDULATSZAM_RENDBEN_ID", Code(2)}, {"G_MIL_LAMPA_STAT_ID", Code(3)},
                      {"N_MIL_LAMPA_SZEMRE_ID", Code(3)},          {"G_MOTORHOMERSEKLET_RENDBEN_ID", Code(3)}};
  // Ids are read under the variant's prefix, so the gas case ignores the N_ entries and slots 248,
  // 250 and 295 fall back to 1. Measured numbers get a decimal point, 0,123 becoming 0.123, but
  // the OBD items are sent as they stand, so IGEN,1. keeps its comma.
  Check(4, {
               {"variant 0: table A gives 1, table B nothing", 0, ids, {}},
               {"normal ids", 1, ids, {{248, "0"}, {249, "1"}, {250, "1"}, {295, "0"}}},
               {"gas ids, missing keys", 2, ids, {{249, "0"}, {294, "0"}}},
               {"nothing held", 1, {}, {}},
               {"measured values and OBD items",
                1,
                {{"N_MOTORHOMERSEKLET", "90"},
                 {"N_EMELT_URESJARATI_FORDULATSZAM", "2500"},
                 {"N_EMELT_URESJARATI_LAMBDA_OBD", "1,01"},
                 {"N_EMELT_URESJARATI_CO", "0,123"},
                 {"G_EMELT_URESJARATI_CO", "9"},
                 {"N_EMELT_URESJARATI_CH", "20"},
                 {"N_EMELT_URESJARATI_CO2", "14.5"},
                 {"N_EMELT_URESJARATI_O2", "0.5"},
                 {"N_LAMBDA_LEGVISZONY", "1"},
                 {"N_ALAPJARATI_FORDULATSZAM", "800"},
                 {"N_OBD_VIZSGALHATO", "IGEN,1."},
                 {"N_OBD_VIZSGALT", "NEM"}},
                {{251, "90"},
                 {252, "2500"},
                 {253, "1.01"},
                 {254, "0.123"},
                 {255, "20"},
                 {256, "14.5"},
                 {257, "0.5"},
                 {258, "1"},
                 {259, "800"},
                 {261, "IGEN,1."},
                 {262, "NEM"}}},
               {"gas CO missing in the gas message", 2, {{"N_EMELT_URESJARATI_CO", "0,1"}}, {}},
           });
}

// Four probe tests of five values each fill slots 263 to 282 without a gap, ending right before
// the fault count in 283.
TEST_F(XmlKindTest, A4ProbeTestsFillTheirFamily) {
  const char* keys[5] = {"TESZT_FORDULATSZAM_", "SZONDA_FESZ_UGRAS_", "SZAMITOTT_LAMBDA_", "JEL_SZONDA_ARAM_",
                         "SZONDA_FESZULTSEG_"};
  // The four groups start 29 apart, so each test's five slots take the same space in the record.
  const unsigned offsets[4] = {5597, 5626, 5655, 5684};
  Values values;
  Slots expected;
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(offsets[k - 1], xmlrecord::kSlotOffset[263 + 5 * (k - 1)]);
    for (int p = 0; p < 5; ++p) {
      // The text is test number, comma, place in the group. For k = 2 and p = 3 the value 2,3
      // lands in slot 263 + 5 + 3 = 271 as 2.3, which checks the position and the decimal point
      // together.
      const std::string text = std::to_string(k) + "," + std::to_string(p);
      values[std::string("N_") + keys[p] + std::to_string(k)] = text;
      expected[263 + 5 * (k - 1) + p] = std::to_string(k) + "." + std::to_string(p);
    }
  }
  // Only N_ keys are held, so the gas message must leave the whole family empty.
  Check(4, {{"normal", 1, values, expected}, {"gas", 2, values, {}}});
}

// The list is text with one fault per line, the code standing before a tab. Slot 283 takes the
// count, and slots 284 to 293 take up to ten codes without their first character.
TEST_F(XmlKindTest, A4FaultList) {
  const std::string two = "P0101\tLevegő\r\nP0202\tBefecskendező\r\n";
  std::string twelve;
  Slots ten;
  for (int i = 1; i <= 12; ++i) {
    // Room for P, four digits and the terminating null; i stops at 12, so the number never needs a
    // fifth digit.
    char code[6];
    std::snprintf(code, sizeof code, "P%04d", i);
    twelve += std::string(code) + "\thiba\r\n";
    // code + 1 skips the P, so fault 1 is expected as 0001 in slot 284 and fault 10 as 0010 in
    // slot 293.
    if (i <= 10) ten[283 + i] = code + 1;
  }
  // The count is sent as held even though only ten of the twelve codes have a slot.
  ten[283] = "12";
  auto with = [](const std::string& count, const std::string& list) {
    return Values{{"N_HIBATAROLO_DB", count}, {"N_HIBATAROLO_HIBAK", list}};
  };
  // The count is read from the full text but sent cut to two characters: 002 shows as 00 and still
  // yields two codes. Codes run up to the next tab, whatever lies between, so XP1,2 without a tab
  // swallows the following line; dropping the X and cutting to four characters leaves P1,2, sent
  // as P1.2. An empty list is accepted with a count of 2, unlike a list that has entries but too
  // few of them.
  Check(4,
        {
            {"two of two", 1, with("2", two), {{283, "2"}, {284, "0101"}, {285, "0202"}}},
            {"twelve: ten sent", 1, with("12", twelve), ten},
            {"count 0", 1, with("0", two), {{283, "0"}}},
            {"count without digits", 1, with("két", two), {{283, "ké"}}},
            {"empty list", 1, with("2", ""), {{283, "2"}}},
            {"count of three digits cut, all read", 1, with("002", two), {{283, "00"}, {284, "0101"}, {285, "0202"}}},
            {"last line without its line end",
             1,
             with("2", "P0101\ta\r\nP0202\tb"),
             {{283, "2"}, {284, "0101"}, {285, "0202"}}},
            {"a line without a tab joins the next", 1, with("1", "XP1,2\r\nP0303\tc\r\n"), {{283, "1"}, {284, "P1.2"}}},
            {"one-character code gives nothing", 1, with("1", "P\tx"), {{283, "1"}}},
            {"gas list in the normal message", 1, Values{{"G_HIBATAROLO_DB", "2"}, {"G_HIBATAROLO_HIBAK", two}}, {}},
            {"subjective message", 0, with("2", two), {}},
        });
}

TEST_F(XmlKindTest, A4FaultListShortOfItsCountEndsTheFill) {
  // Hides the outer Case inside this test, since only the count and the list vary here.
  struct Case {
    const char* name;
    std::string count, list;
  };
  // In the second row there are enough lines, but the second one has nothing before its tab, so
  // there is no first character to drop. That ends the fill just as a missing line does.
  for (const Case& c : std::vector<Case>{{"three of two", "3", "P0101\ta\r\nP0202\tb\r\n"},
                                         {"line starting with a tab", "2", "P0101\ta\r\n\tP0202\r\n"},
                                         {"eleventh missing", "11", "P0101\ta\r\n"}}) {
    SCOPED_TRACE(c.name);
    MemorySource source{{"N_HIBATAROLO_DB", c.count}, {"N_HIBATAROLO_HIBAK", c.list}};
    source.type = Code(4);
    source.Remarks();
    // The exception leaves FillRecord, so the record stays half filled: the count and the codes
    // read so far are in place, while what follows the list has not been written. A caller that
    // catches it must not take the record as complete.
    EXPECT_THROW(sender.FillRecord(source, 1), std::out_of_range);
    EXPECT_EQ("0101", Slot(284));
    EXPECT_EQ("", Slot(294));  // the MIL lamp comes after the list
    EXPECT_EQ(c.count, Slot(283));
  }
}

// Slot 260 serves two fields. It holds the DIAG_PORT_BEEPITESI_HELY text unless a remarks text
// that is not empty can be built, and then the remarks take its place.
TEST_F(XmlKindTest, A4RemarksReplaceTheDiagnosticPort) {
  const std::string port = "A kormány alatt, balra, a biztosítékdoboz mellett";
  {
    SCOPED_TRACE("remarks built");
    MemorySource source{{"DIAG_PORT_BEEPITESI_HELY", port}};
    source.type = Code(4);
    source.Remarks("R", "", "");
    sender.FillRecord(source, 1);
    // The line end stays although the N_ text is empty: variant 1 joins the two parts whenever the
    // common text is there.
    EXPECT_EQ("R\r\n", Slot(260));
    EXPECT_TRUE(TailsClean());
  }
  {
    SCOPED_TRACE("gas remarks missing");
    // G_MEGJEGYZES_MUSZERES is not held at all. Although variant 1 sends only the N_ text, the
    // remarks are then not built and the port text remains. A key held with an empty value does
    // not have this effect, as the first block shows.
    MemorySource source{{"DIAG_PORT_BEEPITESI_HELY", port}, {"MEGJEGYZES", "R"}, {"N_MEGJEGYZES_MUSZERES", ""}};
    source.type = Code(4);
    sender.FillRecord(source, 1);
    EXPECT_EQ(port, Slot(260));
  }
  {
    SCOPED_TRACE("an empty remarks text writes nothing");
    MemorySource source{{"DIAG_PORT_BEEPITESI_HELY", port}};
    source.type = Code(4);
    // Variant 0 uses only the common text, which is empty here, so the N and G texts cannot help
    // and the port text stays.
    source.Remarks("", "N", "G");
    sender.FillRecord(source, 0);
    EXPECT_EQ(port, Slot(260));
  }
  {
    SCOPED_TRACE("remarks of 1200 characters");
    MemorySource source;
    source.type = Code(4);
    source.Remarks(std::string(1200, 'x'));
    sender.FillRecord(source, 0);
    // The slot holds 1000 characters; the last 200 of the 1200 are dropped without an error.
    EXPECT_EQ(std::string(1000, 'x'), Slot(260));
  }
}

// The summary group of each check in each kind: 1 first, 2 second, 0 none.
struct CheckRow {
  const char* key;
  // Index 0 is unused so that the kind can be the index directly. A slot of 0 also makes the loops
  // below skip the check for that kind.
  int slot[6];  // by kind; 0: not in the kind
  int group[6];
};
// The same check can count in different groups: SZUB_EGYEB is in the second group for kinds 1, 3
// and 4, in none for kind 2 and in the first for kind 5. A group of 0 beside a real slot, as for
// SZUB_LEGSZURO, means that the result is sent but clears no summary.
const std::vector<CheckRow> kChecks = {
    {"SZUB_KIPUFOGO_TOMITETTSEG", {0, 78, 126, 175, 230, 314}, {0, 2, 2, 2, 0, 2}},
    {"SZUB_KIPUFOGO_VISSZAVEZETO", {0, 79, 127, 176, 232, 315}, {0, 1, 1, 1, 1, 1}},
    {"SZUB_LEGSZURO", {0, 80, 128, 177, 233, 316}, {0, 0, 0, 0, 0, 0}},
    {"SZUB_SZEKUNDER_LEVEGO_RENDSZER", {0, 81, 129, 178, 234, 0}, {0, 1, 1, 1, 1, 0}},
    {"SZUB_KARTERGAZ_VISSZAVEZETES", {0, 82, 130, 179, 235, 317}, {0, 1, 1, 1, 1, 1}},
    {"SZUB_EGYEB_ERZEKELOK", {0, 83, 131, 180, 0, 318}, {0, 1, 2, 1, 0, 1}},
    {"SZUB_OLAJSZIVARGAS", {0, 84, 132, 181, 237, 321}, {0, 2, 2, 2, 2, 2}},
    {"SZUB_HUTOVIZ", {0, 85, 133, 182, 238, 322}, {0, 2, 2, 2, 2, 2}},
    {"SZUB_LEGKONDICIONALO", {0, 86, 134, 183, 239, 323}, {0, 2, 2, 2, 2, 2}},
    {"SZUB_EGYEB", {0, 87, 135, 184, 245, 324}, {0, 2, 0, 2, 2, 1}},
    {"SZUB_KATALIZATOR_SERTETLEN", {0, 0, 136, 185, 231, 0}, {0, 0, 1, 1, 1, 0}},
    {"SZUB_TUZ_SZUK_BEEPITVE", {0, 0, 137, 188, 0, 0}, {0, 0, 0, 2, 0, 0}},
    {"SZUB_LAMBDA_SZONDA", {0, 0, 0, 186, 0, 0}, {0, 0, 0, 1, 0, 0}},
    {"SZUB_MIL_LAMPA", {0, 0, 0, 187, 244, 320}, {0, 0, 0, 1, 0, 1}},
    {"SZUB_EGYEB_EMISSZIO", {0, 0, 0, 0, 236, 0}, {0, 0, 0, 0, 1, 0}},
    {"SZUB_TUZ_SZUKITO_TANKSAPKA", {0, 0, 0, 0, 240, 0}, {0, 0, 0, 0, 0, 0}},
    {"SZUB_LAMBDA_SZONDAK", {0, 0, 0, 0, 241, 0}, {0, 0, 0, 0, 1, 0}},
    {"SZUB_OBD_CSATLAKOZO", {0, 0, 0, 0, 242, 0}, {0, 0, 0, 0, 1, 0}},
    {"SZUB_EGYEB_GYARI_BER", {0, 0, 0, 0, 243, 0}, {0, 0, 0, 0, 2, 0}},
    {"SZUB_TOLTESZABALYZO", {0, 0, 0, 0, 0, 319}, {0, 0, 0, 0, 0, 0}},
};
// Slot of the first group's summary by kind; the second group's summary is always the next slot,
// so kind 2 has 138 and 139.
const int kSummarySlot[6] = {0, 90, 138, 189, 246, 325};

TEST_F(XmlKindTest, EachFailedCheckClearsTheSummaryOfItsGroupInItsKind) {
  for (int kind = 1; kind <= 5; ++kind) {
    // Starting from a full set of passed checks means that any 0 in the record can come only from
    // the one check that is made to fail.
    Values passed;
    for (const CheckRow& c : kChecks)
      if (c.slot[kind]) passed[c.key] = Code(1);
    for (const CheckRow& failing : kChecks) {
      if (failing.slot[kind] == 0) continue;
      SCOPED_TRACE(std::string("kind ") + std::to_string(kind) + " " + failing.key);
      MemorySource source;
      source.type = Code(kind);
      source.Remarks();
      source.subjective = passed;
      source.subjective[failing.key] = Code(3);
      sender.FillRecord(source, 0);
      for (const CheckRow& c : kChecks)
        if (c.slot[kind]) {
          EXPECT_EQ(c.key == failing.key ? "0" : "1", Slot(c.slot[kind])) << c.key;
        }
      // A check of group 0 must leave both summaries at 1. For SZUB_EGYEB_ERZEKELOK in kind 2,
      // group 2, slot 131 becomes 0, 138 stays 1 and 139 becomes 0.
      EXPECT_EQ(failing.group[kind] == 1 ? "0" : "1", Slot(kSummarySlot[kind]));
      EXPECT_EQ(failing.group[kind] == 2 ? "0" : "1", Slot(kSummarySlot[kind] + 1));
    }
  }
}

TEST_F(XmlKindTest, UnknownOrMissingResultsLeaveChecksEmpty) {
  for (int kind = 1; kind <= 5; ++kind) {
    SCOPED_TRACE(kind);
    MemorySource source;
    source.type = Code(kind);
    source.Remarks();
    // Code(2) is neither the passed Code(1) nor the failed Code(3). Such a check sends nothing and
    // does not clear its summary, so both summaries read 1 although no check has passed.
    for (const CheckRow& c : kChecks)
      if (c.slot[kind]) source.subjective[c.key] = Code(2);
    sender.FillRecord(source, 1);
    for (const CheckRow& c : kChecks)
      if (c.slot[kind]) {
        EXPECT_EQ("", Slot(c.slot[kind])) << c.key;
      }
    EXPECT_EQ("1", Slot(kSummarySlot[kind]));
    EXPECT_EQ("1", Slot(kSummarySlot[kind] + 1));
  }
}

// clang-format off
TEST_F(XmlKindTest, TypeAndFirstAllowedKindFillBothSections) {
  struct Case {
    int type, allowed;
    std::vector<int> kinds;
  };
  // Each row gives the type, the first allowed kind (0 for none) and the sections that must run. A
  // section runs when the type or the allowed kind selects it, in either order, as 2/1 and 3/2
  // show. Type 13 runs section 1 with no allowed kind, 12 runs only what the allowed kind adds,
  // and 7 alone runs nothing.
  for (const Case& c : std::vector<Case>{{2, 1, {1, 2}}, {3, 4, {3, 4}}, {3, 5, {3, 5}}, {4, 3, {3, 4}},
                                         {13, 0, {1}}, {12, 3, {3}}, {3, 2, {2, 3}}, {7, 0, {}}}) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.allowed));
    MemorySource source;
    source.type = Code(c.type);
    if (c.allowed) source.Allowed(c.allowed);
    source.Remarks("közös", "normál");
    sender.FillRecord(source, 1);
    for (int kind = 1; kind <= 5; ++kind) {
      const bool runs = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
      // The remarks slot is a sure sign that a section ran, and two sections running together each
      // write the same text into their own slot.
      EXPECT_EQ(runs ? "közös\r\nnormál" : "", Slot(kBlocks[kind].remarks)) << kind;
      if (!runs) {
        // Not even the defaults may appear, so a section that is not selected must be skipped as a
        // whole rather than run on missing values.
        EXPECT_TRUE(Written(kBlocks[kind].first, kBlocks[kind].last).empty()) << kind;
      }
    }
  }
}
// clang-format on

}  // namespace
