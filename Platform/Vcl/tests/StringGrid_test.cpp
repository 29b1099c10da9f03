// The string grid with real keys and clicks: VCL row numbering with the fixed row, cells typed
// through their edit masks, disabled cells, the key, selection, double-click and exit events.
#include "Vcl/StringGrid.h"

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "CutTexts.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"

namespace {

class StringGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&form);
    grid = new vcl::TStringGrid(&form, "sgTechnikaiAdatok");
    other = new QLineEdit(&form);
    layout->addWidget(grid);
    layout->addWidget(other);
    form.resize(600, 400);
    grid->SetColCount(4);
    grid->SetRowCount(3);
    grid->SetFixedRows(1);
    grid->SetFixedCols(1);
    grid->SetOptions(grid->Options() | vcl::goEditing);
    grid->SetCells(0, 0, "Technológiai adatok");
    grid->SetCells(1, 0, "Gyári határérték");
    grid->SetCells(0, 1, "Motorhőmérséklet");
    grid->SetCells(0, 2, "Alapjárati CO");
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
  }

  QPoint CellCenter(int col, int row) {
    const QModelIndex index = grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols());
    return grid->visualRect(index).center();
  }

  QWidget form;
  vcl::TStringGrid* grid = nullptr;
  QLineEdit* other = nullptr;
};

TEST_F(StringGridTest, RowZeroIsTheFixedRowAndDataRowsCountFromOne) {
  EXPECT_EQ(3, grid->RowCount());
  EXPECT_EQ(1, grid->Row());
  EXPECT_EQ(1, grid->Col());
  EXPECT_EQ(2, grid->model()->rowCount());
  EXPECT_EQ(QStringLiteral("Gyári határérték"), grid->model()->headerData(0, Qt::Horizontal));
  EXPECT_EQ(QStringLiteral("Alapjárati CO"), grid->model()->headerData(1, Qt::Vertical));
  QTest::keyClick(grid, Qt::Key_Down);
  EXPECT_EQ(2, grid->Row());
  // Shrinking keeps the texts of the rows that remain and the current cell inside.
  grid->SetCells(2, 2, "1,5");
  grid->SetRowCount(2);
  EXPECT_EQ(1, grid->Row());
  grid->SetRowCount(3);
  EXPECT_EQ("", grid->Cells(2, 2));
  EXPECT_EQ("Motorhőmérséklet", grid->Cells(0, 1));
  EXPECT_EQ("", grid->Cells(9, 9));
}

TEST_F(StringGridTest, TypedTextGoesThroughTheCellsMaskAndReportsEveryChange) {
  grid->OnGetEditMask = [](int col, int row, std::string& mask) {
    if (col == 2 && row == 2) mask = "0,00;1;_";
  };
  std::vector<std::string> changes;
  grid->OnSetEditText = [&](int col, int row, const std::string& text) {
    changes.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + text);
  };
  ASSERT_TRUE(grid->FocusCell(2, 2));
  QTest::keyClick(grid, Qt::Key_1);  // opens the editor
  ASSERT_NE(nullptr, grid->InplaceEditor());
  QTest::keyClicks(grid->InplaceEditor(), "x5");
  EXPECT_EQ("1,5 ", grid->Cells(2, 2));
  EXPECT_EQ((std::vector<std::string>{"2,2=1,  ", "2,2=1,5 "}), changes);
  ASSERT_NE(nullptr, grid->InplaceEditor());
  EXPECT_EQ("1,5_", grid->InplaceEditor()->EditText());
}

