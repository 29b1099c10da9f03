// The issuing module against the page seeds: the save-action rule and the grid-complete test,
// the page's refresh and display, the vehicle searches, the log list, the choice of a log with
// its validity and plaque colour, the sheet's reservation against another workplace, the plaque
// stock warning, the pick actions and the vehicle look-ups of the context.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QCheckBox>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "ChildProcess.h"
#include "InstrumentSerialCases.h"
#include "OtherWorkplace.h"
#include "PageStation.h"
#include "QelMuszMap.h"
#include "Vcl/ListView.h"

namespace issuing_page_module {

using issuing_page::Field;
using issuing_page::Id;
using issuing_page::PageStation;
using issuing_page::PickedVehicle;
using issuing_page::PickResult;

// Fixture with the helpers that bring the page into a known state: filled for V1, or with a full,
// partial or empty grid.
class Page : public PageStation {
protected:
  // The page filled as a clerk fills it for V1 in log B0001, sheet B100.
  void FillForV1() {
    Find("V1");
    ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
    ASSERT_EQ("B100", dm->FoglaltIglap);
    // The search window is replaced by this variable, so it must be set before each pick. D2
    // qualifies as a clerk and D1 as an issuer.
    pickedEmployee = "D2";
    dm->aUgyintKeresExecute();
    pickedEmployee = "D1";
    dm->aTanadKeresExecute();
    frame->meMunkalapszam->SetText("12345");
    frame->meKMOraallas->SetText("45000");
  }
  void FillGrid(bool complete) {
    vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
    // Row 0 and column 0 hold the headings, so the data start at 1. Without the complete flag only
    // the first data row is filled, which makes the grid partial: neither empty nor complete.
    for (int r = 1; r < grid->RowCount(); ++r)
      for (int c = 1; c < grid->ColCount(); ++c) grid->SetCells(c, r, complete || r == 1 ? "1" : "");
  }
  void EmptyGrid() {
    vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
    for (int r = 1; r < grid->RowCount(); ++r)
      for (int c = 1; c < grid->ColCount(); ++c) grid->SetCells(c, r, "");
  }
  int ItemOf(const vcl::TComboBox* combo, const std::string& text) {
    for (int i = 0; i < combo->ItemCount(); ++i)
      if (combo->ItemText(i) == text) return i;
    // The same value that leaves a combo box without a choice.
    return -1;
  }
};

// Saving needs all seven fields, the chosen sheet to be the reserved one, and a grid that is
// either complete or wholly empty. Printing needs all that and right 25 as well, and accepts the
// empty grid only with qualification 3. A partial grid blocks both actions, whatever the
// qualification.
TEST_F(Page, TheSaveActionsFollowTheFieldsTheQualificationTheGridTheRightAndTheReservation) {
  FillForV1();
  enum Grid { empty, partial, complete };
  struct Case {
    const char* name;
    int emptyField;  // -1 none; the seven fields in the rule's order
    int qualification;
    Grid grid;
    bool right;
    bool reserved;
    bool save, print;
  };
  // The first row allows everything, and the others take away one condition or vary the
  // qualification, so a failing row names the part of the rule that broke. The last two show that
  // qualification 3 excuses an empty grid but not an empty field.
  const std::vector<Case> cases = {
      {"all filled, grid complete", -1, 1, complete, true, true, true, true},
      {"grid complete without right 25", -1, 1, complete, false, true, true, false},
      {"grid empty, code 1: save only", -1, 1, empty, true, true, true, false},
      {"grid empty, code 2: save only", -1, 2, empty, true, true, true, false},
      {"grid empty, code 3: both", -1, 3, empty, true, true, true, true},
      {"grid empty, code 3 without right 25", -1, 3, empty, false, true, true, false},
      {"grid partial", -1, 1, partial, true, true, false, false},
      {"grid partial, code 3", -1, 3, partial, true, true, false, false},
      {"the chosen sheet is not the one held", -1, 1, complete, true, false, false, false},
      {"clerk empty", 0, 1, complete, true, true, false, false},
      {"issuer empty", 1, 1, complete, true, true, false, false},
      {"log empty", 2, 1, complete, true, true, false, false},
      {"sheet empty", 3, 1, complete, true, true, false, false},
      {"work sheet empty", 4, 1, complete, true, true, false, false},
      {"odometer empty", 5, 1, complete, true, true, false, false},
      {"plaque colour empty", 6, 1, complete, true, true, false, false},
      {"clerk empty, code 3, grid empty", 0, 3, empty, true, true, false, false},
      {"plaque colour empty, code 3, grid empty", 6, 3, empty, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round sets every control again, so nothing is carried over from the case before.
    frame->ebUgyintezo->SetText(c.emptyField == 0 ? "" : "Ügyintéző Ügyes");
    frame->ebFelulvizsgalatVegzo->SetText(c.emptyField == 1 ? "" : "Tanúsító Tamás");
    frame->cbNaplo->SetItemIndex(c.emptyField == 2 ? -1 : ItemOf(frame->cbNaplo, "B0001"));
    // Setting the index does not reserve the sheet. The module therefore still holds B100 when
    // B101 is shown, which is exactly the state of the unreserved case.
    frame->cbIgazololapSzam->SetItemIndex(
        c.emptyField == 3 ? -1 : ItemOf(frame->cbIgazololapSzam, c.reserved ? "B100" : "B101"));
    frame->meMunkalapszam->SetText(c.emptyField == 4 ? "" : "12345");
    frame->meKMOraallas->SetText(c.emptyField == 5 ? "" : "45000");
    frame->cbPlakettSzin->SetItemIndex(c.emptyField == 6 ? -1 : ItemOf(frame->cbPlakettSzin, "Piros"));
    // The codes count from 1 and the items from 0: code 3, without technical examination, is item
    // 2.
    frame->cbFelulvizsgalatMinositese->SetItemIndex(c.qualification - 1);
    if (c.grid == empty)
      EmptyGrid();
    else
      FillGrid(c.grid == complete);
    held = c.right ? std::set<long>{23, 24, 25} : std::set<long>{23, 24};
    // The function returns the state of the save action, so the result and the action itself must
    // agree.
    EXPECT_EQ(c.save, dm->UpdateSaveActions(true));
    EXPECT_EQ(c.save, dm->aMent->Enabled());
    EXPECT_EQ(c.print, dm->aNyomtat->Enabled());
  }
}

// Rows of the grid for the completeness test: the measurement type of each row and its cells.
struct GridCase {
  const char* name;
  // The types decide what each row stands for, so the rules go by type and not by the bare
  // position in the grid.
  std::vector<int> types;                      // measurement type code of each data row
  std::vector<std::vector<const char*>> rows;  // columns 1.. of each data row
  int fuel;
  const char* sheet;
  bool complete;
  // Has a default so that only the cases about class 1 need to name it.
  int cls = 4;  // the vehicle's environmental class
};

// A row counts as filled when column 1 or column 2 holds a limit and the measured value is there.
// On a petrol sheet row 2 is not required and one of rows 9 and 10 is enough; on a diesel sheet
// one of rows 8 and 9 is enough. The first letter of the sheet, in either case, decides which rule
// applies. The fuel decides which measured columns are asked for: none for 4, column 4 for 5, and
// column 3 as well for 6.
TEST_F(Page, TheGridIsCompleteByTheRulesOfPetrolAndDieselInspections) {
  Open();
  const std::vector<int> petrol = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<int> diesel = {11, 12, 13, 14, 15, 16, 17, 18, 19};
  auto rows = [](int n, std::vector<const char*> cells) {
    return std::vector<std::vector<const char*>>(static_cast<size_t>(n), cells);
  };
  // Takes the rows by value and returns the changed copy, so the full tables stay untouched and
  // calls can be nested. The row number counts from 1, as in the rules.
  auto with = [](std::vector<std::vector<const char*>> all, int row, std::vector<const char*> cells) {
    all[static_cast<size_t>(row - 1)] = cells;
    return all;
  };
  // Two ways to hold the same rule: the petrol rows have their limit in column 2, the diesel rows
  // in column 1.
  const auto full = rows(10, {"", "1", "1"});
  const auto dieselFull = rows(9, {"1", "", "1"});
  // Rows 9 and 10 are tried in all their combinations, and with only nine rows an empty row 9 does
  // not count against the grid. A type that is not known, here 99, is passed over even when its
  // row is empty.
  const std::vector<GridCase> cases = {
      {"petrol, every row filled", petrol, full, 1, "B100", true},
      {"petrol, the factory limit stands for the limit", petrol, rows(10, {"1", "", "1"}), 1, "B100", true},
      {"petrol, row 4 without measured value", petrol, with(full, 4, {"", "1", ""}), 1, "B100", false},
      {"petrol, row 1 without either limit", petrol, with(full, 1, {"", "", "1"}), 1, "B100", false},
      {"petrol, row 2 is not required", petrol, with(full, 2, {"", "", ""}), 1, "B100", true},
      {"petrol, row 9 fails and row 10 holds", petrol, with(full, 9, {"", "", ""}), 1, "B100", true},
      {"petrol, rows 9 and 10 fail", petrol, with(with(full, 9, {"", "", ""}), 10, {"", "", ""}), 1, "B100", false},
      {"petrol, row 9 holds, row 10 fails", petrol, with(full, 10, {"", "", ""}), 1, "B100", true},
      {"petrol, exactly nine rows, row 9 empty",
       {1, 2, 3, 4, 5, 6, 7, 8, 9},
       with(rows(9, {"", "1", "1"}), 9, {"", "", ""}),
       1,
       "B100",
       true},
      {"petrol, row 8 fails", petrol, with(full, 8, {"", "1", ""}), 1, "B100", false},
      {"diesel, rows 8 and 9 both empty", diesel, with(with(dieselFull, 8, {"", "", ""}), 9, {"", "", ""}), 2, "D200",
       false},
      {"diesel, row 8 filled only", diesel, with(dieselFull, 9, {"", "", ""}), 2, "D200", true},
      {"diesel in lower case, row 9 filled only", diesel, with(dieselFull, 8, {"", "", ""}), 2, "d200", true},
      {"diesel, row 8 without measured value, row 9 empty", diesel,
       with(with(dieselFull, 8, {"1", "", ""}), 9, {"", "", ""}), 2, "D200", false},
      {"diesel, a required row empty", diesel, with(dieselFull, 3, {"", "", ""}), 2, "D200", false},
      {"the same rows under a petrol sheet: row 8 and 9 count", diesel,
       with(with(dieselFull, 8, {"", "", ""}), 9, {"", "", ""}), 2, "B100", false},
      {"fuel 4 asks no measured value", petrol, rows(10, {"", "1", ""}), 4, "B100", true},
      {"fuel 5, five columns, column 4 empty", petrol, rows(10, {"", "1", "", ""}), 5, "B100", false},
      {"fuel 5, five columns, column 4 filled", petrol, rows(10, {"", "1", "", "1"}), 5, "B100", true},
      {"fuel 6, five columns, column 3 empty", petrol, rows(10, {"", "1", "", "1"}), 6, "B100", false},
      {"a row of an unknown type takes no part", {99, 1}, {{"", "", ""}, {"1", "", "1"}}, 1, "B100", true},
      // The lambda rows of an uncatalysed vehicle take no input ("---"): they ask for nothing.
      {"class 01, rows 9 and 10 take no value", petrol, with(with(full, 9, {"", "", ""}), 10, {"", "", ""}), 1, "B100",
       true, 1},
      {"class 01, the rows before them still count", petrol,
       with(with(with(full, 9, {"", "", ""}), 10, {"", "", ""}), 5, {"", "1", ""}), 1, "B100", false, 1},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The module's state is set directly, without a search or a log, so each case controls the
    // rows, fuel, class and sheet on its own.
    dm->MeresTipusok.clear();
    for (int t : c.types) {
      TdmTanusitvanyKiadas::Meres_tipus row{};
      std::strcpy(row.MTIP_ID, Id(t).c_str());
      dm->MeresTipusok.push_back(row);
    }
    vcl::TStringGrid* grid = frame->sgTechnikaiAdatok;
    // One more than the data in each direction, for the heading row and column. A case with four
    // cells per row thus gives the five columns of fuels 5 and 6.
    grid->SetColCount(static_cast<int>(c.rows[0].size()) + 1);
    grid->SetRowCount(static_cast<int>(c.rows.size()) + 1);
    for (size_t r = 0; r < c.rows.size(); ++r)
      for (size_t col = 0; col < c.rows[r].size(); ++col)
        grid->SetCells(static_cast<int>(col) + 1, static_cast<int>(r) + 1, c.rows[r][col]);
    std::strcpy(dm->Context->Gepjarmu_.HA_ID, Id(c.fuel).c_str());
    std::strcpy(dm->Context->Gepjarmu_.KVO_ID, Id(c.cls).c_str());
    // Only the name is set and no lock is taken; the test needs it for its first letter.
    dm->FoglaltIglap = c.sheet;
    EXPECT_EQ(c.complete, dm->IsTechnicalGridComplete());
  }
}

TEST_F(Page, TheInitialRefreshReadsTheCodeTablesOnceAndALaterOneClearsTheVehicle) {
  // The initial refresh fills the code lists; the later ones with false keep them and empty what
  // belongs to one vehicle.
  ASSERT_EQ(0, dm->Refresh(true));
  EXPECT_EQ((std::vector<std::string>{"Megfelelt", "Nem felelt meg", "Műszaki vizsga nélkül"}),
            Items(frame->cbFelulvizsgalatMinositese));
  EXPECT_EQ((std::vector<std::string>{"Kék", "Piros"}), Items(frame->cbPlakettSzin));
  EXPECT_EQ("2004.02.29", vcl::FromQt(frame->laKelt->text()));
  EXPECT_EQ("__.__.__", vcl::FromQt(frame->laErv->text()));
  EXPECT_FALSE(dm->aMent->Visible());
  EXPECT_FALSE(dm->aKeresTanusitvany->Visible());
  EXPECT_FALSE(dm->aMegsem->Visible());
  // Before any vehicle the address labels keep the format's comma and blanks.
  EXPECT_EQ(" ,  ", vcl::FromQt(frame->lTULCime->text()));
  EXPECT_EQ(" ,  ", vcl::FromQt(frame->lFHCime->text()));

  // The order of this block is that of a working day: empty page, vehicle, clerk, issuer. The
  // labels are then compared with the seeded addresses and names.
  ASSERT_EQ(0, dm->Refresh(false));
  dm->aRendszamKeresExecute();
  pickedEmployee = "D2";
  dm->aUgyintKeresExecute();
  pickedEmployee = "D1";
  dm->aTanadKeresExecute();
  EXPECT_EQ("9022 Győr, Telep utca 3", vcl::FromQt(frame->lFHCime->text()));
  EXPECT_EQ("Próba telephely", vcl::FromQt(frame->lFHNeve->text()));
  EXPECT_EQ("6720 Szeged, Virág utca 8", vcl::FromQt(frame->lTULCime->text()));
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRendszam->text()));
  EXPECT_EQ("Sólyom S1 ferdehátú", vcl::FromQt(frame->lTipusKivitel->text()));
  EXPECT_EQ("1999", frame->meForgHelyEv->Text());
  EXPECT_EQ("Ügyintéző Ügyes", frame->ebUgyintezo->Text());
  EXPECT_EQ("Tanúsító Tamás", frame->ebFelulvizsgalatVegzo->Text());

