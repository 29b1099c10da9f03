// The measurement-only page driven as a clerk drives it, offscreen on the issuing page's station
// with formats of both sheet kinds: the start and the rights, the searches and the formats they
// offer, the rule of the save actions, the grid's completeness, masks and keys, the grid's build
// with its factory column, and the checks before a save.
#include <QTest>

#include "CsakMeresStation.h"
#include "PlainText.h"

namespace csakmeres_test {

using Page = CsakMeresPage;

// Open runs Init(true) once and Init(false) on each call, so the second and third cases reach the
// page through Init(false) alone. That call therefore has to work out the enabled state of both
// searches again from the current rights, and later decide again which chosen persons still
// qualify.
TEST_F(Page, InitFollowsTheRightsThenTheDataRuleAndKeepsPersonsWhileTheyQualify) {
  struct Case {
    const char* name;
    std::set<long> rights;
    bool plate, chassis;
  };
  for (const Case& c : std::vector<Case>{
           {"both", {32, 33}, true, true}, {"plate only", {32}, true, false}, {"chassis only", {33}, false, true}}) {
    SCOPED_TRACE(c.name);
    // The right check given to the module reads this set at the moment it is asked, so replacing
    // the set changes the rights without building a new module or frame.
    held = c.rights;
    Open();
    EXPECT_EQ(c.plate, dm->aRendszamKereses->Enabled());
    EXPECT_EQ(c.chassis, dm->aAlvazszamKereses->Enabled());
    // Right 33 alone enables no save: nothing is filled.
    EXPECT_FALSE(dm->aNyomtat->Enabled());
    EXPECT_FALSE(dm->aMent->Enabled());
  }
  EXPECT_EQ("2024.03.15", vcl::FromQt(frame->laKelt->text()));
  // No vehicle has been searched yet, so the expiry label shows its blank form while the issue
  // date already follows the scripted clock.
  EXPECT_EQ("__.__.__", vcl::FromQt(frame->laErv->text()));
  EXPECT_EQ((std::vector<std::string>{"Megfelelt", "Nem felelt meg", "Műszaki vizsga nélkül"}),
            (std::vector<std::string>{frame->cbFelulvizsgalatMinositese->ItemText(0),
                                      frame->cbFelulvizsgalatMinositese->ItemText(1),
                                      frame->cbFelulvizsgalatMinositese->ItemText(2)}));
  EXPECT_EQ("Megfelelt", frame->cbFelulvizsgalatMinositese->Text());
  EXPECT_EQ(5, frame->cbFormatum->ItemCount());
  EXPECT_EQ(-1, frame->cbFormatum->ItemIndex());
  EXPECT_EQ("Próba telephely", vcl::FromQt(frame->lFHNeve->text()));

  held = {32, 33};
  dm->aUgyintKeresExecute();
  dm->aTanadKeresExecute();
  // The picker notes each type it is asked for. The clerk search runs first and asks for type 2,
  // the issuer search asks for type 1. An exact comparison also shows that the openings above
  // asked for nobody.
  EXPECT_EQ((std::vector<std::string>{Id(2), Id(1)}), pickedTypes);
  Open();
  EXPECT_EQ("Ügyintéző Ügyes", frame->ebUgyintezo->Text());
  EXPECT_EQ("Tanúsító Tamás", frame->ebFelulvizsgalatVegzo->Text());
  // The clerk becomes an issuer: he no longer qualifies and is dropped; the issuer stays.
  Modify<dbs::noxkalap::DOLGOZO>(
      21, "D2", [](dbs::noxkalap::DOLGOZO& d) { SetText(d.DGT_ID, Id(1)); }, dbs::noxkalap::DOLGOZO::Fld::DOL_ID);
  // The change was written straight to the table, so it is this reopening that has to compare the
  // chosen persons with their stored types. Both fields were filled before it: the clerk's must be
  // emptied and the issuer's must survive.
  Open();
  EXPECT_EQ("", frame->ebUgyintezo->Text());
  EXPECT_EQ("Tanúsító Tamás", frame->ebFelulvizsgalatVegzo->Text());
}

// The cases share one page and their order matters. V2 comes after V1, so its 0 rows and 0
// subjective checks show that V1's eleven rows and three checks are gone while the user has not
// yet chosen a format.
TEST_F(Page, ASearchOffersTheFormatsOfTheFuelAndACancelledOneShowsNothing) {
  struct Case {
    const char* name;
    const char* vehicle;
    const char* shown;   // the registration number shown
    const char* format;  // the chosen format
    bool formatFree;     // the user chooses it
    int rows;            // the grid's rows
    int subjective;
  };
  const std::vector<Case> cases = {
      {"no format: loaded, not shown", "V11", "", "", false, 0, 0},
      {"one format, chosen and locked", "V1", "ABC123", "Benzines igazolólap", false, 11, 3},
      {"two formats, the user chooses", "V2", "DEF456", "", true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find(c.vehicle);
    EXPECT_EQ(c.shown, vcl::FromQt(frame->lRendszam->text()));
    EXPECT_EQ(c.format, frame->cbFormatum->Text());
    EXPECT_EQ(c.formatFree, frame->cbFormatum->isEnabled());
    // The count includes the header row: 11 stands for ten petrol types, and the diesel grid's 10
    // further down for nine types. Without a chosen format there is not even a header, so the
    // count is 0.
    EXPECT_EQ(c.rows, Grid().RowCount());
    EXPECT_EQ(c.subjective, frame->lvSzemrevetelezes->ItemCount());
  }
  // The user's choice of the second format builds the diesel grid.
  ASSERT_TRUE(Choose(frame->cbFormatum, "Dízel új igazolólap"));
  EXPECT_EQ(10, Grid().RowCount());
  EXPECT_EQ(2, frame->lvSzemrevetelezes->ItemCount());
  // The scripted clock stands at 15 March 2024 and this vehicle's validity is four years, which
  // gives 15 March 2028.
  EXPECT_EQ("2028.03.15", vcl::FromQt(frame->laErv->text()));
  EXPECT_TRUE(shared->UnsavedData);

  // Cancelled: no window, no vehicle, an empty grid; the work-sheet number typed before the search
  // stays and the labels keep what they showed.
  Find("V1");
  frame->meMunkalapszam->SetText("123");
  // Windows noted by the earlier searches are dropped here, so the empty list checked below speaks
  // for the cancelled search alone.
  infos.clear();
  // The result 2 plays the cancelled dialog. A different vehicle is still offered beside it, so a
  // page that ignored the result would load V2 and fail the checks on the vehicle id and on the
  // registration number shown.
  PickResult() = 2;
  PickedVehicle() = "V2";
  dm->aAlvazszamKeresesExecute();
  EXPECT_EQ(28014, searchKeys().back());
  EXPECT_TRUE(infos.empty());
  EXPECT_EQ("", Text(dm->context->Gepjarmu_.GJ_ID));
  EXPECT_EQ("123", plaintext::TrimWhitespace(frame->meMunkalapszam->Text()));
  // Either no row at all or the header alone counts as an empty grid here.
  EXPECT_GE(1, Grid().RowCount());
  EXPECT_EQ("ABC123", vcl::FromQt(frame->lRendszam->text()));
}

// The vehicles alternate between a shown and a hidden panel, so a search has to switch it in both
// directions and cannot pass by leaving it as the previous vehicle had it.
TEST_F(Page, TheObdPanelBelongsToClassesTenAndThirteen) {
  for (const auto& [vehicle, shown] :
       std::vector<std::pair<std::string, bool>>{{"V3", true}, {"V1", false}, {"V8", true}, {"V2", false}}) {
    SCOPED_TRACE(vehicle);
    Find(vehicle);
    // isHidden tells whether the panel itself was hidden. isVisible would also be false when a
    // parent widget is not on screen, which would make the check depend on the frame being shown.
    EXPECT_EQ(shown, !frame->pOBD->isHidden());
    EXPECT_FALSE(frame->cbOBD->isChecked());
  }
}

TEST_F(Page, ThePlaqueColourIsChosenByHandOnlyForTheThreeFuelAndClassPairs) {
  Find("V1");
  EXPECT_FALSE(frame->cbPlakettSzin->isEnabled());
  EXPECT_EQ("Piros", frame->cbPlakettSzin->Text());
  struct Case {
    int fuel, cls;
    bool byHand;
  };
  for (const Case& c : std::vector<Case>{{5, 8, true}, {5, 9, true}, {8, 9, true}, {8, 8, false}}) {
    SCOPED_TRACE(std::to_string(c.fuel) + "/" + std::to_string(c.cls));
    // Fuel and class are written into the loaded vehicle and the page is refreshed by
    // ShowVehicleData, so the pairs are tried without a seeded vehicle for each one.
    SetText(dm->context->Gepjarmu_.HA_ID, Id(c.fuel));
    SetText(dm->context->Gepjarmu_.KVO_ID, Id(c.cls));
    // A colour is chosen before each refresh. For a pair chosen by hand, such as fuel 5 with class
    // 8, the empty text below then proves that the refresh cleared it; without this step a colour
    // box that was already empty would pass as well.
    frame->cbPlakettSzin->SetItemIndex(0);
    dm->ShowVehicleData();
    EXPECT_EQ(c.byHand, frame->cbPlakettSzin->isEnabled());
    // By hand: no colour until the user picks one; otherwise the validity's colour.
    EXPECT_EQ(c.byHand ? "" : "Piros", frame->cbPlakettSzin->Text());
  }
}

// A petrol grid that passes every check.
const std::vector<std::vector<std::string>> kPassingPetrol = {{"60-90", "", "80"},
                                                              {"", "", ""},
                                                              {"", "", ""},
                                                              {"800-900", "", "850"},
                                                              {"0,50-1,50", "", "1,00"},
                                                              {"300", "", "200"},
                                                              {"2500-3000", "", "2800"},
                                                              {"0,30", "", "0,20"},
                                                              {"0,970-1,030", "", "1,000"},
                                                              {"0,970-1,030", "", "1,000"}};

TEST_F(Page, TheSaveActionsFollowTheFieldsTheGridTheQualificationTheRightAndTheValidity) {
  struct Case {
    const char* name;
    std::function<void(Page&)> change;
    bool save, print;
  };
  // Columns 1 and 3, the factory limit and the measured value, are enough for a complete row on
  // this four-column grid, so the limit in column 2 stays empty. The ten rows are those of V1's
  // petrol grid.
  auto fillGrid = [](Page& p) {
    for (int r = 1; r <= 10; ++r) p.Row(r, {"1", "", "1"});
  };
  auto qualification = [](int n) { return [n](Page& p) { p.frame->cbFelulvizsgalatMinositese->SetItemIndex(n); }; };
  // clang-format off
  const std::vector<Case> cases = {
      {"fields filled, grid empty: the save alone", [](Page&) {}, true, false},
      {"grid complete: both", fillGrid, true, true},
      {"grid partial: none", [](Page& p) { p.Row(1, {"90", "", "80"}); }, false, false},
      {"no clerk", [](Page& p) { p.frame->ebUgyintezo->SetText(""); }, false, false},
      {"no issuer", [](Page& p) { p.frame->ebFelulvizsgalatVegzo->SetText(""); }, false, false},
      {"no worksheet", [](Page& p) { p.frame->meMunkalapszam->SetText(""); }, false, false},
      {"no odometer", [](Page& p) { p.frame->meKMOraallas->SetText(""); }, false, false},
      {"no colour", [](Page& p) { p.frame->cbPlakettSzin->SetItemIndex(-1); }, false, false},
      {"qualification 02, grid complete", [&](Page& p) { fillGrid(p); qualification(1)(p); }, true, true},
      {"qualification 03, grid empty: both", qualification(2), true, true},
      {"qualification 03 still needs the fields",
       [&](Page& p) { qualification(2)(p); p.frame->ebUgyintezo->SetText(""); }, false, false},
      {"qualification 03, grid partial: none", [&](Page& p) { qualification(2)(p); p.Row(1, {"90", "", ""}); },
       false, false},
      {"without right 33", [&](Page& p) { fillGrid(p); p.held = {32}; }, false, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last case takes right 33 away through this same set, so the rights are given back at the
    // start of each round. A case added after it then begins with both rights.
    held = {32, 33};
    Find("V1");
    FillHeader();
    // The catalogue's factory column cleared: an empty grid.
    for (int r = 1; r < Grid().RowCount(); ++r) Row(r, {"", "", ""});
    // The change comes last, on a fully filled header and an empty grid, so a case states just its
    // difference from the first one. Applied earlier, a filled or partly filled grid would be
    // wiped by the clearing loop.
    c.change(*this);
    // UpdateActions returns true when at least one of the two save actions may run. For the empty
    // grid with the default qualification that is the save alone, so the result is true although
    // printing stays disabled.
    EXPECT_EQ(c.save || c.print, dm->UpdateActions(true));
    EXPECT_EQ(c.save, dm->aMent->Enabled());
    EXPECT_EQ(c.print, dm->aNyomtat->Enabled());
  }
  // Fuel 5 in class 8 has no validity rule: with the colour chosen by hand neither save runs,
  // since the certificate would be valid until today.
  Find("V4");
  // The list is not cleared before this search, so the exact match also shows that the rounds
  // above opened no window.
  EXPECT_EQ(std::vector<std::string>{"Csak mérés|Figyelem|Az autóadatok alapján a plakettszín és az évjárat nem "
                                     "meghatározható!"},
            infos);
  EXPECT_EQ("__.__.__", vcl::FromQt(frame->laErv->text()));
  FillHeader();
  // The colour is chosen by hand, so with the header filled it is the missing validity, and not a
  // missing colour, that has to keep both actions disabled.
  frame->cbPlakettSzin->SetItemIndex(0);
  EXPECT_FALSE(dm->UpdateActions(true));
  EXPECT_FALSE(dm->aMent->Enabled());
  EXPECT_FALSE(dm->aNyomtat->Enabled());
}

// Each case starts from a grid with every row filled and then overwrites the rows it names, so an
// incomplete result can come only from those rows. The fuel decides how many columns count, and
// the sheet kind which rows may replace each other.
TEST_F(Page, CompletenessFollowsThePetrolRowNineRuleTheDieselAlternativeAndTheFuel) {
  struct Case {
    const char* name;
    const char* vehicle;
    const char* kind;  // the grid built for this sheet kind, empty: the search's
    std::vector<std::pair<int, std::vector<std::string>>> rows;  // rows changed from full
    bool complete;
  };
  const std::vector<std::string> blank = {"", "", "", ""};
  const std::vector<Case> cases = {
      {"petrol full", "V1", "", {}, true},
      {"petrol rows 1-9, later rows empty", "V1", "", {{10, blank}}, true},
      {"petrol row 9 incomplete, row 10 full", "V1", "", {{9, blank}}, true},
      {"petrol rows 9 and 10 incomplete", "V1", "", {{9, blank}, {10, blank}}, false},
      {"petrol row 4 incomplete", "V1", "", {{4, {"800-900", "", ""}}}, false},
      {"petrol rows 2 and 3 take no part", "V1", "", {{2, blank}, {3, blank}}, true},
      {"the limit stands for the factory limit", "V1", "", {{1, {"", "70", "80"}}}, true},
      {"diesel rows 8 and 9 both incomplete", "V2", "2", {{8, blank}, {9, blank}}, false},
      {"diesel row 8 alone, four columns", "V2", "2", {{9, blank}}, true},
      {"diesel row 9 alone", "V2", "2", {{8, blank}}, true},
      {"diesel, five columns: row 8 needs its gas value", "V10", "2", {{8, {"1", "", "1", ""}}, {9, blank}}, false},
      {"diesel, five columns: row 8 with its gas value", "V10", "2", {{9, blank}}, true},
      {"fuel 04 needs no measured value", "V13", "", {{1, {"90", "", "", "80"}}}, true},
      {"fuel 04 needs the gas value", "V13", "", {{1, {"90", "", "", ""}}}, false},
      {"fuel 06 needs the measured value", "V10", "", {{1, {"90", "", "", "80"}}}, false},
      {"fuel 06 full", "V10", "", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find(c.vehicle);
    // A search that finds several formats leaves the choice open and no grid is built. The old
    // petrol format is tried first and the diesel one only if that cannot be chosen; the assertion
    // stops the test when neither is offered.
    if (frame->cbFormatum->ItemIndex() < 0) {
      ASSERT_TRUE(Choose(frame->cbFormatum, "Benzines régi igazolólap") ||
                  Choose(frame->cbFormatum, "Dízel igazolólap"));
    }
    if (std::string(c.kind) == "2") {
      // The diesel kind's grid for the vehicle's fuel, chosen through a diesel format.
      for (int i = 0; i < frame->cbFormatum->ItemCount(); ++i)
        if (frame->cbFormatum->ItemText(i) == "Dízel igazolólap") frame->cbFormatum->SetItemIndex(i);
      // The kind is passed in directly, so a vehicle such as V10, whose fuel 6 has a gas column,
      // can be tested with the diesel rows as well.
      dm->BuildTechnicalGrid(Id(2));
    }
    // Row stops at the grid's last column, so the same four values serve both widths: with four
    // columns the cells 1 to 3 are written and the fourth value is dropped, with five columns it
    // becomes the gas value. Cells beyond a shorter list keep what they had.
    for (int r = 1; r < Grid().RowCount(); ++r) Row(r, {"1", "", "1", "1"});
    for (const auto& [r, cells] : c.rows) Row(r, cells);
    EXPECT_EQ(c.complete, dm->IsTechnicalDataComplete());
  }
}

// The searches follow each other on one page, so each grid is built over the previous vehicle's.
// The tenth petrol type and the ninth diesel type have no factory value and must show an empty
// cell, not one moved up from a neighbour.
TEST_F(Page, TheGridBuildsTheFormatsKindWithTheFactoryColumnOfItsModel) {
  // Petrol, AUTODATA model M1 with the station's own idle speed: four columns, the kind's ten types.
  Find("V1");
  // The width is asserted first because the column checks below read cells by position, and column
  // 3 is the last one of a four-column grid.
  ASSERT_EQ(4, Grid().ColCount());
  EXPECT_EQ("Technológiai adatok, környezetvédelmi jellemzők", Grid().Cells(0, 0));
  EXPECT_EQ("Gyári határérték", Grid().Cells(1, 0));
  EXPECT_EQ("Mért érték", Grid().Cells(3, 0));
  EXPECT_EQ("Motorhőmérséklet", Grid().Cells(0, 1));
  EXPECT_EQ("Számított lambda", Grid().Cells(0, 10));
  EXPECT_EQ((std::vector<std::string>{"80", "5-10", "45-50", "750-900", "1,5-2,5", "300", "2500-3000", "0,3",
                                      "1,0-1,03", ""}),
            Column(1));
  EXPECT_EQ(std::vector<std::string>(10, ""), Column(2));
  // The AUDATA model M3: its own codes, ignition from 2018 and 2518.
  Find("V15");
  EXPECT_EQ("85", Grid().Cells(1, 1));
  EXPECT_EQ("6-12", Grid().Cells(1, 2));
  EXPECT_EQ("0,5-1", Grid().Cells(1, 5));
  // The block starts empty at every build: M1's idle speed is not M3's.
  EXPECT_EQ(0, dm->factoryData->idleSpeedMax);
  EXPECT_EQ("", Grid().Cells(1, 4));

  // Diesel model M2: the diesel types, each value beside its own type.
  Find("V2");
  ASSERT_TRUE(Choose(frame->cbFormatum, "Dízel igazolólap"));
  EXPECT_EQ((std::vector<std::string>{"75", "750-850", "4500-5000", "2,5", "10", "1,5", "A", "B", ""}), Column(1));

  // Fuel 4 with the petrol format 03: the rows of the petrol kind, five columns.
  Find("V13");
  ASSERT_TRUE(Choose(frame->cbFormatum, "Benzines régi igazolólap"));
  EXPECT_EQ(5, Grid().ColCount());
  EXPECT_EQ("Mért érték (gáz)", Grid().Cells(4, 0));
  // The sheet kind gives the rows and the fuel gives the columns: the petrol kind brings ten types
  // and the header, fuel 4 adds the fifth column for the gas value.
  EXPECT_EQ(11, Grid().RowCount());
  EXPECT_EQ(3, frame->lvSzemrevetelezes->ItemCount());
  EXPECT_EQ("2027.03.15", vcl::FromQt(frame->laErv->text())) << "the kind finds the fuel's rule";
  EXPECT_EQ("Kék", frame->cbPlakettSzin->Text());
}

// A row's type is looked up in measurementTypes, and its place in the grid must not decide where
// the value is stored. The test swaps two types and stores one value to tell the two apart.
TEST_F(Page, AFactoryValueInAnOutOfOrderTableLandsBesideItsType) {
  Find("V1");
  // The station's table lists CO before the idle speed.
  dm->BuildTechnicalGrid(Id(1));
  std::vector<TdmCsakMeres::Meres_tipus> types = dm->measurementTypes;
  // Row numbers start at 1 below the header and the list at 0, so indexes 3 and 4 belong to rows 4
  // and 5. After the swap row 4 carries the CO type, and "0,5-1,5" has to end in the idle CO
  // fields as 0.5 and 1.5.
  std::swap(types[3], types[4]);
  dm->measurementTypes = types;
  *dm->factoryData = TechnicalFactoryData{};
  dm->StoreFactoryValue(4, "0,5-1,5", true);
  EXPECT_EQ(0.5, dm->factoryData->idleCoMin);
  EXPECT_EQ(1.5, dm->factoryData->idleCoMax);
  // The block was emptied before the call, so a value stored by row position would show up here as
  // an idle speed.
  EXPECT_EQ(0, dm->factoryData->idleSpeedMin);
}

// Each text is stored into an emptied block and then read back from the field its row's type
// selects. A text that cannot be read leaves the field at 0 and marks the factory data unusable.
// That holds for half a range too: "x-2800" must not store 2800 as the maximum.
TEST_F(Page, FactoryValuesAreReadBackByTheRowsType) {
  struct Case {
    const char* name;
    bool petrol;
    int row;
    std::string text;
    std::function<bool(const TechnicalFactoryData&)> set;
    bool usable;
  };
  const std::vector<Case> cases = {
      {"idle speed range", true, 4, "800-900",
       [](const TechnicalFactoryData& d) { return d.idleSpeedMin == 800 && d.idleSpeedMax == 900; }, true},
      {"a single value is the maximum", true, 4, "850",
       [](const TechnicalFactoryData& d) { return d.idleSpeedMin == 0 && d.idleSpeedMax == 850; }, true},
      {"CO range with decimal commas", true, 5, "0,5-1,5",
       [](const TechnicalFactoryData& d) { return d.idleCoMin == 0.5 && d.idleCoMax == 1.5; }, true},
      {"lambda ---", true, 9, "---", [](const TechnicalFactoryData& d) { return d.lambdaMin == 0 && d.lambdaMax == 0; },
       true},
      {"engine temperature", true, 1, "85", [](const TechnicalFactoryData& d) { return d.engineTemperature == 85; },
       true},
      {"ignition text cut to 30", true, 2, std::string(40, '7'),
       [](const TechnicalFactoryData& d) { return std::string(d.ignitionAdvance) == std::string(30, '7'); }, true},
      {"no number", true, 6, "abc", [](const TechnicalFactoryData& d) { return d.idleHcMax == 0; }, false},
      {"half a range", true, 7, "x-2800", [](const TechnicalFactoryData& d) { return d.raisedIdleSpeedMax == 0; },
       false},
      {"diesel governed speed", false, 3, "4500-5000",
       [](const TechnicalFactoryData& d) { return d.cutOffSpeedMin == 4500 && d.cutOffSpeedMax == 5000; }, true},
      {"diesel measuring mode", false, 7, "A", [](const TechnicalFactoryData& d) { return d.measuringMode == 'A'; },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // V1 has a single format, so its petrol grid stands right after the search. V2 has two, so the
    // diesel grid, and with it the diesel row types, exists only once the format is chosen.
    Find(c.petrol ? "V1" : "V2");
    if (!c.petrol) {
      ASSERT_TRUE(Choose(frame->cbFormatum, "Dízel igazolólap"));
    }
    *dm->factoryData = TechnicalFactoryData{};
    // The flag is set before the call, so a false afterwards comes from this text and not from a
    // factory value read while the grid was built.
    dm->factoryDataUsable = true;
    dm->StoreFactoryValue(c.row, c.text, c.petrol);
    EXPECT_TRUE(c.set(*dm->factoryData));
    EXPECT_EQ(c.usable, dm->factoryDataUsable);
    EXPECT_EQ(c.petrol, dm->petrol);
  }
}

TEST_F(Page, TheTechnicalCheckRefusesWithItsWindowAndSkipsWhatTheRulesSkip) {
  const std::string temperature =
      "Tanúsítvány kiadás|Hiba|A motorhőmérséklet gyári határértéke nem lehet kisebb 50°C-nál.";
  const std::string obdText = "Tanúsítvány kiadás|Hiba|Nincs megadva hogy a mérés OBD vagy EOBD méréssel történik!";
  struct Case {
    const char* name;
    const char* vehicle;
    std::function<void(Page&)> change;
    bool passes;
    std::string window;  // the first window's start, empty: none
  };
  // The row number and cells are captured by value because the returned function is kept in the
  // case table and called after this helper's parameters are gone.
  auto row = [](int r, std::vector<std::string> cells) { return [r, cells](Page& p) { p.Row(r, cells); }; };
  // The date is a number in year, month, day order, so 19690531 is smaller than 19690601. The
  // measured CO of 4,00 lies far above the range 0,50-1,50, so a pass means the check was skipped.
  // The date 0, no registration date, must not count as an early one.
  auto registered = [](int32_t date) {
    return [date](Page& p) {
      p.dm->context->Gepjarmu_.GJ_FORGALOMBA = date;
      p.Row(5, {"0,50-1,50", "", "4,00"});
    };
  };
  // A factory temperature of 45 is refused for V1 as it stands, so a pass with this row shows that
  // the classification switched the temperature check off.
  auto classified = [](int n) {
    return [n](Page& p) {
      SetText(p.dm->context->Gepjarmu_.BES_ID, Id(n));
      p.Row(1, {"45", "", "80"});
    };
  };
  const std::vector<Case> cases = {
      {"a passing grid", "V1", [](Page&) {}, true, ""},
      {"qualification 03 is not checked", "V1",
       [](Page& p) {
         // The row is both below 50 degrees and without a measured value, so only the third
         // qualification can let it pass. The next case is refused for the same 45, which relies
         // on the new opening and search putting the qualification back.
         p.frame->cbFelulvizsgalatMinositese->SetItemIndex(2);
         p.Row(1, {"45", "", ""});
       },
       true, ""},
      {"temperature 45", "V1", row(1, {"45", "", "80"}), false, temperature},
      {"temperature 60-90", "V1", row(1, {"60-90", "", "80"}), true, ""},
      {"temperature ---", "V1", row(1, {"---", "", "80"}), false, temperature},
      {"empty temperature: at least 50", "V1", row(1, {"", "", "80"}), true, ""},
      {"empty temperature, 40 measured", "V1", row(1, {"", "", "40"}), false, "Tanúsítvány kiadás|"},
      {"classification 02 skips the temperature", "V1", classified(2), true, ""},
      {"classification 11 skips the temperature", "V1", classified(11), true, ""},
      {"types 09 and 10 are not checked here", "V1", row(9, {"0,970-1,030", "", "2,000"}), true, ""},
      {"31 May 1969: CO not checked", "V1", registered(19690531), true, ""},
      {"1 June 1969: CO checked", "V1", registered(19690601), false, "Tanúsítvány kiadás|"},
      {"no date: CO checked", "V1", registered(0), false, "Tanúsítvány kiadás|"},
      {"OBD: EOBD with spaces", "V3",
       [](Page& p) {
         // The box is ticked before the rows are written, because ticking it may empty the factory
         // cells of rows 5 and 6. In the other order the case could check cells it did not set.
         p.frame->cbOBD->setChecked(true);
         p.Row(5, {"---", "---", " EOBD ", "---"});
         p.Row(6, {"---", "---", "", "---"});
       },
       true, ""},
      {"OBD: a number", "V3",
       [](Page& p) {
         p.frame->cbOBD->setChecked(true);
         p.Row(5, {"---", "---", "1,2", "---"});
       },
       false, obdText},
      {"gas above normal with fuel 06", "V10", row(5, {"0,50-1,50", "", "1,00", "1,20"}), false, "Tanúsítvány kiadás|"},
      {"gas below normal with fuel 06", "V10", row(5, {"0,50-1,50", "", "1,20", "0,10"}), true, ""},
      {"a type without its item", "V1", [](Page& p) { SetText(p.dm->measurementTypes[1].MTIP_ID, Id(77)); }, false,
       "Tanúsítvány kiadás|Hiba|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find(c.vehicle);
    for (size_t r = 0; r < kPassingPetrol.size(); ++r) {
      std::vector<std::string> cells = kPassingPetrol[r];
      // Vehicles with a gas column get the normal measured value there as well, so the starting
      // grid passes for both widths and a failure comes from the case's own change.
      if (Grid().ColCount() == 5) cells.push_back(cells[2]);
      Row(static_cast<int>(r) + 1, cells);
    }
    c.change(*this);
    // The search may have noted windows of its own. Clearing them after the change leaves just
    // those opened by CheckTechnicalData, which must be exactly one on a refusal.
    infos.clear();
    EXPECT_EQ(c.passes, dm->CheckTechnicalData());
    if (c.window.empty()) {
      EXPECT_TRUE(infos.empty()) << infos.front();
    } else {
      ASSERT_EQ(1u, infos.size());
      // Only the beginning is compared, so a case can give the full text where the wording
      // matters, or just the window's title where any refusal will do.
      EXPECT_EQ(c.window, infos[0].substr(0, c.window.size()));
    }
  }
}

// The mask is asked for by column first and row second. Column 1 takes an interval and column 3 a
// single value in the same row's number format, while column 0 holds the type names and has no
// mask. Cells that take no measurement get the fixed dashes, whether OBD, the fuel or the
// vehicle's class closes them.
TEST_F(Page, TheGridsMasksFollowColumnFuelObdAndClass) {
  Find("V1");
  EXPECT_EQ("0000-0000;1;_", frame->sgTechnikaiAdatokGetEditMask(1, 4));
  EXPECT_EQ("0000;1;_", frame->sgTechnikaiAdatokGetEditMask(3, 4));
  EXPECT_EQ("0,000;1;_", frame->sgTechnikaiAdatokGetEditMask(3, 9));
  EXPECT_EQ("", frame->sgTechnikaiAdatokGetEditMask(0, 4));
  frame->cbOBD->setChecked(true);
  EXPECT_EQ("<llll>;1;_", frame->sgTechnikaiAdatokGetEditMask(3, 5));
  EXPECT_EQ("---;1;_", frame->sgTechnikaiAdatokGetEditMask(1, 6));
  Find("V13");
  ASSERT_TRUE(Choose(frame->cbFormatum, "Benzines igazolólap"));
  EXPECT_EQ("---;1;_", frame->sgTechnikaiAdatokGetEditMask(3, 4)) << "fuel 4 measures no normal value";
  EXPECT_EQ("0000;1;_", frame->sgTechnikaiAdatokGetEditMask(4, 4));
  Find("V14");
  EXPECT_EQ("---;1;_", frame->sgTechnikaiAdatokGetEditMask(2, 9)) << "class 1, rows 9 and 10";
  EXPECT_EQ("---;1;_", frame->sgTechnikaiAdatokGetEditMask(3, 10));
}

// The factory limit and the limit exclude each other: an edit in one column empties the other.
// These handlers take the column before the row, while Row takes the row first, so (1, 4) here is
// the factory limit of row 4.
TEST_F(Page, LimitsPairAndRowOneFallsBackOnSeventy) {
  Find("V1");
  Row(4, {"800-900", "700-950", ""});
  frame->sgTechnikaiAdatokSetEditText(1, 4, "800-900");
  EXPECT_EQ("", Grid().Cells(2, 4));
  // The edit before emptied column 2, so the row is filled again. Otherwise the opposite direction
  // would start with one limit already missing.
  Row(4, {"800-900", "700-950", ""});
  frame->sgTechnikaiAdatokSetEditText(2, 4, "700-950");
  EXPECT_EQ("", Grid().Cells(1, 4));
  Grid().SetCells(1, 1, "");
  frame->sgTechnikaiAdatokSetEditText(1, 1, "");
  EXPECT_EQ("70", Grid().Cells(2, 1));
  Grid().SetCells(2, 1, "65");
  frame->sgTechnikaiAdatokSetEditText(2, 1, "65");
  EXPECT_EQ("70", Grid().Cells(2, 1)) << "an edit of row 1's limit sets it to 70";
}

TEST_F(Page, TheObdKeysFillTheirRowsAndClearingTheBoxGivesBackTheFactoryColumn) {
  Find("V3");
  // These values come from the vehicle's factory data. They are asserted before the click because
  // the end of the test expects the same two texts back once the box is cleared.
  ASSERT_EQ("1,5-2,5", Grid().Cells(1, 5));
  ASSERT_EQ("300", Grid().Cells(1, 6));
  // A real mouse click runs the same signals as the user's, and the assertion after it makes sure
  // that the click hit the box.
  QTest::mouseClick(frame->cbOBD, Qt::LeftButton);
  ASSERT_TRUE(frame->cbOBD->isChecked());
  EXPECT_EQ("", Grid().Cells(1, 5));
  EXPECT_EQ("", Grid().Cells(1, 6));
  struct Key {
    int row, col;
    char key;
    std::vector<std::string> cells;  // row's columns 1-3 after
    bool consumed;
  };
  // The second key finds row 5 already filled with EOBD, so it also shows that a later key
  // replaces the earlier choice. Any of the tested keys fills the whole row, not just the current
  // cell.
  for (const Key& k : std::vector<Key>{{5, 3, 'e', {"---", "---", "EOBD"}, true},
                                       {5, 3, 'x', {"---", "---", "OBD"}, true},
                                       {6, 2, '1', {"---", "---", "---"}, true}}) {
    SCOPED_TRACE(std::string(1, k.key));
    Grid().SetCol(k.col);
    Grid().SetRow(k.row);
    // The handler takes the key by reference and sets it to 0 when it has dealt with it, so a copy
    // is passed and examined afterwards.
    char key = k.key;
    frame->sgTechnikaiAdatokKeyPress(key);
    EXPECT_EQ(k.cells,
              (std::vector<std::string>{Grid().Cells(1, k.row), Grid().Cells(2, k.row), Grid().Cells(3, k.row)}));
    EXPECT_EQ(k.consumed, key == 0);
  }
  // Another column of row 5 passes its key on.
  Grid().SetCells(3, 5, "");
  Grid().SetCol(2);
  Grid().SetRow(5);
  char key = '1';
  frame->sgTechnikaiAdatokKeyPress(key);
  EXPECT_EQ('1', key);
  // Leaving an OBD cell keeps it as typed.
  Grid().SetCells(3, 5, "obd");
  Grid().SetCol(3);
  frame->sgTechnikaiAdatokExit();
  EXPECT_EQ("obd", Grid().Cells(3, 5));
  QTest::mouseClick(frame->cbOBD, Qt::LeftButton);
  ASSERT_FALSE(frame->cbOBD->isChecked());
  EXPECT_EQ("1,5-2,5", Grid().Cells(1, 5));
  EXPECT_EQ("300", Grid().Cells(1, 6));
}

TEST_F(Page, LeavingACellNormalisesItsText) {
  Find("V1");
  Grid().SetCol(1);
  Grid().SetRow(5);
  // A partly typed interval comes out in the mask's form.
  Grid().SetCells(1, 5, " , 5- ,5 ");
  // The arguments name the cell being entered, column 2. The text to be normalised is in the cell
  // being left, which the handler takes from the grid's current column and row set above. Blanks
  // are dropped and missing digits become zeros, so both halves turn from ",5" into "0,50".
  frame->sgTechnikaiAdatokSelectCell(2, 5);
  EXPECT_EQ("0,50-0,50", Grid().Cells(1, 5));
}

TEST_F(Page, AnEvaluationCyclesByDoubleClickBlankAndEnter) {
  Find("V1");
  vcl::TListView* list = frame->lvSzemrevetelezes;
  ASSERT_EQ(3, list->ItemCount());
  EXPECT_EQ("Kipufogórendszer", list->Caption(0));
  EXPECT_EQ(0, list->ItemIndex());
  std::vector<int> seen;
  // The zero character stands for a double click and the others are keys, so all three inputs are
  // seen to move the same cycle on: from 0 to 1, to 2, back to 0, and to 1 again.
  for (char key : {'\0', ' ', '\r', '\0'}) {
    if (key == '\0') {
      frame->lvSzemrevetelezesDblClick();
    } else {
      char k = key;
      frame->lvSzemrevetelezesKeyPress(k);
    }
    seen.push_back(list->SubItemImage(0, 0));
  }
  EXPECT_EQ((std::vector<int>{1, 2, 0, 1}), seen);
  char other = 'x';
  frame->lvSzemrevetelezesKeyPress(other);
  EXPECT_EQ(1, list->SubItemImage(0, 0));
  // With no item selected a double click must change nothing, so the first item's image stays at
  // 1.
  list->SetItemIndex(-1);
  frame->lvSzemrevetelezesDblClick();
  EXPECT_EQ(1, list->SubItemImage(0, 0));
}

TEST_F(Page, ValidityFromTheFormatsKindAndTheFailureWindow) {
  Find("V1");
  EXPECT_EQ("2024.03.15", vcl::FromQt(frame->laKelt->text()));
  EXPECT_EQ("2028.03.15", vcl::FromQt(frame->laErv->text()));
  EXPECT_EQ(4, dm->context->ErvenyessegEv);
  EXPECT_TRUE(dm->ValidityKnown());
  infos.clear();
  // V1 left a date and a known validity behind. The blank label and the index -1 therefore show
  // that a vehicle without a matching rule clears the earlier result and does not keep showing it.
  Find("V12");
  EXPECT_EQ(std::vector<std::string>{"Csak mérés|Figyelem|Az autóadatok alapján a plakettszín és az évjárat nem "
                                     "meghatározható!"},
            infos);
  EXPECT_EQ("__.__.__", vcl::FromQt(frame->laErv->text()));
  EXPECT_EQ(-1, frame->cbPlakettSzin->ItemIndex());
  EXPECT_FALSE(dm->ValidityKnown());
}

}  // namespace csakmeres_test