// A range or number typed into a cell that the page cannot convert: what the page's handlers let
// out is the kit's box, and the grid goes on taking keys.
TEST_F(StringGridTest, AConversionErrorOfACellHandlerIsABoxAndTheGridGoesOn) {
  vcl::MessageBoxService::Instance().Reset();
  std::vector<std::string> taken;
  grid->OnSetEditText = [&](int, int, const std::string& text) {
    if (!text.empty() && text.back() == '-') throw vcl::EConvertError::NotAnInteger(text);
    taken.push_back(text);
  };
  ASSERT_TRUE(grid->FocusCell(2, 2));
  QTest::keyClick(grid, Qt::Key_1);
  ASSERT_NE(nullptr, grid->InplaceEditor());
  QTest::keyClicks(grid->InplaceEditor(), "2-");
  QTest::keyClicks(grid->InplaceEditor(), "5");
  const auto& boxes = vcl::MessageBoxService::Instance().Records();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("'12-' nem érvényes egész szám", boxes[0].text);
  EXPECT_EQ((std::vector<std::string>{"1", "12", "12-5"}), taken) << "the grid went on";
}

// A click on the current cell opens its editor once no double click can follow; a key typed in
// that moment opens it itself and is kept, as the clerk types straight after the click.
TEST_F(StringGridTest, AClickOnTheCurrentCellOpensItsEditorAndAKeyTypedRightAfterIsKept) {
  struct Case {
    const char* name;
    int col;           // each case its own cell: two clicks on one spot would make a double click
    const char* keys;  // typed straight after the click; none: the clerk waits
    std::string cell;
  };
  const Case cases[] = {{"typed at once", 2, "85", "85"}, {"typed after a pause", 3, nullptr, "70"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    grid->SetEditorMode(false);
    grid->SetCells(c.col, 1, "70");
    ASSERT_TRUE(grid->FocusCell(c.col, 1));
    grid->setFocus();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(c.col, 1));
    if (c.keys != nullptr) {
      // Each key goes where the keyboard focus is, as the window system sends it.
      for (const char* key = c.keys; *key != 0; ++key)
        QTest::keyClicks(QApplication::focusWidget(), std::string(1, *key).c_str());
      EXPECT_EQ(c.cell, grid->Cells(c.col, 1));
    }
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    ASSERT_TRUE(grid->EditorMode()) << "the click opens the editor";
    EXPECT_EQ(c.cell, grid->Cells(c.col, 1)) << "the editor opening later takes nothing back";
    EXPECT_EQ(c.cell, grid->InplaceEditor()->Text());
  }
}

TEST_F(StringGridTest, ADisabledCellKeepsItsTextAndTakesNoInput) {
  grid->SetCells(1, 1, "70");
  grid->DisableCell(1, 1, true);
  EXPECT_TRUE(grid->DisabledCell(1, 1));
  EXPECT_FALSE(grid->DisabledCell(2, 1));
  QTest::keyClicks(grid, "99");
  EXPECT_EQ("70", grid->Cells(1, 1));
  EXPECT_FALSE(grid->EditorMode());
  grid->DisableCell(1, 1, false);
  QTest::keyClicks(grid, "9");
  EXPECT_EQ("9", grid->Cells(1, 1));
}

TEST_F(StringGridTest, AKeyPressHandlerCanSwallowTheKeyAndRewriteTheRow) {
  grid->OnKeyPress = [this](char& key) {
    if (grid->Col() == 3) {
      grid->SetCells(3, grid->Row(), key == 'e' || key == 'E' ? "EOBD" : "OBD");
      key = 0;
    }
  };
  ASSERT_TRUE(grid->FocusCell(3, 1));
  QTest::keyClick(grid, Qt::Key_E);
  EXPECT_EQ("EOBD", grid->Cells(3, 1));
  EXPECT_FALSE(grid->EditorMode());
  // Also while the cell's editor is open.
  grid->SetEditorMode(true);
  ASSERT_TRUE(grid->EditorMode());
  QTest::keyClick(grid->focusWidget(), Qt::Key_X);
  EXPECT_EQ("OBD", grid->Cells(3, 1));
  EXPECT_EQ("OBD", grid->InplaceEditor()->Text());
}