  ASSERT_EQ(0, dm->Refresh(false));
  EXPECT_EQ(3, frame->cbFelulvizsgalatMinositese->ItemCount()) << "the code tables are not read again";
  EXPECT_EQ(0, frame->cbFelulvizsgalatMinositese->ItemIndex());
  EXPECT_EQ(0, frame->cbNaplo->ItemCount());
  EXPECT_EQ(0, frame->cbIgazololapSzam->ItemCount());
  EXPECT_TRUE(dm->MeresTipusok.empty());
  EXPECT_TRUE(dm->Naplok.empty());
  // The lists and the vehicle record must both be emptied. A record left behind would let the next
  // save work on the previous vehicle.
  EXPECT_EQ("", Field(dm->Context->Gepjarmu_.GJ_ID));
  EXPECT_EQ("", vcl::FromQt(frame->lRendszam->text()));
  // The masked field may give back the blanks of its mask, so the test accepts blanks as well as
  // an empty text.
  EXPECT_EQ(std::string::npos, frame->meMunkalapszam->Text().find_first_not_of(' '));
  EXPECT_TRUE(dm->IsTechnicalGridEmpty());
  EXPECT_EQ("Ügyintéző Ügyes", frame->ebUgyintezo->Text()) << "the clerk still qualifies";
  EXPECT_EQ("Tanúsító Tamás", frame->ebFelulvizsgalatVegzo->Text());

