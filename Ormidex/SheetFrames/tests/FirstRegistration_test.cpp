// Both first-registration frames (frame type 7) in the test's own process, as one table over the
// two profiles: the plain frame on kinds "E" (group 7), the parameter frame on kinds "F" (group
// 11), each for the demo's petrol and diesel vehicle. Lists, the vehicle choice and its locks
// against another workplace's process, the computed validity, the grid with its tidying and
// derivation, and the save with its printout, driven through the frames' controls.
#include "FirstRegistrationFixture.h"

namespace firstreg {

// Instantiates each test of this suite twice, with false and with true; where the two frames
// differ, a test branches on Par() instead of having a twin.
INSTANTIATE_TEST_SUITE_P(Profiles, FirstRegistration, ::testing::Values(false, true), ProfileName);

TEST_P(FirstRegistration, TheFormHasNoReplacementInputsAndAComputedValidity) {
  EXPECT_EQ("Első forgalomba helyezés", vcl::FromQt(frame->windowTitle()));
  EXPECT_EQ(5100, vcl::HelpContext(frame.get()));
  EXPECT_EQ(QSize(706, 555), frame->minimumSize());
  // findChild searches the whole widget tree by object name, so a leftover input would be found
  // however deeply it was nested.
  for (const char* gone : {"meOldNum", "lOldNum", "cbCause", "lCause", "dtpValid", "lValid"})
    EXPECT_EQ(nullptr, frame->findChild<QWidget*>(gone)) << gone;
  ASSERT_NE(nullptr, frame->lValidDate);
  EXPECT_EQ("Érvényesség:", Text(frame->Label5));
  EXPECT_EQ(frame->lValidDate->parentWidget(), frame->lDate->parentWidget());
  // Four underscores stand for "no validity yet". The later tests compare with this text to see
  // whether a validity was computed.
  EXPECT_EQ("____", Text(frame->lValidDate));
  EXPECT_EQ(-1, Core().FCarLock);
  EXPECT_EQ(-1, Core().FSheetLock);
  // Two rows is the size of a grid that has not been laid out; tests further down take more than
  // two as the sign of a layout.
  EXPECT_EQ(2, frame->sgTech->RowCount());
  EXPECT_FALSE(frame->aSavePrint->Enabled());
}

TEST_P(FirstRegistration, EveryInitGivesBackTheLocksItHoldsAndNoOthers) {
  FillAll();
  ASSERT_NE("____", Text(frame->lValidDate));
  // Both records must be refused here first, or the Lockable checks after Init would also pass if
  // FillAll had locked nothing.
  ASSERT_FALSE(Lockable("GEPJARMU", kPetrol));
  ASSERT_FALSE(Lockable("TANUSITVANY", sheettest::kSheetB10));
  frame->Init(false);
  EXPECT_EQ(-1, Core().FCarLock);
  EXPECT_EQ(-1, Core().FSheetLock);
  EXPECT_TRUE(Lockable("GEPJARMU", kPetrol));
  EXPECT_TRUE(Lockable("TANUSITVANY", sheettest::kSheetB10));
  EXPECT_EQ("", Text(frame->lRegNum));
  EXPECT_EQ("____", Text(frame->lValidDate));
  // A lock another workplace took meanwhile is not the frame's to give back.
  qeltest::ChildProcess other("hold-record", {"GEPJARMU", std::to_string(DbHandler::RecordCounter(kPetrol))});
  // The child's 'L' is awaited before going on, so that the foreign lock exists when Init runs.
  ASSERT_EQ('L', other.Receive());
  // The first Init set both lock fields to -1, so this one has nothing of its own to give back.
  // Releasing by the vehicle's record instead of by the held lock would free the other process's
  // record and fail the next check.
  frame->Init(false);
  EXPECT_FALSE(Lockable("GEPJARMU", kPetrol));
  NoBoxes();
}

TEST_P(FirstRegistration, ClosingAsksWhenSomethingWasChosenNoKeepsTheLocks) {
  // Nothing has been chosen yet, so closing asks no question. The frame is then initialised and
  // shown again for the case with data.
  EXPECT_TRUE(frame->HideFrame());
  NoBoxes();
  frame->Init(false);
  frame->show();
  FillAll();
  // Boxes() hands over the messages collected so far and starts an empty list, so this call keeps
  // earlier messages out of the comparison below.
  Boxes();
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  EXPECT_FALSE(frame->HideFrame());
  EXPECT_EQ(std::vector<std::string>{"Az ablak bezárásával az eddig felvitt adatok elvesznek. Folytatja?"}, Boxes());
  EXPECT_TRUE(frame->isVisible());
  // After "No" both locks must still be held, because the form stays open with its choice. Only
  // the "Yes" further down may free them.
  EXPECT_FALSE(Lockable("GEPJARMU", kPetrol));
  EXPECT_FALSE(Lockable("TANUSITVANY", sheettest::kSheetB10));
  vcl::MessageBoxService::Instance().Script({vcl::IDYES});
  EXPECT_TRUE(frame->HideFrame());
  EXPECT_TRUE(frame->isHidden());
  EXPECT_TRUE(Lockable("GEPJARMU", kPetrol));
  EXPECT_TRUE(Lockable("TANUSITVANY", sheettest::kSheetB10));
}

TEST_P(FirstRegistration, EachFrameOffersTheKindsOfItsOwnLetter) {
  struct Case {
    std::string car, plate, plainKind, parKind, log;
  };
  // Both vehicles go through the same frame one after the other, so the diesel round also shows
  // that the lists of the petrol round are replaced and not added to.
  const std::vector<Case> cases = {
      {kPetrol, "ABC123", "Tanúsítvány első forgalomba helyezéshez", "Adminisztratív tanúsítvány 15", "B0501231000126"},
      {kDiesel, "DEF456", "Tanúsítvány első forgalomba helyezéshez", "Adminisztratív tanúsítvány 16", "D0501231000126"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plate);
    Choose(c.car);
    NoBoxes();
    EXPECT_EQ(c.plate, Text(frame->lRegNum));
    // One kind: chosen without the change handler, its logs offered at once, no grid yet.
    EXPECT_EQ(std::vector<std::string>{Par() ? c.parKind : c.plainKind}, ComboItems(frame->cbType));
    EXPECT_EQ(0, frame->cbType->ItemIndex());
    EXPECT_EQ(std::vector<std::string>{c.log}, ComboItems(frame->cbAgenda));
    // The single log is offered but left unchosen, unlike the single kind. One input is therefore
    // still missing, which is why there is no grid and no validity at this point.
    EXPECT_EQ(-1, frame->cbAgenda->ItemIndex());
    EXPECT_FALSE(GridLaidOut());
    EXPECT_EQ((std::vector<std::string>{"Szabó Júlia", "Tóth Gábor"}), ComboItems(frame->cbAdmin));
    EXPECT_FALSE(frame->cbPlColor->isEnabled());
    EXPECT_EQ("Zöld", frame->cbPlColor->Text());
    EXPECT_EQ("____", Text(frame->lValidDate));
  }
}

TEST_P(FirstRegistration, AVehicleWithoutAKindIsRefusedOnlyByTheParameterFrame) {
  // The diesel vehicle is chosen first so that a lock is already held when the petrol choice is
  // refused. The parameter frame must then let go of both, which the two Lockable checks at the
  // end of the test cover.
  Choose(kDiesel);
  // These are the rows that tie the petrol vehicle to its kinds. With them gone the kind list
  // comes out empty, while the vehicle itself can still be locked.
  kindtest::Remove(station.Db("NOXKMUSZER"), "TAN_FAJTA_FELTETEL", "HA_ID_KVO_ID",
                   {{"HA_ID", Code(1)}, {"KVO_ID", Code(4)}});
  Choose(kPetrol);
  const std::vector<std::string> boxes = Boxes();
  EXPECT_EQ(0, frame->cbType->ItemCount());
  // The plain frame accepts the vehicle with an empty kind list and keeps it locked; without a
  // kind the validity and the grid cannot come about.
  if (!Par()) {
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ("ABC123", Text(frame->lRegNum));
    EXPECT_FALSE(Lockable("GEPJARMU", kPetrol));
    return;
  }
  // The refusal ends the choice: one box, the form reset, no colour chosen, nothing held.
  EXPECT_EQ(std::vector<std::string>{"Katalizátor nélküli vagy szabályozatlan keverékképzésű jármű első forgalomba "
                                     "helyezése nem lehetséges!"},
            boxes);
  EXPECT_EQ("", Text(frame->lRegNum));
  EXPECT_EQ(-1, frame->cbPlColor->ItemIndex());
  EXPECT_TRUE(frame->cbPlColor->isEnabled());
  EXPECT_EQ(-1, Core().FCarLock);
  EXPECT_TRUE(Lockable("GEPJARMU", kPetrol));
  EXPECT_TRUE(Lockable("GEPJARMU", kDiesel));
  EXPECT_TRUE(Core().CarId().empty());
}

TEST_P(FirstRegistration, AVehicleOrSheetHeldElsewhereKeepsTheOldChoiceWithItsLocks) {
  FillAll();
  Boxes();
  const std::string valid = Text(frame->lValidDate);
  const std::string expected =
      std::string("Az adat nem választható ki, mivel '") + clitest::kAdminName + "' már használatba vette!";
  {
    // The diesel record is held by a separate process, so the refusal comes from a real lock
    // conflict and the text has to name the holder.
    qeltest::ChildProcess other("hold-record", {"GEPJARMU", std::to_string(DbHandler::RecordCounter(kDiesel))});
    ASSERT_EQ('L', other.Receive());
    Choose(kDiesel);
    const std::vector<vcl::MessageBoxRecord> records = Records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(expected, records[0].text);
    EXPECT_EQ("Figyelmeztetés", records[0].caption);
    // The mask 0xF0 cuts the icon out of the message box flags, so the comparison does not depend
    // on which buttons were asked for.
    EXPECT_EQ(vcl::MB_ICONWARNING, records[0].flags & 0xF0u);
  }
  EXPECT_EQ("ABC123", Text(frame->lRegNum));
  EXPECT_EQ(valid, Text(frame->lValidDate));
  // FSheetLock holds the record counter of the locked sheet. A refused vehicle must not disturb
  // it, as the sheet belongs to the old choice that stays on the form.
  EXPECT_EQ(DbHandler::RecordCounter(sheettest::kSheetB10), Core().FSheetLock);
  EXPECT_FALSE(Lockable("GEPJARMU", kPetrol));
  EXPECT_TRUE(GridLaidOut());
  {
    qeltest::ChildProcess other("hold-record",
                                {"TANUSITVANY", std::to_string(DbHandler::RecordCounter(sheettest::kSheetB11))});
    ASSERT_EQ('L', other.Receive());
    Pick(frame->cbVerifNum, "B0000011");
    const std::vector<vcl::MessageBoxRecord> records = Records();
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(expected, records[0].text);
    EXPECT_EQ("Figyelmeztetés", records[0].caption);
  }
  // The pick had already moved the combo box to B0000011, so the refusal has to set it back to
  // B0000010. Otherwise the form would show a sheet that it does not hold.
  EXPECT_EQ("B0000010", frame->cbVerifNum->Text());
  EXPECT_EQ(DbHandler::RecordCounter(sheettest::kSheetB10), Core().FSheetLock);
  EXPECT_FALSE(Lockable("TANUSITVANY", sheettest::kSheetB10));
  // Another odometer reading keeps the held sheet held throughout.
  ExpectTypingKeepsTheSheetHeld();
}

TEST_P(FirstRegistration, TheValidityIsTheServersDayPlusTheRulesYears) {
  // The demo's rules give the petrol vehicle (older than four years) two years.
  struct Case {
    double day;
    const char* shown;
  };
  // The years are added to the calendar date: 2028-02-29 plus two years has no such day in 2030
  // and falls back to 02.28, while 2027-02-28 stays on the 28th and does not move to the end of
  // the month.
  const std::vector<Case> cases = {
      {20261219, "2028.12.19."}, {20280229, "2030.02.28."}, {20270228, "2029.02.28."}, {20271231, "2029.12.31."}};
  FillAll();
  EXPECT_EQ(InYears(2), Text(frame->lValidDate));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Only the server's day is changed, so a validity taken from the workstation's clock would not
    // follow the table.
    ServerDay(c.day);
    // Every complete change computes the validity again.
    Type(frame->meKm, frame->meKm->Text() == "120000" ? "120001" : "120000");
    EXPECT_EQ(c.shown, Text(frame->lValidDate));
  }
  NoBoxes();
}