TEST_F(StringGridTest, ARefusedSelectionKeepsTheCurrentCell) {
  std::vector<std::string> asked;
  bool allow = false;
  grid->OnSelectCell = [&](int col, int row, bool& canSelect) {
    asked.push_back(std::to_string(col) + "," + std::to_string(row));
    canSelect = allow;
  };
  QTest::keyClick(grid, Qt::Key_Down);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(3, 2));
  EXPECT_EQ(1, grid->Row());
  EXPECT_EQ(1, grid->Col());
  EXPECT_EQ((std::vector<std::string>{"1,2", "3,2"}), asked);
  allow = true;
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(3, 2));
  EXPECT_EQ(2, grid->Row());
  EXPECT_EQ(3, grid->Col());
}

TEST_F(StringGridTest, DoubleClickAndLeavingTheGridRaiseTheirEvents) {
  int doubleClicks = 0;
  int exits = 0;
  grid->OnDblClick = [&] { ++doubleClicks; };
  grid->OnExit = [&] { ++exits; };
  grid->SetOptions(vcl::goRowSelect);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(2, 2));
  EXPECT_EQ(1, doubleClicks);
  EXPECT_EQ(2, grid->Row());
  EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, {}));
  other->setFocus();
  EXPECT_EQ(1, exits);
}

// A grid on a page that does not scroll: as high as its rows, whatever the page would give it,
// so that the last row shows whole; it follows the rows when they change, and a scroll bar the
// columns need does not cover a row.
TEST_F(StringGridTest, AGridAsHighAsItsRowsShowsEveryRow) {
  grid->SetDefaultRowHeight(20);
  grid->SetHeightToRows(true);
  for (const int rows : {11, 4, 11}) {
    SCOPED_TRACE(rows);
    grid->SetRowCount(rows);
    for (const int width : {600, 200}) {
      SCOPED_TRACE(width);
      for (int c = 1; c < grid->ColCount(); ++c) grid->SetColWidths(c, width == 600 ? 80 : 150);
      form.resize(width, 150);
      QApplication::processEvents();
      const QModelIndex last = grid->model()->index(rows - 1 - grid->FixedRows(), 0);
      const QRect cell = grid->visualRect(last);
      EXPECT_GE(grid->viewport()->height(), cell.bottom() + 1) << "the last row is cut";
      EXPECT_LE(grid->viewport()->height(), cell.bottom() + 3) << "room below the rows";
    }
  }
}

TEST_F(StringGridTest, ColumnWidthsAndTheFixedColumnWidth) {
  grid->SetColWidths(0, 250);
  grid->SetColWidths(1, 80);
  EXPECT_EQ(250, grid->verticalHeader()->width());
  EXPECT_LE(80, grid->horizontalHeader()->sectionSize(0));
  EXPECT_EQ(80, grid->ColWidths(1));
  grid->SetFixedCols(0);
  EXPECT_FALSE(grid->verticalHeader()->isVisible());
  EXPECT_EQ(4, grid->model()->columnCount());
}

}  // namespace