  // Marks the clerk as deleted while his name is still on the page. The refresh must check both
  // people again in the database: the clerk goes, and the issuer, whose record is unchanged,
  // stays.
  Modify<TTanusitvanyBase::Dolgozo>(
      21, "D2", [](TTanusitvanyBase::Dolgozo& d) { d.DOL_TOROLT = 1; }, TTanusitvanyBase::Dolgozo::Fld::DOL_ID);
  ASSERT_EQ(0, dm->Refresh(false));
  EXPECT_EQ("", frame->ebUgyintezo->Text()) << "a deleted clerk is dropped";
  EXPECT_EQ("Tanúsító Tamás", frame->ebFelulvizsgalatVegzo->Text());
}

TEST_F(Page, ThePlaqueColourIsChosenOnlyForTheGasFuelsAndClassesOfTheRule) {
  Open();
  struct Case {
    int fuel, cls;
    const char* kept;  // the colour of the validity look-up
    bool enabled;
    int selected;
  };
  // The combo box is open for fuel 5 with class 8 or 9 and for fuel 8 with class 9 only. The kept
  // colour selects its item whether or not the box is enabled: the id ending in 2 gives item 1,
  // the one ending in 1 gives item 0, and the unknown 7 gives no choice.
  const std::vector<Case> cases = {
      {5, 8, "", true, -1},
      {5, 9, "", true, -1},
      {8, 9, "", true, -1},
      {8, 8, "", false, -1},
      {1, 4, "", false, -1},
      {5, 4, "", false, -1},
      {5, 8, "00000000000000000000002", true, 1},
      {1, 4, "00000000000000000000001", false, 0},
      {5, 8, "00000000000000000000007", true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fuel) + "/" + std::to_string(c.cls) + " " + c.kept);
    // A choice is set beforehand, so the -1 of a case shows that the old colour was really cleared
    // and not just never set.
    frame->cbPlakettSzin->SetItemIndex(0);
    std::strcpy(dm->Context->Gepjarmu_.HA_ID, Id(c.fuel).c_str());
    std::strcpy(dm->Context->Gepjarmu_.KVO_ID, Id(c.cls).c_str());
    dm->Context->PlakettSzin = c.kept;
    dm->ShowVehicleData();
    EXPECT_EQ(c.enabled, frame->cbPlakettSzin->isEnabled());
    EXPECT_EQ(c.selected, frame->cbPlakettSzin->ItemIndex());
  }
}