TEST_P(FirstRegistration, TheFirstRegistrationDateDecidesTheValidity) {
  struct Case {
    const char* stored;
    const char* shown;  // lUseDate
    int year;
    bool valid;
  };
  // The model refuses such vehicles at the choice already; the frame does not trust it alone.
  const std::vector<Case> cases = {
      {"20050315", "2005.03.15", 2005, true},
      {"200503", "2005.03.", 20, false},
      {"20050230", "2005.02.30", 2005, false},
      {"20051315", "2005.13.15", 2005, false},
  };
  FillAll();
  Boxes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // The date is changed in the store and the vehicle is then loaded directly through the core,
    // because the choice in the frame would not let the bad dates get this far.
    kindtest::Change(station.Db("NOXKNAPLO"), "GEPJARMU", "GJ_ID", {{"GJ_ID", kPetrol}}, "GJ_FORGALOMBA", c.stored);
    Core().FillCar(kPetrol);
    // The validity is computed only when all seven inputs are set, so the log is chosen by hand
    // after the vehicle has been loaded again.
    Core().form.agenda.index = 0;
    // The second call is there to catch a repeated message: the box list below must hold exactly
    // one entry for a bad date even though the inputs were checked twice.
    for (int repeat = 0; repeat < 2; ++repeat) Core().CheckControls();
    Core().CheckGrid();
    EXPECT_EQ(c.shown, Core().form.labels["lUseDate"]);
    EXPECT_EQ(c.year, Core().FCalcRec.firstYear);
    const std::vector<std::string> boxes = Boxes();
    if (c.valid) {
      EXPECT_TRUE(boxes.empty());
      // A vehicle of 2005 falls under the two-year rule, so the good date gives the server's day
      // plus two years and a grid with more than its two empty rows.
      EXPECT_EQ(InYears(2), Core().form.validText);
      EXPECT_GT(Core().form.grid.rows, 2);
      continue;
    }
    // Told once, however often the clerk changes the inputs.
    EXPECT_EQ(std::vector<std::string>{"A gépjármű első forgalomba helyezésének dátuma hibás!"}, boxes);
    EXPECT_EQ("____", Core().form.validText);
    EXPECT_EQ(2, Core().form.grid.rows);
    EXPECT_FALSE(Core().form.savePrint);
  }
}