namespace {

TEST_F(StringGridTest, CellObjectsSelectionAndTopRowFollowTheRows) {
  grid->SetRowCount(40);
  grid->SetOptions(grid->Options() | vcl::goRowSelect);
  grid->SetObjects(0, 5, 1000000007);
  EXPECT_EQ(1000000007, grid->Objects(0, 5));
  EXPECT_EQ(0, grid->Objects(1, 5));
  EXPECT_EQ(0, grid->Objects(0, 99));
  ASSERT_TRUE(grid->SetSelection({1, 30, 3, 30}));
  const vcl::TGridRect selected = grid->Selection();
  EXPECT_EQ(30, selected.Top);
  EXPECT_EQ(30, selected.Bottom);
  EXPECT_EQ(1, selected.Left);
  EXPECT_EQ(3, selected.Right);
  grid->SetTopRow(30);
  EXPECT_EQ(30, grid->TopRow());
  // Fewer rows keep the objects of those left and bring the top row back inside.
  grid->SetRowCount(10);
  EXPECT_EQ(1000000007, grid->Objects(0, 5));
  EXPECT_GE(9, grid->TopRow());
}

// What a clerk reads: a text wider than its column widens the column on screen (the set width
// stays what the program reads), a value padded to its width shows without the blanks, aligned
// right, and a row set lower than a line of text shows a line high.
TEST_F(StringGridTest, TextsShowWholeInRowsALineHigh) {
  grid->SetColWidths(1, 30);
  grid->SetCells(1, 1, "SÓLYOM ÁRPÁD ÉS TÁRSAI");
  grid->SetCells(2, 1, "           12");
  grid->SetDefaultRowHeight(8);
  grid->viewport()->repaint();
  QApplication::processEvents();
  const QFontMetrics fm(grid->font());
  EXPECT_EQ(30, grid->ColWidths(1));
  EXPECT_LT(fm.horizontalAdvance(vcl::ToQt("SÓLYOM ÁRPÁD ÉS TÁRSAI")), grid->horizontalHeader()->sectionSize(0));
  EXPECT_EQ("           12", grid->Cells(2, 1));
  const QModelIndex padded = grid->model()->index(0, 1);
  EXPECT_EQ(QStringLiteral("12"), padded.data().toString());
  EXPECT_EQ(QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter), padded.data(Qt::TextAlignmentRole));
  EXPECT_EQ(8, grid->RowHeights(1));
  EXPECT_LE(fm.height(), grid->rowHeight(0));
  EXPECT_EQ(std::vector<std::string>{}, qeltest::CutTexts(&form, "form"));
}

// As the stock page shows its articles: a bold fixed-pitch font, the column grown to the longest
// name, which then reads whole beside the grid line ("Igazolólap benzines", not "Igazolólap …").
TEST_F(StringGridTest, AColumnGrownInABoldFixedPitchFontShowsItsLongestTextWhole) {
  QFont font("Courier New");
  font.setPixelSize(15);
  font.setBold(true);
  grid->setFont(font);
  grid->SetColWidths(1, 116);
  grid->SetCells(1, 1, "Igazolólap benzines");
  grid->SetCells(1, 2, "Igazolólap dízel");
  grid->viewport()->repaint();
  QApplication::processEvents();
  // The cells (the fixture's row headings were measured in the font before).
  std::vector<std::string> cells;
  for (const std::string& cut : qeltest::CutTexts(&form, "form"))
    if (cut.find(" [") != std::string::npos) cells.push_back(cut);
  EXPECT_EQ(std::vector<std::string>{}, cells);
}

// The fixed column of row headings, with the first fixed cell over it in the corner, grows on screen
// to its longest text as the other columns do; the set width stays what the program reads.
TEST_F(StringGridTest, TheFixedColumnGrowsToItsRowHeadingsAndItsCorner) {
  grid->SetColWidths(0, 60);
  const std::string corner = "Technológiai adatok, környezetvédelmi jellemzők";
  const std::string heading = "Emelt alapjárati fordulatszám, környezetvédelmi osztály szerint";
  grid->SetCells(0, 0, corner);
  QApplication::processEvents();
  const QFontMetrics fm(grid->verticalHeader()->font());
  EXPECT_LT(fm.horizontalAdvance(vcl::ToQt(corner)), grid->verticalHeader()->width());
  grid->SetCells(0, 2, heading);
  QApplication::processEvents();
  EXPECT_LT(fm.horizontalAdvance(vcl::ToQt(heading)), grid->verticalHeader()->width());
  EXPECT_EQ(60, grid->ColWidths(0));
  EXPECT_EQ(std::vector<std::string>{}, qeltest::CutTexts(&form, "form"));
}

// A width once measured is the font's: the same text in a larger font widens the column again.
TEST_F(StringGridTest, TheSameTextInALargerFontWidensAgain) {
  const std::string text = "KOVÁCS ÉS FIA KFT.";
  grid->SetColWidths(1, 30);
  grid->SetCells(1, 1, text);
  QApplication::processEvents();
  const int small = grid->horizontalHeader()->sectionSize(0);
  QFont larger = grid->font();
  larger.setPointSizeF(larger.pointSizeF() * 2);
  grid->setFont(larger);
  grid->SetCells(1, 2, text);
  QApplication::processEvents();
  EXPECT_GT(grid->horizontalHeader()->sectionSize(0), small);
  EXPECT_LE(QFontMetrics(larger).horizontalAdvance(vcl::ToQt(text)), grid->horizontalHeader()->sectionSize(0));
}