TEST_F(Page, APlateSearchShowsTheObdPanelForClassesTenAndThirteenAndAChassisSearchKeepsIt) {
  struct Case {
    const char* vehicle;
    bool shown;
  };
  for (const Case& c : std::vector<Case>{{"V3", true}, {"V8", true}, {"V1", false}, {"V14", false}}) {
    SCOPED_TRACE(c.vehicle);
    Open();
    // The box is ticked before the search, so finding it clear afterwards shows that the plate
    // search resets it, even for a vehicle whose panel is hidden.
    frame->cbOBD->setChecked(true);
    PickedVehicle() = c.vehicle;
    dm->aRendszamKeresExecute();
    EXPECT_EQ(c.shown, !frame->pOBD->isHidden());
    EXPECT_FALSE(frame->cbOBD->isChecked());
    // The key tells which search was run: 28007 is the one by plate, and the chassis search below
    // must use 28014.
    EXPECT_EQ(28007, searchKeys().back());
  }
  Find("V3");
  frame->cbOBD->setChecked(true);
  // V1 found by its plate would hide the panel. Found by its chassis number it leaves the panel
  // and the tick as V3 had them, although the page already shows the plate of V1.
  PickedVehicle() = "V1";
  dm->aAlvazszamKeresExecute();
  EXPECT_EQ(28014, searchKeys().back());
  EXPECT_FALSE(frame->pOBD->isHidden());
  EXPECT_TRUE(frame->cbOBD->isChecked());
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRendszam->text()));
}

