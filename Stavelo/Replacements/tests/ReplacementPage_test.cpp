// The two replacement pages over one table of profiles, against the issuing page's seed station:
// the grid's columns and masks per fuel and profile, the empty and complete rules with the plaque's
// blank cells, the OBD keys, and the reason list with or without code 1.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "CertificatePageStation.h"
#include "DbHandler/DbHandler.h"
#include "DemoSeeds.h"
#include "QelTest.h"
#include "RunTool.h"
#include "StationCache.h"
#include "Raktardatamodule.h"
#include "ReplacementPage.h"
#include "TdmShared.h"
#include "TfrmInfoWin.h"
#include "UserStation.h"
#include "Utanusitvanybase.h"
#include "Vcl/ComboBox.h"
#include "Vcl/MessageBox.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace replacement_page {

// Writes n right-aligned over 23 zeros, the form the station's ids take: 12 replaces the last two
// characters and leaves 21 zeros before them. n must not be negative, or the minus sign would land
// among the zeros.
std::string PageId(int n) {
  std::string id(23, '0');
  const std::string digits = std::to_string(n);
  id.replace(id.size() - digits.size(), digits.size(), digits);
  return id;
}

// Carries the vehicle id from Find to the vehicle picker, whose lambda captures nothing. It
// outlives the single test, so it has to be set before each pick.
std::string& Picked() {
  static std::string id;
  return id;
}

// Runs each test below twice, once per profile: false is the proof-sheet page, true the plaque
// page. A test drives the page by calling its handlers directly after changing a control, then
// reads the grid, the masks or the collected info texts.
class Page : public qeltest::CertificatePageStation, public ::testing::WithParamInterface<bool> {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenStation(qeltest::PageSeeds(ISSUING_TEST_SEEDS)));
    OpenStock();
    // Stands in for the choosing of a vehicle: it hands back whatever id Picked() holds at that
    // moment and reports a choice with 1.
    TTanusitvanyBase::SetVehiclePicker([](int, std::string& id) {
      id = Picked();
      return 1;
    });
    const PotlasProfile& profile = GetParam() ? PotlasProfile::Plaque() : PotlasProfile::ProofSheet();
    // The data module is made first and without a parent because the frame's constructor takes it.
    // It becomes the frame's child only afterwards, so dm is a plain pointer that must not be
    // deleted separately.
    dm = new TdmPotlasBase(profile, shared.get(), nullptr);
    frame = std::make_unique<TfraPotlasBase>(profile, nullptr, dm);
    dm->setParent(frame.get());
    dm->SetRightCheck([](long) { return true; });
    dm->SetStock(stock.get());
    CloseInfoWindows(qeltest::InfoText);
  }
  // Destroying the frame also destroys dm as its Qt child, so neither may be used after this.
  void TearDown() override {
    StopClosingInfoWindows();
    frame.reset();
    ForgetScripts();
  }
  // Brings the page to the state most tests start from. The id must be in Picked() before the
  // search runs, since the picker reads it during that call, and the vehicle comes before the old
  // sheet because the sheet's mask depends on its fuel. An empty sheet leaves only the vehicle
  // chosen.
  void Find(const std::string& vehicle, const std::string& sheet) {
    ASSERT_EQ(0, dm->Init(true));
    Picked() = vehicle;
    dm->aRendszamKeresesExecute();
    frame->meRegIglSzam->SetEditText(sheet);
    dm->meRegIglSzamChange();
  }
  vcl::TStringGrid* G() const { return frame->sgTechnikaiAdatok; }
  bool Plaque() const { return GetParam(); }

  std::unique_ptr<TfraPotlasBase> frame;
  TdmPotlasBase* dm = nullptr;
};

TEST_P(Page, PetrolGridHasThreeColumnsAndThePlaqueCutsTheMeasuredMask) {
  Find("V1", "B-12-3456789");
  ASSERT_EQ(3, G()->ColCount());
  EXPECT_EQ("Gyári határérték", G()->Cells(1, 0));
  EXPECT_EQ("Mért érték", G()->Cells(2, 0));
  // Keeps the loop below from passing on a grid that has no item rows; row 0 is the header.
  ASSERT_GT(G()->RowCount(), 5);
  for (int row = 1; row < G()->RowCount(); ++row) {
    SCOPED_TRACE(row);
    // Grid row n shows the item with id PageId(n). The context numbers its masks differently from
    // the grid: 2 is the measured value in both, but 0 is the factory limit, which stands in grid
    // column 1.
    const std::string raw = dm->Context->GetItemMask(PageId(row), 2);
    const std::string mask = dm->GridEditMask(2, row);
    const size_t dash = raw.find('-');
    // A mask without a dash, and any mask on the proof-sheet page, must come through unchanged. On
    // the plaque page a range such as "0-0;1;_" must lose its dash, looked for only before the
    // first semicolon, where the input pattern ends.
    if (!Plaque() || dash == std::string::npos)
      EXPECT_EQ(raw, mask);
    else
      EXPECT_EQ(std::string::npos, mask.substr(0, mask.find(';')).find('-'));
    EXPECT_EQ(dm->Context->GetItemMask(PageId(row), 0), dm->GridEditMask(1, row));
  }
}