// A long list measures the rows it can show when their texts are set; a wider text further down
// widens its column once it is scrolled into sight and painted, not before.
TEST_F(StringGridTest, ARowFarDownWidensItsColumnWhenItIsShown) {
  const std::string wide = "KOVÁCS ÉS FIA GÉPJÁRMŰJAVÍTÓ KORLÁTOLT FELELŐSSÉGŰ TÁRSASÁG";
  const QFontMetrics fm(grid->font());
  const int needs = fm.horizontalAdvance(vcl::ToQt(wide));
  grid->SetColWidths(1, 30);
  grid->SetColWidths(2, 30);
  grid->SetRowCount(3000);
  grid->SetCells(2, 2, wide);
  grid->SetCells(1, 2900, wide);
  QApplication::processEvents();
  EXPECT_LT(needs, grid->horizontalHeader()->sectionSize(1));
  const int unshown = grid->horizontalHeader()->sectionSize(0);
  EXPECT_GT(needs, unshown);
  grid->SetTopRow(2900);
  grid->viewport()->repaint();
  QApplication::processEvents();
  EXPECT_LT(needs, grid->horizontalHeader()->sectionSize(0));
  EXPECT_EQ(30, grid->ColWidths(1));
}

}  // namespace

// What the instrument library's frames rely on of the grid: the select-cell event runs before the
// current cell moves, whichever way it moves, and may refuse the move; the editor hands every
// change on with the mask's literals; a disabled cell keeps its text, is drawn in the disabled
// colour and opens no editor.
namespace {

class StringGridContract : public StringGridTest {
protected:
  void SetUp() override {
    StringGridTest::SetUp();
    grid->SetOptions(grid->Options() | vcl::goTabs);
    grid->OnSelectCell = [this](int col, int row, bool& canSelect) {
      asked.push_back({col, row, grid->Col(), grid->Row()});
      canSelect = allow;
    };
  }
  void Drag(int col, int row) {
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, CellCenter(1, 1));
    QMouseEvent move(QEvent::MouseMove, CellCenter(col, row), grid->viewport()->mapToGlobal(CellCenter(col, row)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &move);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, CellCenter(col, row));
  }
  struct Move {
    const char* way;
    std::function<void()> run;
    int col, row;  // the cell the move goes to, from (1, 1)
  };
  std::vector<Move> Moves() {
    return {
        {"arrow key", [this] { QTest::keyClick(grid, Qt::Key_Down); }, 1, 2},
        {"tab", [this] { QTest::keyClick(grid, Qt::Key_Tab); }, 2, 1},
        {"tab in the editor",
         [this] {
           grid->SetEditorMode(true);
           QTest::keyClick(grid->InplaceEditor(), Qt::Key_Tab);
         },
         2, 1},
        {"click", [this] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(3, 2)); }, 3, 2},
        {"drag", [this] { Drag(2, 2); }, 2, 2},
        {"program", [this] { grid->SetRow(2); }, 1, 2},
    };
  }
  struct Asked {
    int col, row, currentCol, currentRow;
  };
  std::vector<Asked> asked;
  bool allow = true;
};

TEST_F(StringGridContract, TheSelectCellEventRunsWhileTheCellBeingLeftIsCurrentAndMayRefuse) {
  for (const bool refuse : {false, true}) {
    for (const Move& move : Moves()) {
      SCOPED_TRACE(std::string(move.way) + (refuse ? ", refused" : ""));
      allow = true;
      grid->SetEditorMode(false);
      ASSERT_TRUE(grid->FocusCell(1, 1));
      grid->setFocus();
      asked.clear();
      allow = !refuse;
      move.run();
      ASSERT_FALSE(asked.empty()) << "no select-cell event";
      EXPECT_EQ(move.col, asked.front().col);
      EXPECT_EQ(move.row, asked.front().row);
      EXPECT_EQ(1, asked.front().currentCol) << "the event names the cell entered; the current cell is the one left";
      EXPECT_EQ(1, asked.front().currentRow);
      EXPECT_EQ(refuse ? 1 : move.col, grid->Col());
      EXPECT_EQ(refuse ? 1 : move.row, grid->Row());
    }
  }
}

