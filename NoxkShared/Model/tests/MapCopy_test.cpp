// Copying a measurement map into a map of another kind: instruments and record id first, the
// excluded program number, fields the target lacks or refuses, the visibility of each copied
// field's type, and the lambda-mode field taking its turn in name order.
#include <gtest/gtest.h>

#include "EvalModel.h"

using evaltest::Value;
using modeltest::Id;
using modeltest::ModelBuilder;

// Named, so its helpers stay apart from other test files compiled in one unit.
namespace map_copy_test {

// A type with one cell field of group 1 at row `row`.
void Type(QelMuszMap& m, const std::string& key, int mtip, const std::string& field, const std::string& shown,
          int row) {
  gridtest::Member(m, key, Id(1), mtip, std::to_string(row), shown, {{"c" + field, "3", {{field, Id(3)}}, Id(7)}});
  ModelBuilder(m).Register(field, 1);
}

class CopyDataTo : public ::testing::Test {
protected:
  CopyDataTo() {
    ModelBuilder(source).Kind(Id(1));
    ModelBuilder(target).Kind(Id(3));
    ModelBuilder(source).DataField("MERESVEZERLO_PRG_SORSZAM", 1, "A1");
    ModelBuilder(target).DataField("MERESVEZERLO_PRG_SORSZAM", 1, "A3");
    source.SetMeresId("MTT1");
    target.SetMeresId("MTT2");
    source.instruments["S1"]["MUS_AKTIV"] = "0";
    target.instruments["T1"]["MUS_AKTIV"] = "1";
  }
  QelMuszMap source, target;
};

TEST_F(CopyDataTo, OnlyTheProgramNumberChecked) {
  EXPECT_TRUE(source.CopyDataTo(&target));
  EXPECT_EQ("A3", Value(target, "MERESVEZERLO_PRG_SORSZAM"));
  EXPECT_EQ("MTT1", target.GetMeresId());
  EXPECT_EQ(source.instruments, target.instruments);
}

TEST_F(CopyDataTo, AnEmptyIdAndAnEmptyInstrumentMapAreCopiedToo) {
  source.SetMeresId("");
  source.instruments.clear();
  EXPECT_TRUE(source.CopyDataTo(&target));
  EXPECT_EQ("", target.GetMeresId());
  EXPECT_TRUE(target.instruments.empty());
}

TEST_F(CopyDataTo, ValuesAndTheVisibilityOfTheirTypes) {
  ModelBuilder(source).DataField("RENDSZAM", 1, "ABC123").DataField("URES", 1, "").DataField("CSAK_FORRAS", 1, "x");
  ModelBuilder(target).DataField("RENDSZAM", 1, "regi").DataField("URES", 1, "regi");
  Type(source, "1_1", 7, "N_X", "0", 1);
  Type(target, "1_1", 7, "N_X", "1", 1);
  Type(source, "2_1", 8, "N_Y", "1", 2);
  Type(target, "2_1", 8, "N_Y", "0", 2);
  source.CreateValue("1_1", "CELLAMEZOK_ADATAI", "N_X") = "5";
  source.CreateValue("2_1", "CELLAMEZOK_ADATAI", "N_Y") = "6";
  EXPECT_TRUE(source.CopyDataTo(&target));
  EXPECT_EQ("ABC123", Value(target, "RENDSZAM"));
  EXPECT_EQ("", Value(target, "URES"));
  EXPECT_EQ("<nincs>", Value(target, "CSAK_FORRAS"));
  EXPECT_EQ("0", gridtest::Val(target, "1_1", "LATHATO", "ERTEK"));
  EXPECT_EQ("", gridtest::Val(target, "1_1", "CELLAMEZOK_ADATAI", "N_X"));
  EXPECT_EQ("1", gridtest::Val(target, "2_1", "LATHATO", "ERTEK"));
  EXPECT_EQ("6", gridtest::Val(target, "2_1", "CELLAMEZOK_ADATAI", "N_Y"));
}

TEST_F(CopyDataTo, TheSerialIsCheckedAgainstTheCopiedInstrumentsAndARefusalAnswersFalse) {
  ModelBuilder(source).DataField("MUSZER_GYARISZAM", 1, "S1").DataField("RENDSZAM", 1, "ABC123");
  ModelBuilder(target).DataField("MUSZER_GYARISZAM", 1, "").DataField("RENDSZAM", 1, "");
  EXPECT_FALSE(source.CopyDataTo(&target));
  // Inactive, not unknown: the target already holds the source's instruments.
  EXPECT_EQ(1, target.GetStateFlag());
  EXPECT_EQ("Inaktív műszer (a műszer mérésre nem használható)!", target.instrumentText);
  EXPECT_EQ("ABC123", Value(target, "RENDSZAM"));
}

TEST_F(CopyDataTo, TheLambdaModeTakesItsTurnInNameOrder) {
  // Mode 2 shows type 42 and hides type 43.
  for (QelMuszMap* m : {&source, &target}) {
    ModelBuilder(*m).DataField("LAMBDA_SZONDA_MERESI_MOD_ID", 1, "");
    Type(*m, "1_1", 42, "A_42", "1", 1);
    Type(*m, "2_1", 43, "Z_43", "1", 2);
  }
  source.CreateValue("ADATOK", "ERTEKEK", "LAMBDA_SZONDA_MERESI_MOD_ID") = Id(2);
  source.CreateValue("1_1", "LATHATO", "ERTEK") = "0";  // before the mode: the mode wins
  // Z_43 comes after the mode: the source's shown state wins.
  EXPECT_TRUE(source.CopyDataTo(&target));
  EXPECT_EQ(Id(2), Value(target, "LAMBDA_SZONDA_MERESI_MOD_ID"));
  EXPECT_EQ("1", gridtest::Val(target, "1_1", "LATHATO", "ERTEK"));
  EXPECT_EQ("1", gridtest::Val(target, "2_1", "LATHATO", "ERTEK"));
}

}  // namespace