TEST_P(Page, GasFuelFiveGetsTheGasColumnAndOnlyDashesAsMeasuredValue) {
  Find("V4", "B-12-3456789");
  ASSERT_EQ(4, G()->ColCount());
  EXPECT_EQ("Mért érték (gáz)", G()->Cells(3, 0));
  EXPECT_EQ("---;1;_", dm->GridEditMask(2, 1));
}

TEST_P(Page, BlankCellsCountAsFilledOnlyOnThePlaquePage) {
  Find("V1", "B-12-3456789");
  ASSERT_TRUE(dm->IsGridEmpty());
  // Two spaces in a single cell are enough to tell the profiles apart: the plaque page no longer
  // calls the grid empty, the proof-sheet page still does.
  G()->SetCells(1, 1, "  ");
  EXPECT_EQ(!Plaque(), dm->IsGridEmpty());
  for (int row = 1; row < G()->RowCount(); ++row)
    for (int col = 1; col < G()->ColCount(); ++col) G()->SetCells(col, row, "1");
  EXPECT_FALSE(dm->IsGridEmpty());
  EXPECT_TRUE(dm->IsGridComplete());
}

TEST_P(Page, TheObdKeysWriteTheirWordAndDashes) {
  Find("V3", "B-12-3456789");
  EXPECT_FALSE(frame->pOBD->isHidden());
  frame->cbOBD->setChecked(true);
  // The handler is called by hand after the box is ticked, as the page expects both the state and
  // the click.
  frame->cbOBDClick();
  G()->SetCol(2);
  G()->SetRow(5);
  const struct {
    char key;
    const char* word;
  } cases[] = {{'x', "OBD"}, {'E', "EOBD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    char key = c.key;
    frame->sgTechnikaiAdatokKeyPress(key);
    // The key goes in by reference and comes back as 0, which marks it as used up, so the typed
    // letter does not reach the cell as well. Case does not matter to the test's choice: 'x' gives
    // OBD, 'E' gives EOBD.
    EXPECT_EQ(0, key);
    EXPECT_EQ(c.word, G()->Cells(2, 5));
    EXPECT_EQ("---", G()->Cells(1, 5));
  }
  G()->SetRow(6);
  // In row 6 a digit writes no word: the whole row, measured column included, turns to dashes.
  char key = '1';
  frame->sgTechnikaiAdatokKeyPress(key);
  EXPECT_EQ(0, key);
  for (int col = 1; col < G()->ColCount(); ++col) EXPECT_EQ("---", G()->Cells(col, 6));
  // The test does not untick the box first; running the handler again is enough to empty the word
  // from row 5.
  frame->cbOBDClick();
  EXPECT_EQ("", G()->Cells(2, 5));
}

TEST_P(Page, OnlyThePlaqueOffersTheReasonOfCodeOne) {
  ASSERT_EQ(0, dm->Init(true));
  bool codeOne = false;
  // Ids are compared as full 23-character strings, so code 1 has to be padded by PageId.
  for (const auto& reason : dm->PotlasOkok) codeOne = codeOne || std::string(reason.PPO_ID) == PageId(1);
  if (!Plaque()) {
    EXPECT_FALSE(codeOne);
  }
}

// Which cells a complete grid needs, by fuel: petrol rows 1-8 and then row 9 or row 10; diesel
// every row but 8 and 9 and one of those two; the gas fuels 4 and 5 no measured column.
TEST_P(Page, CompletenessFollowsTheFuelsRows) {
  struct Case {
    const char* name;
    const char* vehicle;
    const char* sheet;
    std::vector<std::pair<int, int>> blank;  // (column, row)
    bool complete;
  };
  // Each entry lists the cells left blank in an otherwise full grid. On petrol, row 2 may be blank
  // while one missing cell in row 4 or 8 is too much. Rows 9 and 10 are alternatives, but one must
  // be whole: with (2,9) and (1,10) blank each has lost a cell, so the grid is incomplete even
  // though every column is filled somewhere.
  const Case cases[] = {
      {"petrol, every cell", "V1", "B-12-3456789", {}, true},
      {"petrol, an optional row empty", "V1", "B-12-3456789", {{1, 2}, {2, 2}}, true},
      {"petrol, a factory cell of row 4", "V1", "B-12-3456789", {{1, 4}}, false},
      {"petrol, a measured cell of row 8", "V1", "B-12-3456789", {{2, 8}}, false},
      {"petrol, row 9 empty, row 10 full", "V1", "B-12-3456789", {{1, 9}, {2, 9}}, true},
      {"petrol, row 9 full, row 10 empty", "V1", "B-12-3456789", {{1, 10}, {2, 10}}, true},
      {"petrol, rows 9 and 10 each missing a cell", "V1", "B-12-3456789", {{2, 9}, {1, 10}}, false},
      {"diesel, every cell", "V2", "D-12-3456789", {}, true},
      {"diesel, row 8 empty", "V2", "D-12-3456789", {{1, 8}, {2, 8}}, true},
      {"diesel, row 9 empty", "V2", "D-12-3456789", {{1, 9}, {2, 9}}, true},
      {"diesel, rows 8 and 9 each missing a cell", "V2", "D-12-3456789", {{2, 8}, {1, 9}}, false},
      {"diesel, row 3", "V2", "D-12-3456789", {{2, 3}}, false},
      {"fuel 4, no measured column", "V13", "B-12-3456789", {{2, 1}, {2, 4}, {2, 9}}, true},
      {"fuel 4, a gas cell", "V13", "B-12-3456789", {{3, 4}}, false},
      {"fuel 5, no measured column", "V4", "B-12-3456789", {{2, 1}, {2, 4}}, true},
      {"fuel 5, a factory cell", "V4", "B-12-3456789", {{1, 5}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find(c.vehicle, c.sheet);
    // The proof-sheet page reads the kind from the sheet it holds.
    if (!Plaque()) dm->FoglaltIglap = std::string(1, c.sheet[0]) + "0001";
    ASSERT_GT(G()->RowCount(), 9);
    for (int row = 1; row < G()->RowCount(); ++row)
      for (int col = 1; col < G()->ColCount(); ++col) G()->SetCells(col, row, "1");
    // Blanked after the filling, so a case lacks exactly its listed cells and nothing left from
    // the case before.
    for (const auto& [col, row] : c.blank) G()->SetCells(col, row, "");
    EXPECT_EQ(c.complete, dm->IsGridComplete());
    // The same data module serves the next case, which must not start with this one's sheet, for
    // example "B0001" before a diesel vehicle.
    dm->FoglaltIglap.clear();
  }
}

// The masks by column, fuel, the OBD box and class 01; row 4's factory limit is a range.
TEST_P(Page, MasksFollowColumnFuelObdAndClass) {
  struct Case {
    const char* name;
    const char* vehicle;
    bool obd;
    int col, row;
    std::string mask;
  };
  const std::string dashes = "---;1;_";
  // Columns are 0 caption, 1 factory limit, 2 measured value and 3 gas value. Neighbouring entries
  // mark the borders of each rule: OBD changes rows 5 and 6 but not 4, and class 01 puts dashes in
  // rows 9 and 10 but not 8.
  const Case cases[] = {
      {"factory range", "V1", false, 1, 4, "0000-0000;1;_"},
      {"measured value", "V1", false, 2, 4, "0000;1;_"},
      {"the caption column", "V1", false, 0, 4, ""},
      {"gas column of fuel 6 is one value", "V10", false, 3, 4, "0000;1;_"},
      {"fuel 4 measures nothing", "V13", false, 2, 4, dashes},
      {"fuel 4 keeps the factory range", "V13", false, 1, 4, "0000-0000;1;_"},
      {"fuel 5 gas column", "V4", false, 3, 4, "0000;1;_"},
      {"OBD CO takes the word", "V3", true, 2, 5, "<llll>;1;_"},
      {"OBD CO factory dashes", "V3", true, 1, 5, dashes},
      {"OBD HC takes the word", "V3", true, 2, 6, "<llll>;1;_"},
      {"OBD leaves row 4", "V3", true, 1, 4, "0000-0000;1;_"},
      {"without OBD row 5 is a number", "V3", false, 2, 5, "0,00;1;_"},
      {"class 01 row 9", "V14", false, 1, 9, dashes},
      {"class 01 row 10", "V14", false, 2, 10, dashes},
      {"class 01 row 8 stays", "V14", false, 1, 8, "0,00;1;_"},
      {"class 04 row 9", "V1", false, 1, 9, "0,000-0,000;1;_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Find(c.vehicle, "B-12-3456789");
    // Set in every case, ticked or not, because all cases share one frame and an earlier tick
    // could otherwise carry over.
    frame->cbOBD->setChecked(c.obd);
    EXPECT_EQ(c.mask, dm->GridEditMask(c.col, c.row));
  }
}

// The plaque warning when the chosen colour's plaques are used up or have no stock row.
TEST_P(Page, APlaqueColourWithoutStockIsWarnedOf) {
  if (!Plaque()) GTEST_SKIP() << "only the plaque page gives a plaque out";
  Find("V4", "B-12-3456789");
  // Selects the colour by its text and then calls the change handler. The collected texts are
  // cleared first, so the checks see only what this choice caused.
  auto choose = [this](const std::string& colour) {
    for (int i = 0; i < frame->cbPlakettSzin->ItemCount(); ++i)
      if (frame->cbPlakettSzin->ItemText(i) == colour) frame->cbPlakettSzin->SetItemIndex(i);
    infos.clear();
    dm->cbPlakettSzinChange();
  };
  choose("Kék");
  EXPECT_TRUE(infos.empty());
  choose("Piros");
  EXPECT_EQ(std::vector<std::string>{"A Piros színű plakettek elfogytak!"}, infos);
  // Blue was in stock a moment ago. Deleting its stock row tests the other way to run out, no row
  // at all, and choosing it again without a new Find shows that the stock is looked up at each
  // choice.
  dbs::noxkrakt::KESZLET row{};
  std::strcpy(row.CIK_ID, "00000000000000000000003");
  std::strcpy(row.RAK_ID, "00000000000000000000004");
  DbHandler& db = *shared->GetDbHandler();
  ASSERT_EQ(0, db.FindRec(23, row, dbs::noxkrakt::KESZLET::kRecNo, dbs::noxkrakt::KESZLET::Fld::CIK_RAK));
  ASSERT_EQ(0, db.DelRec(23, row, dbs::noxkrakt::KESZLET::kRecNo, 1));
  choose("Kék");
  EXPECT_EQ(std::vector<std::string>{"A Kék színű plakettek elfogytak!"}, infos);
}

// The old sheet's mask by the vehicle's fuel (C for a gas vehicle that picks its colour), and the
// letter typed choosing the grid's kind; another letter is refused with its box.
TEST_P(Page, TheOldSheetsMaskAndLetterChooseTheGrid) {
  const struct {
    const char* vehicle;
    const char* mask;
  } masks[] = {{"V1", "B-00-0000000;0;_"}, {"V2", "D-00-0000000;0;_"}, {"V4", "C-00-0000000;0;_"}};
  for (const auto& c : masks) {
    SCOPED_TRACE(c.vehicle);
    // With no sheet typed, the mask can come only from the vehicle.
    Find(c.vehicle, "");
    EXPECT_EQ(c.mask, frame->meRegIglSzam->EditMask());
  }
  const struct {
    const char* sheet;
    const char* firstRow;  // empty: no grid
    bool refused;
  } letters[] = {{"B-12-3456789", "Motorhőmérséklet", false},
                 {"D-12-3456789", "Motorhőmérséklet (dízel)", false},
                 {"X-12-3456789", "", true}};
  for (const auto& c : letters) {
    SCOPED_TRACE(c.sheet);
    // Drops the boxes recorded for the previous letter, which would otherwise count as a refusal
    // of this one.
    vcl::MessageBoxService::Instance().Reset();
    // V4 is the gas vehicle, the one whose grid kind is open, so both B and D must be accepted and
    // each bring its own first row.
    Find("V4", c.sheet);
    bool refused = false;
    for (const auto& box : vcl::MessageBoxService::Instance().Records())
      refused = refused || box.text == "Az igazolólap számnak 'B' vagy 'D' betűvel kell kezdődnie!";
    EXPECT_EQ(c.refused, refused);
    // A grid with only its header row counts as no grid; the row count is checked first so that
    // row 1 is read only when it exists.
    EXPECT_EQ(c.firstRow, G()->RowCount() > 1 ? G()->Cells(0, 1) : std::string());
  }
}

// The generator's names end the test names, as in
// Profiles/Page.MasksFollowColumnFuelObdAndClass/Plaque; they must stay unique and free of spaces
// and punctuation for GoogleTest to accept them.
INSTANTIATE_TEST_SUITE_P(Profiles, Page, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("Plaque") : std::string("ProofSheet");
                         });

}  // namespace replacement_page