// A typed character that opens no editor (a disabled cell, a grid without editing) is no search
// over the cells' texts: the current cell stays.
TEST_F(StringGridContract, TypingWhereNoEditorOpensNeverMovesTheCurrentCell) {
  grid->SetCells(1, 2, "Alapjárat");
  grid->SetRowCount(4);
  grid->SetCells(1, 3, "9,5");
  grid->DisableCell(1, 1, true);
  QTest::keyClick(grid, Qt::Key_A);
  EXPECT_EQ(1, grid->Col());
  EXPECT_EQ(1, grid->Row());
  grid->SetOptions(grid->Options() & ~vcl::goEditing);
  grid->DisableCell(1, 1, false);
  QTest::keyClick(grid, Qt::Key_9);
  EXPECT_EQ(1, grid->Col());
  EXPECT_EQ(1, grid->Row());
  EXPECT_TRUE(asked.empty());
}

// The demo kinds' masks: each change arrives as the cell's text, position for position with the
// mask, literals in place and unfilled positions blank.
TEST_F(StringGridContract, EveryChangeReachesSetEditTextWithTheMasksLiterals) {
  struct Case {
    const char* mask;
    const char* keys;
    std::vector<std::string> changes;
  };
  const std::vector<Case> cases = {
      {"9,99;1;_", "15", {"1,  ", "1,5 "}},
      {"9,999;1;_", "1x05", {"1,   ", "1,0  ", "1,05 "}},
      {"9999;1;_", "75", {"7   ", "75  "}},
      {"99,99", "123", {"1 ,  ", "12,  ", "12,3 "}},
      {"", "ab", {"a", "ab"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    grid->SetEditorMode(false);
    grid->SetCells(2, 1, "");
    ASSERT_TRUE(grid->FocusCell(2, 1));
    grid->setFocus();
    grid->OnGetEditMask = [&](int, int, std::string& mask) { mask = c.mask; };
    std::vector<std::string> changes;
    grid->OnSetEditText = [&](int col, int row, const std::string& text) {
      EXPECT_EQ(2, col);
      EXPECT_EQ(1, row);
      changes.push_back(text);
    };
    // The first key opens the editor, which takes the others.
    QTest::keyClicks(grid, std::string(c.keys, 1).c_str());
    QTest::keyClicks(QApplication::focusWidget(), c.keys + 1);
    EXPECT_EQ(c.changes, changes);
    EXPECT_EQ(c.changes.back(), grid->Cells(2, 1));
    grid->OnSetEditText = nullptr;
  }
}

TEST_F(StringGridContract, ADisabledCellKeepsItsTextAndOpensNoEditorAnyWay) {
  grid->SetCells(2, 1, "12,5");
  grid->DisableCell(2, 1, true);
  EXPECT_EQ("12,5", grid->Cells(2, 1));
  ASSERT_TRUE(grid->FocusCell(2, 1)) << "a disabled cell may be current";
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"digit", [this] { QTest::keyClick(grid, Qt::Key_7); }},
      {"F2", [this] { QTest::keyClick(grid, Qt::Key_F2); }},
      {"click on the current cell",
       [this] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(2, 1)); }},
      {"double click", [this] { QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(2, 1)); }},
      {"program", [this] { grid->SetEditorMode(true); }},
  };
  for (const auto& [way, run] : ways) {
    SCOPED_TRACE(way);
    run();
    QApplication::processEvents();
    EXPECT_FALSE(grid->EditorMode());
    EXPECT_EQ(nullptr, grid->InplaceEditor());
    EXPECT_EQ("12,5", grid->Cells(2, 1));
  }
  // Nor when the editor is always shown and the cell is entered.
  grid->SetOptions(grid->Options() | vcl::goAlwaysShowEditor);
  ASSERT_TRUE(grid->FocusCell(1, 1));
  ASSERT_TRUE(grid->FocusCell(2, 1));
  EXPECT_FALSE(grid->EditorMode());
  // The program may still write the cell.
  grid->SetCells(2, 1, "13,0");
  EXPECT_EQ("13,0", grid->Cells(2, 1));
}