TEST_P(FirstRegistration, WithoutAValidityRuleNothingCanBeSaved) {
  // The rules of the petrol vehicle point at no validity.
  for (int rule : {1, 2, 7, 8})
    kindtest::Change(station.Db("NOXKNAPLO"), "ERVENYES_KAPCS", "ERK_ID", {{"ERK_ID", Code(rule)}}, "ERV_ID", Code(99));
  FillAll();
  EXPECT_EQ(std::vector<std::string>{"Az érvényességi idő nem meghatározható!"}, Boxes());
  EXPECT_EQ("____", Text(frame->lValidDate));
  EXPECT_FALSE(GridLaidOut());
  EXPECT_FALSE(frame->aSavePrint->Enabled());
  // The disabled action is bypassed on purpose. The save has to find the missing validity by
  // itself and report it again, not rely on the button being off.
  Core().SavePrintExecute();
  EXPECT_EQ(std::vector<std::string>{"Az érvényességi idő nem meghatározható!"}, Boxes());
}

TEST_P(FirstRegistration, EachOfTheSevenInputsMissingTakesValidityAndGrid) {
  FillAll();
  ASSERT_TRUE(GridLaidOut());
  NoBoxes();
  SheetFrameCore& core = Core();
  struct Case {
    const char* name;
    std::function<void()> empty;
  };
  // Each entry empties one input in the form itself: index -1 for a list without a choice, eight
  // blanks for the sheet number's edit field and an empty text for the odometer.
  const std::vector<Case> cases = {
      {"kind", [&] { core.form.type.index = -1; }},      {"log", [&] { core.form.agenda.index = -1; }},
      {"sheet", [&] { core.form.verifNum.index = -1; }}, {"clerk", [&] { core.form.admin.index = -1; }},
      {"colour", [&] { core.form.plColor.index = -1; }}, {"sheet number", [&] { core.form.sheetNum = "        "; }},
      {"odometer", [&] { core.form.km = ""; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The copy holds the inputs together with the validity text and the grid. Putting all of it
    // back after each case makes every round start complete, so a failure belongs to the one input
    // that was emptied.
    const sheetframe::SheetForm kept = core.form;
    c.empty();
    core.CheckControls();
    EXPECT_EQ("____", core.form.validText);
    EXPECT_EQ(2, core.form.grid.rows);
    core.form = kept;
    core.CheckControls();
    EXPECT_EQ(InYears(2), core.form.validText);
    EXPECT_GT(core.form.grid.rows, 2);
  }
}

TEST_P(FirstRegistration, OnlyADecidingChangeLaysTheGridOutAgain) {
  FillAll();
  frame->sgTech->SetCells(2, 2, "1,23");
  // SetCells changes only the text on screen; the handler call is what carries the value on to the
  // core and the map. The tests make both calls to stand for one edit by the clerk.
  frame->sgTechSetEditText(2, 2, "1,23");
  // The version number tells a new layout from an untouched one. Comparing cell texts alone would
  // miss a layout that happened to fill in the same values.
  const int version = Core().form.grid.version;
  // The odometer, the sheet number and the clerk decide nothing of the layout.
  ServerDay(20300110);
  Type(frame->meKm, "99");
  Type(frame->meSheetNum, "87654321");
  Pick(frame->cbAdmin, "Tóth Gábor");
  EXPECT_EQ(version, Core().form.grid.version);
  // A needless layout would have thrown away the typed value, so it is looked for both in the grid
  // and in the map. The validity, in contrast, must follow the new server day.
  EXPECT_EQ("1,23", frame->sgTech->Cells(2, 2));
  EXPECT_EQ("1,23", Core().FMuszMap.GetCellData(Group(), 2, 2));
  EXPECT_EQ("2032.01.10.", Text(frame->lValidDate));
  // Another sheet leaves the layout too; another vehicle brings a new one.
  Pick(frame->cbVerifNum, "B0000011");
  EXPECT_EQ(version, Core().form.grid.version);
  FillHeader(kDiesel, "D0501231000126", "D0000010", "1");
  // The diesel vehicle needs other rows, so the version has to move on. Its three rows are the
  // header and two measurements, against seven rows for the petrol vehicle.
  EXPECT_NE(version, Core().form.grid.version);
  EXPECT_EQ(3, frame->sgTech->RowCount());
  NoBoxes();
}

TEST_P(FirstRegistration, TheGridFollowsTheFrameGroupAndTheVehiclesFuel) {
  FillAll();
  std::string fuel;
  Core().FMuszMap.GetValue("HAJTOANYAG_ID", &fuel);
  EXPECT_EQ(Code(1), fuel);
  EXPECT_EQ(7, frame->sgTech->RowCount());
  EXPECT_EQ(Par() ? "Forgalomba helyezés" : "Első forgalomba helyezés", frame->sgTech->Cells(0, 0));
  std::string serial;
  Core().FMuszMap.GetValue("MUSZER_GYARISZAM", &serial);
  EXPECT_FALSE(serial.empty());
  // The plain frame's alternatives exclude each other; the parameter frame keeps the neighbour.
  frame->sgTech->SetCells(2, 2, "1,23");
  frame->sgTechSetEditText(2, 2, "1,23");
  frame->sgTech->SetCells(1, 2, "2,0-3,0");
  frame->sgTechSetEditText(1, 2, "2,0-3,0");
  // The parameter frame writes the middle of the interval into column 2: (2,0 + 3,0) / 2 = 2,5,
  // shown as 2,50 by the mask. The plain frame empties column 2, since there a row carries either
  // the one value or the other.
  EXPECT_EQ(Par() ? "2,50" : "", frame->sgTech->Cells(2, 2));
  EXPECT_EQ(Par() ? "2,50" : "", Core().FMuszMap.GetCellData(Group(), 2, 2));
  frame->sgTech->SetCells(2, 2, "4,56");
  frame->sgTechSetEditText(2, 2, "4,56");
  // The same rule in the other direction: a value typed into column 2 empties column 1 in the
  // plain frame and leaves the interval alone in the parameter frame.
  EXPECT_EQ(Par() ? "2,0-3,0" : "", frame->sgTech->Cells(1, 2));
  EXPECT_EQ(Par() ? "2,0-3,0" : "", Core().FMuszMap.GetCellData(Group(), 1, 2));
  NoBoxes();
}

// Numbers typed with keys as people write them: a left cell shows and stores its mask's form, or
// stays in edit as typed with a hint; leaving the grid reads the current cell the same way.
TEST_P(FirstRegistration, ALeftCellReadsTheTypedNumberIntoItsRowsMaskInGridAndMap) {
  FillAll();
  frame->resize(1280, 800);
  frame->show();
  vcl::TStringGrid* grid = frame->sgTech;
  ASSERT_FALSE(grid->DisabledCell(2, 1));
  ASSERT_FALSE(grid->DisabledCell(2, 2));
  // The expected texts below follow from these two masks: up to four whole digits in row 1, and
  // one whole digit with two decimals in row 2. If the station's masks change, the table has to
  // change with them.
  ASSERT_EQ("9999;1;_", Core().FMuszMap.GetCellEditMask(Group(), 2, 1));
  ASSERT_EQ("9,99;1;_", Core().FMuszMap.GetCellEditMask(Group(), 2, 2));
  // Reads the map and not the grid, so that a cell which looks right on screen but was never
  // stored is noticed.
  const auto stored = [this](int col, int row) { return Core().FMuszMap.GetCellData(Group(), col, row); };
  // Each row gives a description, column, row, typed text and expected text, where nullptr means
  // that the cell stays in edit. "1.5" becomes "1,50" under the mask 9,99, whereas "12,5" has two
  // whole digits for one place and is not accepted.
  sheettest::ExpectTypedCells(grid,
                              {{"a whole number", 2, 1, "850", "850"},
                               {"a point for the comma", 2, 2, "1.5", "1,50"},
                               {"no whole part", 2, 2, ",5", "0,50"},
                               {"a letter", 2, 2, "1,5x", nullptr},
                               {"too many whole digits", 2, 2, "12,5", nullptr},
                               {"a range where one number belongs", 2, 1, "800-900", nullptr}},
                              stored);
  // Leaving the grid reads the current cell too.
  grid->SetCol(2);
  grid->SetRow(2);
  grid->SetCells(2, 2, "3");
  frame->sgTechSetEditText(2, 2, "3");
  // The exit handler reads the current cell, which is why column and row are set first. The typed
  // 3 is still unformatted until then and becomes 3,00 in grid and map.
  frame->sgTechExit();
  EXPECT_EQ("3,00", grid->Cells(2, 2));
  EXPECT_EQ("3,00", stored(2, 2));
  NoBoxes();
}

TEST_P(FirstRegistration, TheSaveIsOfferedForACompleteGridOnly) {
  FillAll();
  vcl::TStringGrid* grid = frame->sgTech;
  const auto edit = [&](int c, int r, const std::string& text) {
    grid->SetCells(c, r, text);
    frame->sgTechSetEditText(c, r, text);
  };
  // Row 0 is the header, and disabled cells are passed over because the clerk could not fill them
  // either. One value in column 2 of each open row is enough to make the grid complete.
  for (int r = 1; r < grid->RowCount(); ++r)
    if (!grid->DisabledCell(2, r)) edit(2, r, "1");
  EXPECT_TRUE(frame->aSavePrint->Enabled());
  edit(2, 2, "");
  EXPECT_FALSE(frame->aSavePrint->Enabled());
  edit(2, 2, "1");
  EXPECT_TRUE(frame->aSavePrint->Enabled());
  // Changing the odometer withdraws the offer to save, although such a change does not lay the
  // grid out again.
  Type(frame->meKm, "5");
  EXPECT_FALSE(frame->aSavePrint->Enabled());
}

}  // namespace firstreg
namespace firstreg {

// The parameter frame's derivation on a map built in memory: one row of the measurement type with
// a pair cell or a single cell in column 1 and one field behind columns 2 and 3, whose masks have
// a decimal comma.
class FirstRegistrationDerivation : public ::testing::Test {
protected:
  // Makes a map with a single measurement row. With pair set, cell c1 gets B1 as a second field
  // beside A1, so that one text such as "12,5-13,5" fills two fields; without it c1 takes one
  // number.
  void Build(int mtip, bool pair) {
    // The core lives through all the cases of a test, so the map is cleared for each one. For this
    // reason Fuel must be called after Build, never before it.
    core.FMuszMap.Clear();
    const std::string group = core.Profile().group;
    modeltest::ModelBuilder b(core.FMuszMap);
    b.MeasureType("1_1", mtip, std::stoi(group));
    b.Cell("1_1", "c1", 1, 1, 1, "A1");
    if (pair) {
      // The lower and the upper bound of an interval.
      b.Cell("1_1", "c1", 1, 1, 1, "B1");
      core.FMuszMap.CreateValue("1_1", "CELLAMEZO_TIPUSOK", "B1") = Code(2);
      core.FMuszMap.CreateValue("1_1", "CELLAK", "c1") = Code(3);
    }
    b.Cell("1_1", "c2", 2, 2, 1, "F2");
    b.Cell("1_1", "c3", 3, 3, 1, "F3");
    for (const char* key : {"GYARI_MASZK", "FU_MASZK", "ERTEK_MASZK"})
      core.FMuszMap.CreateValue("1_1", key, "ERTEK") = "99,999;1;_";
    // Typed as decimals, so the map reads the bounds back as numbers.
    for (const char* f : {"A1", "B1", "F2", "F3"}) core.FMuszMap.CreateValue("ELLENORIZENDO", "MEZOTIPUSOK", f) = "2";
    b.DataField("HAJTOANYAG_ID", 1, Code(1));
    // The result fields are created without a value, so a field that the derivation left alone
    // reads as empty.
    for (const char* f : {"N_MERESI_MODUSZ_ERT", "G_MERESI_MODUSZ_ERT", "N_SZONDA_MERET_ERT", "G_SZONDA_MERET_ERT",
                          "N_FORDULATONTARTAS_ERT", "G_FORDULATONTARTAS_ERT"})
      b.DataField(f);
    // The grid is made by hand because no layout runs in these tests: four columns, 0 to 3, with a
    // header and one measurement row.
    core.form.grid = sheetframe::SheetGrid{};
    core.form.grid.Resize(4, 2);
  }
  void Fuel(int code) {
    std::string ignored;
    core.FMuszMap.SetValue("HAJTOANYAG_ID", Code(code), &ignored);
  }
  std::string Value(const char* field) {
    std::string v;
    core.FMuszMap.GetValue(field, &v);
    return v;
  }
  sheetframe::SheetFrameCore core{sheetframe::SheetFrameProfile::ElsoForgPar()};
};

TEST_F(FirstRegistrationDerivation, ColumnOneFeedsColumnsTwoAndThreeByFuelGroup) {
  struct Case {
    const char* name;
    int mtip;
    bool pair;
    int fuel;
    int col;
    const char* text;
    const char* second;
    const char* third;
  };
  // Fuel 1 feeds column 2, fuel 4 column 3, fuels 6 and 7 both, and 99 neither. A pair gives its
  // middle, (12,5 + 13,5) / 2 = 13,000, and a single value its half, 4 / 2 = 2.000; the separators
  // are part of the expectation. Text typed into column 2 or 3 stays as typed and feeds no other
  // column.
  const std::vector<Case> cases = {
      {"pair, group 3", 7, true, 1, 1, "12,5-13,5", "13,000", ""},
      {"pair, group 4", 7, true, 4, 1, "12,5-13,5", "", "13,000"},
      {"pair, group 5", 7, true, 6, 1, "12,5-13,5", "13,000", "13,000"},
      {"pair, no group", 7, true, 99, 1, "12,5-13,5", "", ""},
      {"single, group 3", 7, false, 1, 1, "4", "2.000", ""},
      {"single, group 5", 7, false, 7, 1, "4", "2.000", "2.000"},
      {"single, no group", 7, false, 99, 1, "4", "", ""},
      {"column 2 typed", 7, false, 1, 2, "4", "4", ""},
      {"column 3 typed", 7, false, 6, 3, "4", "", "4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.mtip, c.pair);
    Fuel(c.fuel);
    const std::string text = c.text;
    // The mark is set beforehand so that the check at the end of the loop can show that editing
    // the cell removes it.
    core.FMuszMap.SetCellHashMark(core.Profile().group, c.col, 1, true);
    core.SetEditText(c.col, 1, text);
    EXPECT_EQ(c.second, core.form.grid.Cell(2, 1));
    EXPECT_EQ(c.third, core.form.grid.Cell(3, 1));
    // The derived texts have to reach the map as well as the grid, since the two are written
    // separately and could drift apart.
    EXPECT_EQ(c.second, core.FMuszMap.GetCellData(core.Profile().group, 2, 1));
    EXPECT_EQ(c.third, core.FMuszMap.GetCellData(core.Profile().group, 3, 1));
    EXPECT_FALSE(core.FMuszMap.IsHashMarked(c.col == 1 ? "A1" : c.col == 2 ? "F2" : "F3"));
  }
}

TEST_F(FirstRegistrationDerivation, TheParameterRowsRecordTheTypedValue) {
  struct Case {
    int mtip;
    int fuel;
    const char* petrol;
    const char* diesel;
  };
  // A null name means that this fuel must leave the field of that side empty. Fuel 1 writes the N_
  // field, fuel 4 the G_ field, and fuels 6 and 7 write both.
  const std::vector<Case> cases = {
      {28, 1, "N_MERESI_MODUSZ_ERT", nullptr},
      {28, 4, nullptr, "G_MERESI_MODUSZ_ERT"},
      {29, 6, "N_SZONDA_MERET_ERT", "G_SZONDA_MERET_ERT"},
      {27, 1, "N_FORDULATONTARTAS_ERT", nullptr},
      {27, 7, "N_FORDULATONTARTAS_ERT", "G_FORDULATONTARTAS_ERT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mtip) + " fuel " + std::to_string(c.fuel));
    Build(c.mtip, false);
    Fuel(c.fuel);
    core.SetEditText(1, 1, "850");
    if (c.petrol != nullptr) {
      EXPECT_EQ("850", Value(c.petrol));
    }
    if (c.diesel != nullptr) {
      EXPECT_EQ("850", Value(c.diesel));
    }
    // The counterpart's name is found by swapping the first letter: G_MERESI_MODUSZ_ERT gives
    // N_MERESI_MODUSZ_ERT. It is checked only when the case names one side, as otherwise both
    // fields are meant to be filled.
    const std::string n = std::string(c.petrol != nullptr ? c.petrol : c.diesel);
    const std::string other = (n[0] == 'N' ? "G" : "N") + n.substr(1);
    if (c.petrol == nullptr || c.diesel == nullptr) {
      EXPECT_EQ("", Value(other.c_str()));
    }
    // The value columns stay as they were.
    EXPECT_EQ("", core.form.grid.Cell(2, 1));
    EXPECT_EQ("", core.form.grid.Cell(3, 1));
  }
}

}  // namespace firstreg
namespace firstreg {

// Instantiation goes by fixture class, so the save tests need their own; the one at the top covers
// only FirstRegistration.
INSTANTIATE_TEST_SUITE_P(Profiles, FirstRegistrationSave, ::testing::Values(false, true), ProfileName);

TEST_P(FirstRegistrationSave, TheSaveParametersAreTheEighteenKeysInTheirOrder) {
  // The list starts with two foreign entries. SetParams has to replace the content and not append
  // to it, which the count of eighteen confirms.
  SheetFrameCore::Params params = {{"MARADEK", "x"}, {"NAP_SZAM", "9"}};
  Core().SetParams(params);
  const Golden golden = {
      {"CSAK_MERES", "3"},
      {"ELSOFORG", "1"},
      {"IGT_ID", Code(1)},
      {"PLASZ_ID", Code(1)},
      {"PLAKETT_SZIN_ID", Code(1)},
      {"NAP_ID", sheettest::kPetrolLog},
      {"GJ_ID", kPetrol},
      {"MIN_ID", Code(1)},
      {"KM_ORA_ALLAS", frame->meKm->Text()},
      // The issue date the frame shows, not the first registration.
      {"KIALLITAS", Text(frame->lDate)},
      {"ERVENYESSEG", InYears(2)},
      {"UGYI_DOL_ID", Code(303)},
      {"UGYINTEZO_ID", Code(303)},
      {"TANA_DOL_ID", Code(303)},
      {"MUNKALAPSZAM", "12345678"},
      {"PPO_ID", ""},
      {"TAN_ID", sheettest::kSheetB10},
      {"IGAZOLOLAPSZAM", "B0000010"},
  };
  // A fatal assertion inside a helper ends only the helper. The wrapper makes it end the test too,
  // so nothing further runs on a list that is already wrong.
  ASSERT_NO_FATAL_FAILURE(ExpectParamsInOrder(golden, params));
  EXPECT_EQ(18u, params.size());
  // Guards the KIALLITAS expectation: if the two dates were equal, a mix-up between them would go
  // unnoticed.
  EXPECT_NE(Text(frame->lDate), Text(frame->lUseDate));
}

TEST_P(FirstRegistrationSave, TheMapGetsTheFortyFiveFieldsInTheirOrder) {
  // Blanks are put around both numbers to show where they are trimmed: the map gets "42" and
  // "1234567", while the save parameters keep the text exactly as it was entered.
  Core().form.km = " 42    ";
  Core().form.sheetNum = " 1234567";
  SheetFrameCore::Params params;
  Core().SetParams(params);
  Core().FillMap(params);
  const Golden golden = sheettest::Joined({{
                                               {"MUNKALAP_SZAM", "1234567"},
                                               {"VIZSGALATI_NAPLOSZAM", "B0501231000126"},
                                               {"RENDSZAM", "ABC123"},
                                               {"KM_ALLAS", "42"},
                                           },
                                           sheettest::PetrolVehicleFields(),
                                           {
                                               {"IGAZOLOLAP_SZAM", "B0000010"},
                                               {"PLAKETT_SZIN", "Zöld"},
                                               {"PLAKETT_SZIN_ID", Code(1)},
                                               {"ERVENYESSEG_IDO", InYears(2)},
                                               {"TANUSITVANYADO_NEV", "Szabó Júlia"},
                                               {"TANUSITVANYADO_AZON", "U-001"},
                                               {"DATUM", Text(frame->lDate)},
                                               {"UGYINTEZO_AZON", "U-001"},
                                               {"UGYINTEZO_NEV", "Szabó Júlia"},
                                           },
                                           sheettest::PetrolOwnerFields()});
  // Checks the expected list itself before it is used. Four and nine fields are written out here,
  // so the shared vehicle and owner lists must bring the other 32.
  ASSERT_EQ(45u, golden.size());
  ASSERT_NO_FATAL_FAILURE(ExpectMapInOrder(golden));
  EXPECT_EQ(" 42    ", params["KM_ORA_ALLAS"]);
  EXPECT_EQ(" 1234567", params["MUNKALAPSZAM"]);
}

TEST_P(FirstRegistrationSave, TheChosenClerkIsFoundByItsIdWhateverTheListOrder) {
  // The new clerk has a high id but a name that sorts first, so positions in a list ordered by
  // name no longer match the order of the ids. Looking a clerk up by position would then give the
  // wrong person.
  kindtest::Add(station.Db("NOXKALAP"), "DOLGOZO",
                {{"DOL_ID", Code(399)}, {"DGT_ID", Code(2)}, {"DOL_NEV", "Aladár Antal"}, {"DOL_AZONOSITO", "U-099"}});
  // The form is filled again so that the lists are read with the new clerk in them.
  FillAll();
  const bool reordered = PickEachClerk([this](SheetFrameCore::Params& params, const auto& clerk) {
    EXPECT_EQ(clerk.at("DOL_ID"), params["TANA_DOL_ID"]);
    EXPECT_EQ(clerk.at("DOL_AZON"), Value("TANUSITVANYADO_AZON"));
    EXPECT_EQ(clerk.at("DOL_NEV"), Value("UGYINTEZO_NEV"));
  });
  EXPECT_TRUE(reordered);
}

TEST_P(FirstRegistrationSave, ASaveStoresTheFirstRegistrationPrintsItsOwnFormAndFreesEverything) {
  const int headers = Headers();
  // The flag is the byte 1.
  ASSERT_NE("\x01", SheetField("TAN_ELSOFORG"));
  Press();
  const std::vector<std::string> boxes = Boxes();
  // Exactly one box, the question, is expected. If there is a second one, its text is printed with
  // the failure, since it usually names the reason.
  ASSERT_EQ(1u, boxes.size()) << (boxes.size() > 1 ? boxes[1] : std::string());
  EXPECT_EQ("Biztosan menteni kívánja a tanúsítványt?", boxes[0]);
  EXPECT_EQ(headers + 1, Headers());
  EXPECT_EQ("\x01", SheetField("TAN_ELSOFORG"));
  EXPECT_FALSE(SheetField("TAN_SORSZAM").empty());
  EXPECT_EQ(ExpectedPrints(), prints);
  EXPECT_EQ(0, depthAtPrint);
  EXPECT_EQ("", Text(frame->lRegNum));
  EXPECT_EQ("____", Text(frame->lValidDate));
  EXPECT_EQ(2, frame->sgTech->RowCount());
  EXPECT_FALSE(frame->aSavePrint->Enabled());
  EXPECT_EQ(-1, Core().FCarLock);
  EXPECT_EQ(-1, Core().FSheetLock);
  EXPECT_TRUE(Lockable("GEPJARMU", kPetrol));
  EXPECT_TRUE(Lockable("TANUSITVANY", sheettest::kSheetB10));
  // The map is emptied along with the form, so the next certificate cannot pick up this vehicle's
  // data.
  EXPECT_EQ("", Value("RENDSZAM"));
  // The issued sheet is out of the stock: the log offers it no more.
  Choose(kPetrol);
  Pick(frame->cbAgenda, "B0501231000126");
  // findText gives -1 for a missing entry. The neighbouring sheet is looked up as well, because an
  // empty list would satisfy the first check on its own.
  EXPECT_EQ(-1, frame->cbVerifNum->findText("B0000010"));
  EXPECT_NE(-1, frame->cbVerifNum->findText("B0000011"));
}

TEST_P(FirstRegistrationSave, NoKeepsEverything) {
  const int headers = Headers();
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  Press();
  EXPECT_EQ(1u, Boxes().size());
  NothingStored(headers);
  EXPECT_TRUE(frame->aSavePrint->Enabled());
}

TEST_P(FirstRegistrationSave, OnlyTheParameterFrameChecksTheValuesBeforeTheQuestion) {
  const int headers = Headers();
  Edit(1, 2, "5,0-1,0");
  Edit(2, 2, "1234");
  // The offer to save depends on the cells being filled, not on their values, so an interval with
  // its bounds reversed gets as far as the button.
  ASSERT_TRUE(frame->aSavePrint->Enabled());
  // "No" is scripted for the plain frame, which does ask the question. The parameter frame stops
  // earlier with its own message, so in both cases one box appears and nothing is stored.
  vcl::MessageBoxService::Instance().Script({vcl::IDNO});
  Press();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(1u, boxes.size());
  if (Par())
    EXPECT_NE("Biztosan menteni kívánja a tanúsítványt?", boxes[0]);
  else
    EXPECT_EQ("Biztosan menteni kívánja a tanúsítványt?", boxes[0]);
  NothingStored(headers);
}

TEST_P(FirstRegistrationSave, NoSerialNoCertificate) {
  const int headers = Headers();
  ModelSubkeys* fields = Core().FMuszMap.FindKey("ADATOK", "ERTEKEK");
  ASSERT_NE(nullptr, fields);
  // Erasing the field from the map leaves the serial nowhere to go. The count of one proves that
  // the field was there, so the error below really comes from its removal.
  ASSERT_EQ(1u, fields->erase("SORSZAM"));
  Press();
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Ismeretlen virtuális mezőnév!", boxes[1]);
  NothingStored(headers);
}

TEST_P(FirstRegistrationSave, AFailedStoreBurnsTheSerialAndKeepsFormAndLocks) {
  // The switch that makes a write fail is looked up in the database module already loaded by the
  // program, so it acts on the same connection as the save.
  auto* fail = reinterpret_cast<QelDbFn_FailNthWrite*>(::dlsym(FncLoader::Instance().module, "QelDbFailNthWrite"));
  ASSERT_NE(nullptr, fail);
  const int headers = Headers();
  // The serial takes three writes of its own; the next one is the store's first.
  ASSERT_EQ(0, fail(station.connection, 4, 10054));
  Press();
  // The failure is switched off before anything else is checked, so that the second Press can
  // store normally.
  fail(station.connection, 0, 0);
  const std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(2u, boxes.size());
  EXPECT_EQ("Időtúllépés történt!", boxes[1]);
  NothingStored(headers);
  EXPECT_TRUE(qeltest::RunQuietly(QELCLI_TEST_CREATE_TOOL, {"--check", station.File()}));
  // Nothing is filled in again: the second attempt succeeds only because the failed one left the
  // form complete and both locks in place.
  Press();
  Boxes();
  EXPECT_EQ(headers + 1, Headers());
  EXPECT_EQ(-1, Core().FCarLock);
}

TEST_P(FirstRegistrationSave, ALockLostToAnotherWorkplaceRefusesTheStoreNamingTheHolder) {
  const int headers = Headers();
  for (const char* table : {"TANUSITVANY", "GEPJARMU"}) {
    SCOPED_TRACE(table);
    // The number is read from the core in each round, because it must name the record that the
    // frame holds at that moment.
    const int32_t number = std::string(table) == "GEPJARMU" ? Core().FCarLock : Core().FSheetLock;
    const std::vector<std::string> boxes = PressWithTheLockTaken(table, number);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ(std::string("Az adat nem választható ki, mivel '") + clitest::kAdminName + "' már használatba vette!",
              boxes[1]);
    NothingStored(headers);
    std::string holder;
    // Takes the lost lock back for this workplace before the next round. Without it the vehicle
    // round could be refused because of the sheet, and the test would not show which lock was
    // missed.
    ASSERT_TRUE(RdmTable(station.Db("NOXKNAPLO"), table).LockRecord(number, holder));
  }
}

TEST_P(FirstRegistrationSave, AFailedPrintIsShownTheCertificateStaysStoredTheLocksGo) {
  ExpectAFailedPrintShownAndStored();
  // The certificate was stored before printing began, so a failed print does not undo it. The form
  // and the locks must end up as after a normal save, or the vehicle would stay blocked for other
  // workplaces.
  EXPECT_EQ("\x01", SheetField("TAN_ELSOFORG"));
  EXPECT_EQ("", Text(frame->lRegNum));
  EXPECT_EQ(-1, Core().FCarLock);
  EXPECT_EQ(-1, Core().FSheetLock);
  EXPECT_TRUE(Lockable("GEPJARMU", kPetrol));
  EXPECT_TRUE(Lockable("TANUSITVANY", sheettest::kSheetB10));
}

}  // namespace firstreg