TEST_F(Page, SearchesThatFindNoCompleteVehicleEndWithTheContextsMessageAndNothingListed) {
  // Gives the owner link of V13 an end. The vehicle itself is still stored, but without a current
  // owner it counts as not found.
  Modify<TTanusitvanyBase::Gepj_ugyfel>(
      22, "L13", [](TTanusitvanyBase::Gepj_ugyfel& l) { l.GJUF_VEGE = 1700000000; },
      TTanusitvanyBase::Gepj_ugyfel::Fld::GJUF_ID);
  struct Case {
    const char* name;
    const char* vehicle;
    int result;
    std::vector<std::string> infos;
  };
  const std::string incomplete = "Gépjármű kiválasztása|Hiba|A gépjármű adatai hiányosan vannak kitöltve!";
  // The result 2 is a cancelled window and brings no message; 1 is a choice that then fails on the
  // data. V5 has a date that does not exist, V6 no mass and V7 an incomplete owner.
  const std::vector<Case> cases = {
      {"cancelled", "V1", 2, {}},
      {"30 February", "V5", 1, {incomplete}},
      {"mass 0", "V6", 1, {incomplete}},
      {"owner without payer type",
       "V7",
       1,
       {"Gépjármű kiválasztása|Hiba|A gépjárműhöz rendelt ügyfél adatai hiányosan vannak kitöltve!"}},
      {"the owner link has ended", "V13", 1, {"Gépjármű kiválasztása|Hiba|A keresett gépjármű nem található!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    infos.clear();
    // Cleared before the search because only a vehicle that was really found may set it.
    shared->UnsavedData = false;
    PickedVehicle() = c.vehicle;
    PickResult() = c.result;
    dm->aRendszamKeresExecute();
    EXPECT_EQ(c.infos, infos);
    EXPECT_EQ(0, frame->cbNaplo->ItemCount());
    EXPECT_TRUE(dm->Naplok.empty());
    EXPECT_FALSE(shared->UnsavedData);
  }
  PickResult() = 1;
  infos.clear();
  // The context is asked directly here. An id that does not exist and a vehicle whose owner link
  // has ended give the same message, hence the text twice.
  EXPECT_FALSE(dm->Context->FindVehicle("V99"));
  EXPECT_FALSE(dm->Context->FindVehicle("V13"));
  EXPECT_EQ((std::vector<std::string>(2, "Gépjármű kiválasztása|Hiba|A keresett gépjármű nem található!")), infos);
}

TEST_F(Page, AFoundVehicleListsItsLogsAndSetsTheUnsavedFlag) {
  shared->UnsavedData = false;
  Find("V1");
  // The text after the check is evaluated only when the check fails, and then there is a first
  // message, so front() is never called on an empty list.
  EXPECT_TRUE(infos.empty()) << infos.front();
  EXPECT_TRUE(shared->UnsavedData);
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRendszam->text()));
  EXPECT_EQ((std::vector<std::string>{"B0001", "B0003"}), Items(frame->cbNaplo));
}

// A module whose certificate rows of log N1 cannot be read.
class UnreadableLog : public TdmTanusitvanyKiadas {
public:
  using TdmTanusitvanyKiadas::TdmTanusitvanyKiadas;

protected:
  // Only N1 answers with an error; the other logs go through the normal reading. This shows what
  // one unreadable log does to a list that is otherwise in order.
  int ReadLogCertificates(const Naplo& log, std::vector<Tanusitvany>& rows) override {
    if (Field(log.NAP_ID) == "N1") return 10054;
    return TdmTanusitvanyKiadas::ReadLogCertificates(log, rows);
  }
};