// A cell disabled while its editor is open (the frames lay the grid out again while the clerk is
// in a cell) takes no more of the typing.
TEST_F(StringGridContract, DisablingTheEditedCellClosesItsEditor) {
  ASSERT_TRUE(grid->FocusCell(2, 1));
  QTest::keyClick(grid, Qt::Key_1);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
  ASSERT_TRUE(grid->EditorMode());
  grid->DisableCell(2, 1, true);
  EXPECT_FALSE(grid->EditorMode());
  QTest::keyClicks(grid->focusWidget(), "3");
  EXPECT_EQ("12", grid->Cells(2, 1));
  // Other cells' editors stay.
  grid->DisableCell(2, 1, false);
  ASSERT_TRUE(grid->FocusCell(3, 1));
  QTest::keyClicks(grid, "4");
  grid->DisableCell(2, 1, true);
  EXPECT_TRUE(grid->EditorMode());
}

TEST_F(StringGridContract, DisabledCellsAreDrawnInTheDisabledColour) {
  const QColor disabled(200, 10, 10);
  grid->SetDisabledCellBackColor(disabled);
  grid->SetCells(2, 2, "70");
  grid->DisableCell(2, 2, true);
  grid->DisableCell(3, 2, true);
  grid->DisableCell(3, 2, false);
  ASSERT_TRUE(grid->FocusCell(1, 1));
  const QImage image = grid->viewport()->grab().toImage();
  const auto colourAt = [&](int col, int row) {
    const QRect cell = grid->visualRect(grid->model()->index(row - grid->FixedRows(), col - grid->FixedCols()));
    return image.pixelColor(QPoint(cell.right() - 4, cell.center().y())).rgb();
  };
  EXPECT_EQ(disabled.rgb(), colourAt(2, 2));
  EXPECT_NE(disabled.rgb(), colourAt(3, 2)) << "enabled again";
  EXPECT_EQ("70", grid->Cells(2, 2));
}

// A page reads the cell being left (on every move, on leaving the grid and on Return) and refuses
// what it cannot read, as the certificate pages and the library's frames do: the hint is shown once
// in the kit's box, the cell goes back to what it held before the clerk typed, and the clerk's
// move goes on, so that later keys land where the clerk went, never in the cell left behind.
class GridRefusal : public StringGridContract {
protected:
  void SetUp() override {
    StringGridContract::SetUp();
    vcl::MessageBoxService::Instance().Reset();
    grid->SetCells(1, 1, "80");
    grid->OnSetEditText = [this](int col, int row, const std::string& text) {
      if (col == 1 && row == 1) reported = text;
    };
    const auto read = [this] {
      const std::string text = grid->Cells(grid->Col(), grid->Row());
      if (text.find_first_not_of("0123456789, ") != std::string::npos) {
        grid->RefuseEdit("Nem olvasható érték: " + text + ". A cella formája: 000.");
      } else if (text == "0,3") {
        grid->SetCells(grid->Col(), grid->Row(), "0,30");
      }
    };
    // The old frames' way: the move refused while a hint stands.
    grid->OnSelectCell = [this, read](int, int, bool& canSelect) {
      read();
      canSelect = grid->RefusedHint().empty();
    };
    grid->OnExit = read;
    previous = qInstallMessageHandler(&GridRefusal::Note);
    warnings().clear();
  }
  void TearDown() override { qInstallMessageHandler(previous); }

