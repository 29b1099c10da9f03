// The issuing module's checks before a save on the page of the page seeds: the visual-inspection
// rule, every grid row against the rule of its item with its window, and the read-back of the
// grid's factory limits into the factory-data block.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "PageStation.h"
#include "StoreFactoryData.h"
#include "Vcl/ListView.h"

namespace issuing_page_check {

using issuing_page::Id;
using issuing_page::PageStation;

// Puts a vehicle, a log and a small measuring grid on the issuing page, then checks what the
// module accepts, which window it raises and what it reads back. SetUp picks the vehicle and the
// log before each test, and Lay writes the module's item list and the grid together. Windows land
// in infos as caption, kind and text joined by bars, so tests compare that list after a step. The
// later tests follow a grid text through ParseGridValues into the factory-data block, from there
// into own lines and into the catalogue.
class Checks : public PageStation {
protected:
  void SetUp() override {
    PageStation::SetUp();
    Find("V1");
    ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
    // Windows raised while the page was being filled must not count, because tests compare the
    // whole list.
    infos.clear();
  }
  // A grid of the given item codes and cells (columns 1..).
  void Lay(const std::vector<int>& types, const std::vector<std::vector<std::string>>& rows) {
    // Entry r of the item list belongs to grid row r + 1, so types and rows must have the same
    // length.
    dm->MeresTipusok.clear();
    for (int t : types) {
      TdmTanusitvanyKiadas::Meres_tipus row{};
      std::strcpy(row.MTIP_ID, Id(t).c_str());
      std::snprintf(row.MTIP_NEV, sizeof row.MTIP_NEV, "Tipus %d", t);
      dm->MeresTipusok.push_back(row);
    }
    vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
    // The cells start at row 1 and column 1, hence the + 1. The first row sets the width, so rows
    // must not be empty and no later row may be longer.
    grid->SetColCount(static_cast<int>(rows[0].size()) + 1);
    grid->SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c)
        grid->SetCells(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
  }
};

// Codes 1 and 2 need an image other than 0 on every item, while code 3 passes even with all three
// at 0. A list without items passes too.
TEST_F(Checks, APassingQualificationNeedsEveryItemEvaluated) {
  struct Case {
    const char* name;
    std::vector<int> images;
    int qualification;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"all evaluated, code 1", {1, 2, 1}, 1, true},
      {"one not evaluated, code 1", {1, 0, 2}, 1, false},
      {"one not evaluated, code 2", {0, 1, 1}, 2, false},
      {"one not evaluated, code 3", {0, 0, 0}, 3, true},
      {"an empty list", {}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    infos.clear();
    vcl::TListView* list = frame->lvSzemrevetelezes;
    list->ClearItems();
    for (int image : c.images) list->AddSubItem(list->AddItem("tétel", -1), "", image);
    // The qualification code is one more than the list index, so code 1 selects index 0.
    frame->cbFelulvizsgalatMinositese->SetItemIndex(c.qualification - 1);
    EXPECT_EQ(c.passes, dm->CheckSubjectiveRule());
    const std::vector<std::string> expected =
        c.passes ? std::vector<std::string>{}
                 : std::vector<std::string>{
                       "Tanúsítvány kiadás|Hiba|Csak akkor adható megfelelő minősítés, ha a "
                       "szubjektív vizsgálat teljes mértékben sikeres volt."};
    EXPECT_EQ(expected, infos);
  }
}

// clang-format off
TEST_F(Checks, EachRowIsCheckedByTheRuleOfItsItem) {
  // The cases below are filled by position, so a field inserted in the middle would shift the
  // values of every longer row.
  struct Case {
    const char* name;
    int item;
    std::vector<std::string> cells;  // factory, limit, measured (and gas)
    int fuel = 1;
    int classification = 1;
    // The date is the number yyyymmdd, and 0 stands for no first registration.
    int32_t firstRegistration = 20000101;
    bool obd = false;
    int qualification = 1;
    bool passes = true;
    std::string info;  // the text of the window, "" for none
  };
  const std::string prefix = "Tanúsítvány kiadás|Hiba|";
  std::vector<Case> cases;
  auto add = [&cases](Case c) { cases.push_back(std::move(c)); };
  // The measured 80 would meet a minimum of 40; the row fails because the factory limit itself
  // lies under 50.
  add({"01 factory limit 40", 1, {"40", "", "80"}, 1, 1, 20000101, false, 1, false,
       "A motorhőmérséklet gyári határértéke nem lehet kisebb 50°C-nál."});
  add({"01 with classification 02 is not checked", 1, {"40", "", "10"}, 1, 2, 20000101, false, 1, true, ""});
  add({"01 with classification 11 is not checked", 1, {"40", "", "10"}, 1, 11, 20000101, false, 1, true, ""});
  // The 70 in the limit column plays no part: 45 fails against 50, and in the next case 50 passes
  // although it is under 70.
  add({"01 without factory limit: 50 as minimum, 45", 1, {"", "70", "45"}, 1, 1, 20000101, false, 1, false,
       "Túl kicsi a mért érték! ( Tipus 1 )"});
  add({"01 without factory limit: 50 passes", 1, {"", "70", "50"}, 1, 1, 20000101, false, 1, true, ""});
  add({"01 factory limit 80 as minimum", 1, {"80", "", "79"}, 1, 1, 20000101, false, 1, false,
       "Túl kicsi a mért érték! ( Tipus 1 )"});
  add({"04 at its maximum", 4, {"", "4,5", "4,5"}, 1, 1, 20000101, false, 1, true, ""});
  add({"04 above its maximum", 4, {"", "4,5", "4,6"}, 1, 1, 20000101, false, 1, false,
       "Túl nagy a mért érték! ( Tipus 4 )"});
  add({"12 above its maximum", 12, {"", "800", "900"}, 1, 1, 20000101, false, 1, false,
       "Túl nagy a mért érték! ( Tipus 12 )"});
  // The first day that is checked is 19690601; one day earlier the same 2 against a maximum of 1
  // passes.
  add({"05 from 1 June 1969", 5, {"", "1", "2"}, 1, 1, 19690601, false, 1, false, "Túl nagy a mért érték! ( Tipus 5 )"});
  add({"05 before June 1969 is not checked", 5, {"", "1", "2"}, 1, 1, 19690531, false, 1, true, ""});
  // As a number 0 lies before 19690601, but it must not be taken for an early date, or vehicles
  // without one would skip the check.
  add({"05 without a first registration is checked", 5, {"", "1", "2"}, 1, 1, 0, false, 1, false,
       "Túl nagy a mért érték! ( Tipus 5 )"});
  // Under OBD the measured cell of item 05 holds the kind of measurement instead of a number. XY
  // is no accepted answer, EOBD is.
  add({"05 under OBD without an answer", 5, {"---", "---", "XY"}, 1, 1, 20000101, true, 1, false,
       "Nincs megadva hogy a mérés OBD vagy EOBD méréssel történik!"});
  add({"05 under OBD with EOBD", 5, {"---", "---", "EOBD"}, 1, 1, 20000101, true, 1, true, ""});
  // Two limits of --- give code 17 when a value is checked, so a pass without a window shows that
  // the row was skipped.
  add({"06 under OBD is not checked", 6, {"---", "---", "---"}, 1, 1, 20000101, true, 1, true, ""});
  add({"08 under OBD still is", 8, {"", "0,3", "0,5"}, 1, 1, 20000101, true, 1, false, "Túl nagy a mért érték! ( Tipus 8 )"});
  add({"07 always", 7, {"2500-3000", "", "3100"}, 1, 1, 20000101, false, 1, false,
       "A mért érték nagyobb, mint a megadott határérték! ( Tipus 7 )"});
  add({"17 a text compared exactly", 17, {"A", "", "a"}, 1, 1, 20000101, false, 1, false,
       "A mért érték nem azonos a megadott határértékkel! ( Tipus 17 )"});
  add({"09 equal to a lambda interval", 9, {"0,970-1,030", "", "1,040"}, 1, 1, 20000101, false, 1, false,
       "A mért érték nagyobb, mint a megadott határérték! ( Tipus 9 )"});
  add({"10 as a maximum when a limit is given", 10, {"1,000-1,020", "", "1,050"}, 1, 1, 20000101, false, 1, false,
       "A mért érték nagyobb, mint a megadott határérték! ( Tipus 10 )"});
  // The limit 2000 beside it does not stand in for the reversed factory interval.
  add({"a reversed factory interval", 7, {"3000-2500", "2000", "2600"}, 1, 1, 20000101, false, 1, false,
       "A gyári intervallum rosszul van megadva! ( Tipus 7 )"});
  add({"a failing qualification skips the checks", 4, {"", "4,5", "9"}, 1, 1, 20000101, false, 3, true, ""});
  // The measured 9 is well over 4,5 and raises nothing; only the gas value 4,6 is reported.
  add({"fuel 4 checks the gas value only", 4, {"", "4,5", "9", "4,6"}, 4, 1, 20000101, false, 1, false,
       "Túl nagy a gáz érték! ( Tipus 4 )"});
  add({"fuel 6 checks both", 4, {"", "4,5", "4,6", "1"}, 6, 1, 20000101, false, 1, false,
       "Túl nagy a mért érték! ( Tipus 4 )"});
  add({"item 03 is never checked", 3, {"", "1", "9"}, 1, 1, 20000101, false, 1, true, ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    infos.clear();
    Lay({c.item}, {c.cells});
    // These inputs outlive a case, so each case has to set all of them, or it would run with the
    // values of the one before.
    std::strcpy(dm->Context->Gepjarmu_.HA_ID, Id(c.fuel).c_str());
    std::strcpy(dm->Context->Gepjarmu_.BES_ID, Id(c.classification).c_str());
    dm->Context->Gepjarmu_.GJ_FORGALOMBA = c.firstRegistration;
    frame->cbOBD->setChecked(c.obd);
    frame->cbFelulvizsgalatMinositese->SetItemIndex(c.qualification - 1);
    EXPECT_EQ(c.passes, dm->CheckTechnicalData());
    EXPECT_EQ(c.info.empty() ? std::vector<std::string>{} : std::vector<std::string>{prefix + c.info}, infos);
  }
}
// clang-format on

// Text typed into the cell still in edit, which no leaving has read, is read by the save's check.
TEST_F(Checks, TheCellStillInEditIsReadBeforeTheRows) {
  struct Case {
    const char* name;
    const char* typed;
    bool passes;
  };
  for (const Case& c : {Case{"unreadable", "0,1x-0,3", false}, Case{"readable", "0,1-0,3", true}}) {
    SCOPED_TRACE(c.name);
    infos.clear();
    // The measured 0,2 lies inside 0,1-0,3, so the stray x alone decides between the two cases.
    Lay({5}, {{c.typed, "", "0,2"}});
    frame->sgTechnikaiAdatok->FocusCell(1, 1);
    EXPECT_EQ(c.passes, dm->CheckTechnicalData());
    if (c.passes) {
      EXPECT_TRUE(infos.empty()) << infos.front();
    } else {
      // The size is asserted first because the next line reads infos[0], which an empty list does
      // not have.
      ASSERT_EQ(1u, infos.size());
      EXPECT_NE(std::string::npos, infos[0].find("Nem olvasható érték: 0,1x-0,3.")) << infos[0];
    }
  }
}

TEST_F(Checks, AnIncompleteGridOrAnUnknownItemIsNoPass) {
  Lay({4}, {{"", "", ""}});
  EXPECT_FALSE(dm->CheckTechnicalData());
  EXPECT_TRUE(infos.empty()) << "an incomplete grid says nothing";
  Lay({99}, {{"", "1", "1"}});
  EXPECT_FALSE(dm->CheckTechnicalData());
  // infos is not cleared after the first grid, but it was empty there, so this one window belongs
  // to the unknown item 99.
  ASSERT_EQ(1u, infos.size());
  EXPECT_EQ(0u, infos[0].find("Tanúsítvány kiadás|Hiba|"));
}

TEST_F(Checks, TheGridsFactoryLimitsAreReadBackIntoTheBlock) {
  // The reference stays valid through run, which assigns a new value to the same block and does
  // not replace the object.
  TechnicalFactoryData& d = *dm->FactoryData;
  struct Case {
    const char* name;
    bool petrol;
    int row;
    const char* text;
    bool usable;
  };
  // The idle speeds start at 1 and 2 so that a bound left alone can be told from one set to 0.
  auto run = [this](bool petrol, int row, const char* text) {
    *dm->FactoryData = TechnicalFactoryData{};
    dm->FactoryData->idleSpeedMin = 1;
    dm->FactoryData->idleSpeedMax = 2;
    dm->FactoryDataUsable = true;
    dm->ParseGridValues(row, text, petrol);
  };
  run(true, 4, "800-900");
  EXPECT_EQ(800, d.idleSpeedMin);
  EXPECT_EQ(900, d.idleSpeedMax);
  EXPECT_TRUE(dm->FactoryDataUsable);
  EXPECT_TRUE(dm->Benzines);
  // An open interval writes the given bound only: the minimum becomes 800 and the maximum keeps
  // its 2.
  run(true, 4, "800-");
  EXPECT_EQ(800, d.idleSpeedMin);
  EXPECT_EQ(2, d.idleSpeedMax);
  run(true, 4, "800");
  EXPECT_EQ(1, d.idleSpeedMin) << "800 alone changes nothing";
  EXPECT_EQ(2, d.idleSpeedMax);
  EXPECT_FALSE(dm->FactoryDataUsable);
  run(true, 1, "8x5");
  EXPECT_EQ(85, d.engineTemperature) << "only digits, commas and dashes are read";
  run(true, 2, "5-10 fok");
  EXPECT_STREQ("5-10 fok", d.ignitionAdvance);
  run(true, 5, "1,5-2,5");
  EXPECT_DOUBLE_EQ(1.5, d.idleCoMin);
  EXPECT_DOUBLE_EQ(2.5, d.idleCoMax);
  run(true, 6, "300");
  EXPECT_DOUBLE_EQ(300, d.idleHcMax);
  // The bounds are whole numbers here, and 3000,7 is cut to 3000, not rounded up.
  run(true, 7, "2500-3000,7");
  EXPECT_EQ(2500, d.raisedIdleSpeedMin);
  EXPECT_EQ(3000, d.raisedIdleSpeedMax);
  run(true, 8, "0,3");
  EXPECT_DOUBLE_EQ(0.3, d.raisedIdleCoMax);
  // The block is filled by hand and run is not used, because its reset would set both bounds to 0
  // before --- could do so.
  d.lambdaMin = d.lambdaMax = 5;
  dm->ParseGridValues(9, "---", true);
  EXPECT_EQ(0, d.lambdaMin);
  EXPECT_EQ(0, d.lambdaMax);
  // A single number in the lambda row is the maximum, unlike the idle speed row, where it is
  // refused.
  run(true, 9, "1,05");
  EXPECT_EQ(0, d.lambdaMin);
  EXPECT_DOUBLE_EQ(1.05, d.lambdaMax);
  run(true, 10, "0,97-1,03");
  EXPECT_DOUBLE_EQ(0.97, d.calculatedLambdaMin);
  EXPECT_DOUBLE_EQ(1.03, d.calculatedLambdaMax);

  // The diesel grid has its own row order: the idle speed is row 2 here and row 4 for petrol.
  run(false, 1, "75");
  EXPECT_EQ(75, d.engineTemperature);
  EXPECT_FALSE(dm->Benzines);
  run(false, 2, "800-900");
  EXPECT_EQ(800, d.idleSpeedMin);
  EXPECT_EQ(900, d.idleSpeedMax);
  run(false, 3, "4500-");
  EXPECT_EQ(4500, d.cutOffSpeedMin);
  run(false, 4, "2,5");
  EXPECT_DOUBLE_EQ(2.5, d.speedHold);
  // The reverse of the speed rows: this row takes a single number, so an interval leaves 0 and
  // makes the block unusable.
  run(false, 5, "1-2");
  EXPECT_EQ(0, d.conditioningTime);
  EXPECT_FALSE(dm->FactoryDataUsable) << "no decimal";
  run(false, 6, "1,5");
  EXPECT_DOUBLE_EQ(1.5, d.opacityMax);
  // Only the first character of the text is kept.
  run(false, 7, "A mód");
  EXPECT_EQ('A', d.measuringMode);
  run(false, 8, "B");
  EXPECT_EQ('B', d.probeSize);
  run(false, 9, "1,05");
  EXPECT_EQ(0, d.lambdaMax) << "diesel rows after 8 change nothing";
}

// The lines are compared as an ordered list, so their order counts as well as codes and texts. The
// flag passed to OwnTechnicalDataLines picks one of two code sets.
TEST_F(Checks, TheBlockBecomesOwnLinesUnderTheCodesOfTheModelsSource) {
  using Lines = std::vector<std::pair<int, std::string>>;
  auto lines = [this](bool au) {
    Lines out;
    for (const SDataSt& l : dm->OwnTechnicalDataLines(au)) out.emplace_back(l.NameCode, l.DataLine);
    return out;
  };
  TechnicalFactoryData& d = *dm->FactoryData;
  d = TechnicalFactoryData{};
  dm->Benzines = true;
  // Numeric fields at 0 give no line, but the two interval texts give one even when empty.
  EXPECT_EQ((Lines{{33, ""}, {29, ""}}), lines(false)) << "an empty page: only the empty interval texts";
  std::strcpy(d.ignitionAdvance, "10-12");
  std::strcpy(d.dwellAngle, "-50");
  d.engineTemperature = 80;
  d.idleCoMax = 0.3;
  d.lambdaMin = 0.97;
  // An upper bound has the code of the lower one plus 1000, so 10-12 becomes 33 and 1033. The text
  // -50 has no lower bound and gives 1029 alone. The CO value gets two decimals and lambda three.
  EXPECT_EQ((Lines{{64, "80"}, {33, "10"}, {1033, "12"}, {1029, "50"}, {1057, "0.30"}, {140, "0.970"}}), lines(false));
  // In this set the distance between the bounds is 500: 10-12 goes to 2018 and 2518.
  EXPECT_EQ((Lines{{2014, "80"}, {2018, "10"}, {2518, "12"}, {2519, "50"}, {2522, "0.30"}, {2024, "0.970"}}),
            lines(true));
  d = TechnicalFactoryData{};
  dm->Benzines = false;
  std::strcpy(d.ignitionAdvance, "10");
  d.engineTemperature = 75;
  d.idleSpeedMin = 800;
  d.conditioningTime = 10;
  d.opacityMax = 1.5;
  d.measuringMode = 'A';
  // Code 140 carries the measuring mode here, while for petrol the same code carried the lower
  // lambda.
  EXPECT_EQ((Lines{{112, "75"}, {22, "800"}, {33, "10"}, {29, ""}, {503, "10.00"}, {1115, "1.500"}, {140, "A"}}),
            lines(false));
  EXPECT_EQ(
      (Lines{{3014, "75"}, {3020, "800"}, {2018, "10"}, {2019, ""}, {3021, "10.00"}, {3535, "1.500"}, {3032, "A"}}),
      lines(true));
}

TEST_F(Checks, TheOwnLinesAreStoredForTheModelUnlessTheBlockIsUnusable) {
  // An empty result means that the row exists without an own line, and missing means that there is
  // no row for the code.
  auto own = [this](int code) {
    std::vector<AutoDataSt> rows;
    catalogue->GetDataList("M1", rows, false);
    for (const AutoDataSt& row : rows)
      if (row.NameCode == code) return row.SDataLine;
    return std::string("missing");
  };
  dm->Benzines = true;
  dm->ParseGridValues(1, "85", true);
  // A lone 800 is no interval, so this one cell makes the block unusable and holds back the good
  // 85 as well.
  dm->ParseGridValues(4, "800", true);
  EXPECT_FALSE(dm->FactoryDataUsable);
  dm->StoreOwnTechnicalData();
  EXPECT_EQ("", own(64)) << "a block with a value that did not convert stores nothing";
  // With the flag set by hand the same block is stored. The 800 never entered it, so code 55 keeps
  // 750.
  dm->FactoryDataUsable = true;
  dm->StoreOwnTechnicalData();
  EXPECT_EQ("85", own(64));
  EXPECT_EQ("750", own(55)) << "the own line of the seed";
  EXPECT_EQ("", own(1055)) << "a value equal to the factory line adds no own line";
}

TEST_F(Checks, TheWriteBackReplacesAChangedOwnLineAndNeverDeletesOne) {
  auto own = [this](const std::string& model, int code) {
    std::vector<AutoDataSt> rows;
    catalogue->GetDataList(model, rows, false);
    for (const AutoDataSt& row : rows)
      if (row.NameCode == code) return row.SDataLine;
    return std::string("missing");
  };
  TechnicalFactoryData block;
  block.idleSpeedMin = 820;
  block.idleSpeedMax = 900;
  StoreFactoryData(*catalogue, "M1", block, true, true);
  EXPECT_EQ("820", own("M1", 55)) << "the own line of the seed (750) is replaced";
  EXPECT_EQ("", own("M1", 1055)) << "equal to the factory line: no own line";
  // All fields of this block are at their defaults, which count as not given, so the 820 stored
  // above has to survive.
  StoreFactoryData(*catalogue, "M1", TechnicalFactoryData{}, true, true);
  EXPECT_EQ("820", own("M1", 55)) << "a field not given never deletes a line";
  // A model in neither table counts as an AUTODATA one.
  EXPECT_FALSE(catalogue->IsAUModell("M9"));
}

}  // namespace issuing_page_check