TEST_F(Page, TheLogListHoldsOpenLogsOfTheFuelsSheetTypesWithASheetOnHand) {
  struct Case {
    const char* name;
    const char* vehicle;
    std::vector<std::string> logs;
  };
  // N1 on hand; N5 without rows stays; N2 is diesel; N3 replacement; N4 settled; N6 used; N7 in
  // store 5; N8 its first piece with a quantity lies in store 6; N9 a type of no sheet.
  const std::vector<Case> cases = {
      {"petrol", "V1", {"B0001", "B0003"}},
      {"diesel", "V2", {"D0001"}},
      {"fuel 6: sheet type 4 belongs to petrol logs", "V10", {"B0001", "B0003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find(c.vehicle);
    EXPECT_EQ(c.logs, Items(frame->cbNaplo));
    ASSERT_EQ(c.logs.size(), dm->Naplok.size());
    // The value attached to each item is an index into Naplok. The comparison goes through it
    // because the save and the choice of a log find their record that way, and not by the position
    // shown.
    for (int i = 0; i < frame->cbNaplo->ItemCount(); ++i)
      EXPECT_EQ(frame->cbNaplo->ItemText(i),
                Field(dm->Naplok[static_cast<size_t>(frame->cbNaplo->ItemObject(i))].NAP_SZAM));
  }
  Find("V1");
  // A second module on the same page, so it fills the same combo box. Its context starts empty,
  // which is why the petrol fuel is set by hand. B0001 belongs to N1 and drops out, while B0003
  // stays.
  UnreadableLog other(frame.get(), shared.get());
  std::strcpy(other.Context->Gepjarmu_.HA_ID, Id(1).c_str());
  other.FillLogAndSheetLists();
  EXPECT_EQ((std::vector<std::string>{"B0003"}), Items(frame->cbNaplo)) << "a log whose rows cannot be read is dropped";
}

TEST_F(Page, ChoosingALogSetsValidityPlaqueColourListsAndGrid) {
  struct Case {
    const char* name;
    const char* vehicle;
    const char* log;
    const char* valid;
    const char* colour;
    std::vector<std::string> infos;
  };
  // All dates are counted from 29 February 2004. Four years on there is a 29 February again; three
  // years on, in 2007, there is none and the 28th is taken. Where no rule fits, the date stays a
  // pattern, the colour stays empty and one warning comes.
  const std::vector<Case> cases = {
      {"4 years from a leap day", "V1", "B0001", "2008.02.29", "Piros", {}},
      {"use 5 enters as use 2: 3 years", "V9", "B0001", "2007.02.28", "Kék", {}},
      {"no rule",
       "V4",
       "B0001",
       "__.__.__",
       "",
       {"Tanúsítvány kiadás|Figyelem|Az autóadatok alapján a plakettszín és az évjárat nem meghatározható!"}},
      {"diesel", "V2", "D0001", "2008.02.29", "Kék", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find(c.vehicle);
    infos.clear();
    ASSERT_TRUE(Choose(frame->cbNaplo, c.log));
    EXPECT_EQ("2004.02.29", vcl::FromQt(frame->laKelt->text()));
    EXPECT_EQ(c.valid, vcl::FromQt(frame->laErv->text()));
    EXPECT_EQ(c.colour, frame->cbPlakettSzin->Text());
    // The red plaques have run out: that warning is another test's.
    std::vector<std::string> validity;
    // Choosing a log may also warn about the stock of its colour. Those messages are left out, so
    // only the ones about the validity are compared.
    for (const std::string& info : infos)
      if (info.find("plakettek elfogytak") == std::string::npos) validity.push_back(info);
    EXPECT_EQ(c.infos, validity);
  }
  // A replacement log gives no fuel kind: the rule without one applies.
  Find("V1");
  // The same vehicle that had red plaques in a petrol log now gets blue ones, so the colour
  // depends on the log and not on the vehicle alone.
  dm->ApplyVehicleData("P0001");
  EXPECT_EQ("Kék", frame->cbPlakettSzin->Text());
  EXPECT_EQ(4, dm->Context->ErvenyessegEv);

  Find("V1");
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
  EXPECT_EQ((std::vector<std::string>{"B100", "B101"}), Items(frame->cbIgazololapSzam));
  EXPECT_EQ("B100", frame->cbIgazololapSzam->Text()) << "the first sheet is chosen";
  ASSERT_EQ(3, frame->lvSzemrevetelezes->ItemCount());
  EXPECT_EQ("Kipufogórendszer", frame->lvSzemrevetelezes->Caption(0));
  EXPECT_EQ(0, frame->lvSzemrevetelezes->SubItemImage(0, 0));
  EXPECT_EQ(0, frame->lvSzemrevetelezes->ItemIndex());
  // The heading row and one row for each of the ten measurement types of a petrol log.
  EXPECT_EQ(11, frame->sgTechnikaiAdatok->RowCount());
  // A log without rows brings no sheet.
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0003"));
  EXPECT_EQ(0, frame->cbIgazololapSzam->ItemCount());
}

// Another workplace: locks the certificate of the sheet named, says 'L', and on 'R' releases it
// and says 'U'; on 'T' tries to lock B100 and answers 'Y' (then releases) or 'N'; ends on 'Q'.
int HoldSheet(qeltest::ChildProcess& self, const std::vector<std::string>& args) {
  // Runs in a child process, so its locks belong to a real second process. Its arguments are the
  // station's file and a sheet, or "-" for none. The value returned is the exit code that the test
  // reads with Wait: 4 says that the sheet could not be locked at the start.
  TdmShared shared;
  if (const int failed = qeltest::OpenOtherWorkplace(args[0], shared); failed != 0) return failed;
  TTanusitvanyBase context(&shared);
  std::string holder;
  if (args[1] != "-" && context.LockSheetCertificate(args[1], holder) != 0) return 4;
  // Sent only after the lock is held, so a test that has received it can rely on the sheet being
  // taken.
  self.Send('L');
  for (;;) {
    const char command = self.Receive();
    if (command == 'R') {
      context.UnlockSheetCertificate(args[1]);
      self.Send('U');
    } else if (command == 'T') {
      const bool got = context.LockSheetCertificate("B100", holder) == 0;
      if (got) context.UnlockSheetCertificate("B100");
      self.Send(got ? 'Y' : 'N');
    } else {
      return 0;
    }
  }
}
// The variable exists only so that the role is registered before main runs. Its name must match
// the one the tests pass to ChildProcess.
const bool kHoldSheet = qeltest::RegisterChildRole("hold-sheet", HoldSheet);

TEST_F(Page, AReservedSheetIsRefusedToTheOtherWorkplaceUntilThePageIsLeft) {
  qeltest::ChildProcess child("hold-sheet", {station.File(), "-"});
  // If the child does not report, the exit code in the failure text tells where it stopped.
  ASSERT_EQ('L', child.Receive()) << child.Wait();
  Find("V1");
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
  ASSERT_EQ("B100", dm->FoglaltIglap);
  child.Send('T');
  EXPECT_EQ('N', child.Receive());
  // Leaving the page must release the lock itself and not just forget the sheet; the child's
  // second attempt proves it.
  dm->OnPageLeave(nullptr);
  EXPECT_EQ("", dm->FoglaltIglap);
  child.Send('T');
  EXPECT_EQ('Y', child.Receive());
  child.Send('Q');
  EXPECT_EQ(0, child.Wait());
}

TEST_F(Page, ASheetHeldElsewhereIsAskedForAndCancelKeepsThePreviousSheetAndItsLock) {
  qeltest::ChildProcess child("hold-sheet", {station.File(), "B101"});
  ASSERT_EQ('L', child.Receive()) << child.Wait();
  Find("V1");
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
  ASSERT_EQ("B100", dm->FoglaltIglap);

  // The answer has to be in place before the choice, because the question comes up while Choose is
  // still running.
  vcl::MessageBoxService::Instance().Script({vcl::IDCANCEL});
  ASSERT_TRUE(Choose(frame->cbIgazololapSzam, "B101"));
  ASSERT_EQ(1u, Boxes().size());
  EXPECT_EQ("Foglalt igazolólap!", Boxes()[0].caption);
  EXPECT_EQ(std::string("A B101 számú igazolólapot már ") + clitest::kAdminName +
                " használja.\r\nKérem válasszon másikat, vagy várja megamíg a kívánt igazolólap felszabadul.",
            Boxes()[0].text);
  // The flags carry more than the buttons, so only the bits of the button type are compared.
  EXPECT_EQ(vcl::MB_RETRYCANCEL, Boxes()[0].flags & vcl::MB_TYPEMASK);
  EXPECT_EQ("B100", dm->FoglaltIglap);
  EXPECT_EQ("B100", frame->cbIgazololapSzam->Text());
  // Ours still holds B100.
  TdmShared second;
  // A third party besides the child, which is needed because the child holds B101. The code 10005
  // shows that our page never let go of B100 while it tried for the other sheet.
  second.SetConnection(station.Connect(clitest::kAdminName, clitest::kAdminPassword));
  for (int kind : {21, 22, 23}) ASSERT_EQ(0, second.GetDbHandler()->OpenDb(kind));
  TTanusitvanyBase there(&second);
  std::string holder;
  EXPECT_EQ(10005, there.LockSheetCertificate("B100", holder));

  // Retry after the other workplace let go.
  vcl::MessageBoxService::Instance().Reset();
  // The child releases B101 while the question is open, and its 'U' is awaited before Retry is
  // answered. Without that wait the second attempt could come before the release and bring up
  // another question.
  vcl::MessageBoxService::Instance().SetAnswerer([&child](const vcl::MessageBoxRecord&) {
    child.Send('R');
    EXPECT_EQ('U', child.Receive());
    return vcl::IDRETRY;
  });
  ASSERT_TRUE(Choose(frame->cbIgazololapSzam, "B101"));
  EXPECT_EQ(1u, Boxes().size());
  EXPECT_EQ("B101", dm->FoglaltIglap);
  // Works only once B100 has been released, so it shows that the page gave up the old sheet after
  // it had got the new one.
  EXPECT_EQ(0, there.LockSheetCertificate("B100", holder)) << "the previous sheet was released";
  EXPECT_EQ(10005, there.LockSheetCertificate("B101", holder));
  // Choosing the held sheet again asks nothing.
  vcl::MessageBoxService::Instance().Reset();
  ASSERT_TRUE(Choose(frame->cbIgazololapSzam, "B101"));
  EXPECT_TRUE(Boxes().empty());
  child.Send('Q');
  EXPECT_EQ(0, child.Wait());
}

TEST_F(Page, ASheetWithoutRecordsGivesOneWindowAndNoQuestion) {
  Find("V1");
  std::string holder;
  // ReserveSheet is called directly because no list offers a sheet without records. The failure is
  // not a matter of another holder, so there is nothing to retry: one message with the text of
  // 10002 and no question.
  EXPECT_FALSE(dm->ReserveSheet("B999", holder));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ((std::vector<std::string>{"Tanúsítvány kiadás|Hiba|" + DbHandler::GetErrorText(10002)}), infos);
  EXPECT_EQ("", dm->FoglaltIglap);
}

TEST_F(Page, APlaqueColourOutOfStockWarns) {
  Find("V4");
  struct Case {
    const char* colour;
    const char* article;  // "" keeps the row's own
    bool warns;
  };
  // Blue is on hand and red is not. The third case gives blue an article without stock, which
  // shows that the stock is looked up by the colour's article and not by its name.
  for (const Case& c :
       std::vector<Case>{{"Kék", "", false}, {"Piros", "", true}, {"Kék", "00000000000000000000009", true}}) {
    SCOPED_TRACE(std::string(c.colour) + " " + c.article);
    infos.clear();
    // The colour list is read once and not for each case, so the changed article is put back at
    // the end of the round.
    const auto saved = dm->PlakettSzinek;
    if (*c.article != 0) std::strcpy(dm->PlakettSzinek[0].CIKK_ID, c.article);
    ASSERT_TRUE(Choose(frame->cbPlakettSzin, c.colour));
    const std::vector<std::string> expected = c.warns
                                                  ? std::vector<std::string>{std::string("Tanúsítvány kiadás|Hiba|A ") +
                                                                             c.colour + " színű plakettek elfogytak!"}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(expected, infos);
    dm->PlakettSzinek = saved;
  }
}

TEST_F(Page, ThePickActionsLoadTheClerkAndTheIssuer) {
  Open();
  pickedEmployee = "D2";
  dm->aUgyintKeresExecute();
  pickedEmployee = "D1";
  dm->aTanadKeresExecute();
  // From here the pick is cancelled. D3 is set all the same, to show that the choice of a
  // cancelled window is not taken over.
  employeeResult = 2;
  pickedEmployee = "D3";
  dm->aUgyintKeresExecute();
  // The window is asked for type 2 for a clerk and type 1 for an issuer. The third entry shows
  // that it did open for the cancelled pick.
  EXPECT_EQ((std::vector<std::string>{Id(2), Id(1), Id(2)}), pickedTypes);
  EXPECT_EQ("Ügyintéző Ügyes", frame->ebUgyintezo->Text());
  EXPECT_EQ("Tanúsító Tamás", frame->ebFelulvizsgalatVegzo->Text());
}

TEST_F(Page, TheVisualInspectionListCyclesItsEvaluations) {
  Find("V1");
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
  vcl::TListView* list = frame->lvSzemrevetelezes;
  std::vector<int> seen;
  // From state 0 three double clicks give 1, 2 and 0 again. The space bar then moves one step to
  // 1, and any other key, here x, leaves it there.
  for (int i = 0; i < 3; ++i) {
    frame->lvSzemrevetelezesDblClick();
    seen.push_back(list->SubItemImage(0, 0));
  }
  char key = ' ';
  frame->lvSzemrevetelezesKeyPress(key);
  seen.push_back(list->SubItemImage(0, 0));
  key = 'x';
  frame->lvSzemrevetelezesKeyPress(key);
  seen.push_back(list->SubItemImage(0, 0));
  EXPECT_EQ((std::vector<int>{1, 2, 0, 1, 1}), seen);
  // The list depends on the inspection type: type 2 has two items of its own, which replace the
  // three of the petrol log.
  ASSERT_EQ(0, dm->FillVisualInspectionList(Id(2)));
  EXPECT_EQ(2, list->ItemCount());
  EXPECT_EQ("Füstölés", list->Caption(0));
}

// Each evaluation shows as its own drawn image in the "Értékelés" column: the clerk sees the state
// he sets (a red cross, a green tick, a grey dash).
TEST_F(Page, TheVisualInspectionListDrawsEachEvaluation) {
  Find("V1");
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
  vcl::TListView* list = frame->lvSzemrevetelezes;
  ASSERT_GE(list->ItemCount(), 1);
  frame->resize(1280, 800);
  frame->show();
  // The colours are read from pixels, so the window must really be on the screen before anything
  // is drawn into an image.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // The dominant hue of the image in the first row's evaluation cell.
  auto drawn = [&]() -> QColor {
    // Column 1 of the view is the first sub-item, because column 0 holds the caption.
    const QRect cell = list->visualRect(list->model()->index(0, 1));
    // Unselected, so the images show in their own colours.
    list->SetSelected(0, false);
    const QImage image = list->viewport()->grab(cell).toImage();
    list->SetSelected(0, true);
    int red = 0, green = 0, grey = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // A pixel counts for a colour only if that channel stands clearly above the others, so
        // blended edges do not count. Grey needs three nearly equal channels between 80 and 140,
        // which leaves out a white background and black text.
        if (c.red() > c.green() + 80 && c.red() > c.blue() + 80)
          ++red;
        else if (c.green() > c.red() + 60 && c.green() > c.blue() + 60)
          ++green;
        else if (std::abs(c.red() - c.green()) < 12 && std::abs(c.green() - c.blue()) < 12 && c.red() > 80 &&
                 c.red() < 140)
          ++grey;
      }
    // More than four pixels are needed, so a stray one decides nothing. Red is asked first, then
    // green, then grey. An image with none of them gives an invalid colour, which equals none of
    // the expected ones.
    return red > 4 ? QColor(Qt::red) : green > 4 ? QColor(Qt::green) : grey > 4 ? QColor(Qt::gray) : QColor();
  };
  std::vector<QColor> seen{drawn()};
  for (int i = 0; i < 2; ++i) {
    frame->lvSzemrevetelezesDblClick();
    // Lets the list repaint before it is read again.
    QApplication::processEvents();
    seen.push_back(drawn());
  }
  EXPECT_EQ((std::vector<QColor>{QColor(Qt::red), QColor(Qt::green), QColor(Qt::gray)}), seen);
}

TEST_F(Page, TheClassListHoldsPetrolVehiclesOfFiveEngineAndClassificationPairs) {
  struct Case {
    int fuel, engine, classification;
    bool in;
  };
  // The five accepted pairs of engine and classification are 7/5, 16/2, 20/1, 20/12 and 20/15. The
  // last three rows show that the fuel counts too, and that the parts of two accepted pairs cannot
  // be mixed: 7/2 and 16/5 are both refused.
  const std::vector<Case> cases = {{1, 7, 5, true},   {1, 16, 2, true}, {1, 20, 1, true}, {1, 20, 12, true},
                                   {1, 20, 15, true}, {2, 7, 5, false}, {1, 7, 2, false}, {1, 16, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fuel) + "/" + std::to_string(c.engine) + "/" + std::to_string(c.classification));
    // Each round reads V1 and rewrites it with the three values of the case, because the context
    // takes the vehicle from the database by its id.
    TTanusitvanyBase::Gepjarmu v{};
    std::strcpy(v.GJ_ID, "V1");
    ASSERT_EQ(0, Db().FindRec(22, v, v.kRecNo, TTanusitvanyBase::Gepjarmu::Fld::GJ_ID));
    std::strcpy(v.HA_ID, Id(c.fuel).c_str());
    std::strcpy(v.MKK_ID, Id(c.engine).c_str());
    std::strcpy(v.BES_ID, Id(c.classification).c_str());
    ASSERT_EQ(0, Db().ModRec(22, v, v.kRecNo, TTanusitvanyBase::Gepjarmu::Fld::GJ_ID));
    EXPECT_EQ(c.in, dm->Context->IsVehicleInClassList("V1"));
  }
  // A vehicle that is not stored is simply not in the list.
  EXPECT_FALSE(dm->Context->IsVehicleInClassList("V99"));
}

TEST(InstrumentSerial, TheFirstAcceptedSerialIsSetElseThePlaceholder) {
  // The helper gets the function itself and runs its own table of serials against it.
  qeltest::ExpectInstrumentSerialChoice(QelMuszMap::ChooseInstrumentSerial);
  QelMuszMap map;
  // The keys go in unsorted and without contents. They must come back as a set, so an instrument
  // is listed even if nothing is assigned to it.
  map.SetInstrumentMap({{"B200", {}}, {"A100", {}}, {"1111111", {}}});
  EXPECT_EQ((std::set<std::string>{"1111111", "A100", "B200"}), map.GetInstrumentSerials());
}

}  // namespace issuing_page_module