  static void Note(QtMsgType, const QMessageLogContext&, const QString& text) {
    warnings().push_back(text.toStdString());
  }
  static std::vector<std::string>& warnings() {
    static std::vector<std::string> all;
    return all;
  }
  // Cell (1, 1) current, its editor open with "8x" typed over "80".
  void TypeUnreadable() {
    grid->SetEditorMode(false);
    grid->SetCells(1, 1, "80");
    ASSERT_TRUE(grid->FocusCell(1, 1));
    grid->setFocus();
    QApplication::processEvents();
    vcl::MessageBoxService::Instance().Reset();
    QTest::keyClick(grid, Qt::Key_8);
    ASSERT_TRUE(grid->EditorMode());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    ASSERT_EQ("8x", grid->Cells(1, 1));
  }

  std::string reported;
  QtMessageHandler previous = nullptr;
};

TEST_F(GridRefusal, TheHintShowsOnceTheCellGetsBackWhatItHeldAndTheClerksMoveGoesOn) {
  struct Way {
    const char* name;
    std::function<void()> run;
    int col, row;  // where the clerk went; 0: out of the grid
  };
  const std::vector<Way> ways = {
      {"Down", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }, 1, 2},
      {"Tab", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, 2, 1},
      {"a click on another cell", [this] { QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, CellCenter(3, 2)); },
       3, 2},
      {"a click on another field",
       [this] {
         QTest::mouseClick(other, Qt::LeftButton);
         other->setFocus(Qt::MouseFocusReason);
       },
       0, 0},
      {"Return", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }, 1, 1},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    TypeUnreadable();
    ASSERT_FALSE(HasFatalFailure());
    reported.clear();
    way.run();
    QApplication::processEvents();
    EXPECT_EQ("80", grid->Cells(1, 1)) << "the cell holds what it held before";
    EXPECT_EQ("80", reported) << "the page hears of the cell's text going back";
    EXPECT_FALSE(grid->EditorMode() && grid->Col() == 1 && grid->Row() == 1)
        << "no editor is left open on the refused cell";
    EXPECT_EQ("", grid->RefusedHint());
    const auto& boxes = vcl::MessageBoxService::Instance().Records();
    ASSERT_EQ(1u, boxes.size()) << "the hint once";
    EXPECT_EQ("Nem olvasható érték: 8x. A cella formája: 000.", boxes[0].text);
    if (way.col == 0) {
      EXPECT_TRUE(other->hasFocus()) << "the focus goes where the clerk sent it";
      QTest::keyClicks(other, "7");
      EXPECT_EQ("80", grid->Cells(1, 1));
      other->clear();
    } else {
      EXPECT_EQ(way.col, grid->Col());
      EXPECT_EQ(way.row, grid->Row());
      // The next key goes to the cell the clerk went to.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
      QApplication::processEvents();
      EXPECT_EQ(way.col == 1 && way.row == 1 ? "5" : "80", grid->Cells(1, 1));
      if (way.col != 1 || way.row != 1) {
        EXPECT_EQ("5", grid->Cells(way.col, way.row));
      }
      grid->SetEditorMode(false);
      grid->SetCells(way.col, way.row, "");
    }
    EXPECT_EQ(1u, vcl::MessageBoxService::Instance().Records().size()) << "no second box";
  }
  for (const std::string& w : warnings()) EXPECT_EQ(std::string::npos, w.find("editing failed")) << w;
}

// Return commits the cell: the page reads it into its form there and then, as when it is left.
TEST_F(GridRefusal, ReturnReadsTheCellIntoItsForm) {
  ASSERT_TRUE(grid->FocusCell(2, 1));
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_0);
  QTest::keyClicks(QApplication::focusWidget(), ",3");
  ASSERT_EQ("0,3", grid->Cells(2, 1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ("0,30", grid->Cells(2, 1));
  EXPECT_FALSE(grid->EditorMode());
  EXPECT_EQ(2, grid->Col());
  EXPECT_EQ(1, grid->Row());
  EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty());
}

}  // namespace
