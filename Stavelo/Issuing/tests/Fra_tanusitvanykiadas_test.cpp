// The issuing page's technical-data grid against the catalogue of the page seeds: the factory
// column of both code schemes with decimal commas, the columns of the gas fuels, the cell masks,
// the limit coupling, the OBD box with its keys typed through QTest, and the cell normalisation.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>

#include "CutTexts.h"
#include "PageStation.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/MessageBox.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace issuing_page_grid {

using issuing_page::Id;
using issuing_page::PageStation;
using issuing_page::PickedVehicle;

class Grid : public PageStation {
protected:
  void Build(const std::string& vehicle, const std::string& log) {
    Find(vehicle);
    ASSERT_TRUE(Choose(frame->cbNaplo, log)) << vehicle;
  }
  vcl::TStringGrid* G() const { return frame->sgTechnikaiAdatok; }
  void SetModel(const char* vehicle, const char* model) {
    TTanusitvanyBase::Gepjarmu v{};
    std::strcpy(v.GJ_ID, vehicle);
    ASSERT_EQ(0, Db().FindRec(22, v, v.kRecNo, TTanusitvanyBase::Gepjarmu::Fld::GJ_ID));
    std::memset(v.KDB_ID, 0, sizeof v.KDB_ID);
    std::strcpy(v.KDB_ID, model);
    ASSERT_EQ(0, Db().ModRec(22, v, v.kRecNo, TTanusitvanyBase::Gepjarmu::Fld::GJ_ID));
  }
};

TEST_F(Grid, ThePetrolGridTakesTheFactoryValuesWithTheOwnLineFirstAndDecimalCommas) {
  Build("V1", "B0001");
  ASSERT_EQ(4, G()->ColCount());
  ASSERT_EQ(11, G()->RowCount());
  EXPECT_EQ("Technológiai adatok, környezetvédelmi jellemzők", G()->Cells(0, 0));
  EXPECT_EQ("Gyári határérték", G()->Cells(1, 0));
  EXPECT_EQ("Határérték", G()->Cells(2, 0));
  EXPECT_EQ("Mért érték", G()->Cells(3, 0));
  EXPECT_EQ("Motorhőmérséklet", G()->Cells(0, 1));
  EXPECT_EQ("Számított lambda", G()->Cells(0, 10));
  EXPECT_EQ(250, G()->ColWidths(0));
  EXPECT_EQ((std::vector<std::string>{"80", "5-10", "45-50", "750-900", "1,5-2,5", "300", "2500-3000", "0,3",
                                      "1,0-1,03", ""}),
            Column(1));
  EXPECT_EQ(std::vector<std::string>(10, ""), Column(2));
  EXPECT_DOUBLE_EQ(2.5, dm->FactoryData->idleCoMax);
}

// An uncatalysed vehicle's lambda rows take no value: the model's lambda limits stay out of them,
// where no measured value could ever meet them.
TEST_F(Grid, AnUncatalysedVehicleGetsNoFactoryValueInTheRowsThatTakeNone) {
  Build("V14", "B0001");
  EXPECT_EQ((std::vector<std::string>{"80", "5-10", "45-50", "750-900", "1,5-2,5", "300", "2500-3000", "0,3", "", ""}),
            Column(1));
}

TEST_F(Grid, TheDieselGridTakesTheDieselCodes) {
  Build("V2", "D0001");
  ASSERT_EQ(10, G()->RowCount());
  EXPECT_EQ((std::vector<std::string>{"75", "750-850", "4500-5000", "2,5", "10", "1,5", "A", "B", ""}), Column(1));
}

TEST_F(Grid, AnAudataModelTakesItsIntervalsFromTheAudataCodes) {
  SetModel("V1", "M3");
  Build("V1", "B0001");
  const std::vector<std::string> factory = Column(1);
  EXPECT_EQ("85", factory[0]);
  EXPECT_EQ("6-12", factory[1]) << "the AUTODATA interval does not make the text of an AUDATA model";
  EXPECT_EQ("0,5-1", factory[4]);
}

TEST_F(Grid, TheBlockStartsEmptyForEveryBuild) {
  Build("V1", "B0001");
  std::memset(dm->Context->Gepjarmu_.KDB_ID, 0, sizeof dm->Context->Gepjarmu_.KDB_ID);
  std::strcpy(dm->Context->Gepjarmu_.KDB_ID, "M9");
  ASSERT_EQ(0, dm->BuildTechnicalGrid(Id(1)));
  EXPECT_EQ(std::vector<std::string>(10, ""), Column(1));
  EXPECT_EQ(0, dm->FactoryData->idleCoMax);
  EXPECT_EQ(0, dm->FactoryData->engineTemperature);
}

TEST_F(Grid, GasFuelsGetAFifthColumnAndFuelsFourAndFiveNoMeasuredValue) {
  struct Case {
    const char* vehicle;
    int cols;
    const char* mask3;
  };
  for (const Case& c :
       std::vector<Case>{{"V13", 5, "---;1;_"}, {"V4", 5, "---;1;_"}, {"V10", 5, "000;1;_"}, {"V1", 4, "000;1;_"}}) {
    SCOPED_TRACE(c.vehicle);
    Build(c.vehicle, "B0001");
    EXPECT_EQ(c.cols, G()->ColCount());
    if (c.cols == 5) {
      EXPECT_EQ("Mért érték (gáz)", G()->Cells(4, 0));
    }
    EXPECT_EQ(c.mask3, frame->sgTechnikaiAdatokGetEditMask(3, 1));
  }
}

TEST_F(Grid, EachCellGetsTheMaskOfItsItemAndColumn) {
  Build("V1", "B0001");
  struct Case {
    int col, row;
    const char* mask;
  };
  const std::vector<Case> cases = {
      {0, 1, ""},         {1, 0, ""},         {1, 4, "0000-0000;1;_"},   {2, 4, "0000-0000;1;_"},
      {3, 4, "0000;1;_"}, {3, 5, "0,00;1;_"}, {1, 9, "0,000-0,000;1;_"}, {3, 9, "0,000;1;_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row));
    EXPECT_EQ(c.mask, frame->sgTechnikaiAdatokGetEditMask(c.col, c.row));
  }
  frame->cbOBD->setChecked(true);
  EXPECT_EQ("---;1;_", frame->sgTechnikaiAdatokGetEditMask(1, 5));
  EXPECT_EQ("---;1;_", frame->sgTechnikaiAdatokGetEditMask(2, 6));
  EXPECT_EQ("<llll>;1;_", frame->sgTechnikaiAdatokGetEditMask(3, 5));
  EXPECT_EQ("0000;1;_", frame->sgTechnikaiAdatokGetEditMask(3, 4));

  // Class 01: rows 9 and 10 take nothing.
  Build("V14", "B0001");
  EXPECT_EQ("---;1;_", frame->sgTechnikaiAdatokGetEditMask(1, 9));
  EXPECT_EQ("---;1;_", frame->sgTechnikaiAdatokGetEditMask(3, 10));
  EXPECT_EQ("0,00;1;_", frame->sgTechnikaiAdatokGetEditMask(3, 5));
}

TEST_F(Grid, TheFactoryLimitAndTheLimitOfARowExcludeEachOtherAndRowOneFallsBackToSeventy) {
  Build("V1", "B0001");
  frame->sgTechnikaiAdatokSetEditText(1, 1, "85");
  EXPECT_EQ("", G()->Cells(2, 1));
  frame->sgTechnikaiAdatokSetEditText(1, 1, "");
  EXPECT_EQ("70", G()->Cells(2, 1));
  G()->SetCells(1, 4, "800-900");
  frame->sgTechnikaiAdatokSetEditText(2, 4, "700-800");
  EXPECT_EQ("", G()->Cells(1, 4));
  G()->SetCells(1, 1, "80");
  frame->sgTechnikaiAdatokSetEditText(2, 1, "90");
  EXPECT_EQ("", G()->Cells(1, 1));
  EXPECT_EQ("70", G()->Cells(2, 1)) << "the limit of row 1 reads 70 after an edit";
}

// A clerk types numbers and ranges as people write them and leaves the cell with Down: the cell
// shows (and the save takes) the mask's form, or its hint shows once, the cell goes back to what it
// held and the clerk is in the next row, where the next key lands.
TEST_F(Grid, TypedRangesAndNumbersAreReadOrRefusedNeverChanged) {
  Build("V1", "B0001");
  frame->resize(1280, 800);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  struct Case {
    const char* name;
    int col, row;
    const char* keys;
    const char* shown;  // nullptr: refused
  };
  const std::vector<Case> cases = {
      {"a CO range with short decimals", 1, 5, "0,1-0,3", "0,10-0,30"},
      {"a lambda range", 1, 9, "0,97-1,03", "0,970-1,030"},
      {"points and blanks", 2, 5, "0.5 - 1.5", "0,50-1,50"},
      {"a speed range", 1, 4, "800-900", "800-900"},
      {"one speed in a range cell", 2, 7, "850", "850"},
      {"a temperature range where the mask takes one number", 1, 1, "60-90", "60-90"},
      {"a measured speed", 3, 4, "850", "850"},
      {"a measured CO", 3, 5, ",5", "0,50"},
      {"a temperature", 1, 1, "95", "95"},
      {"a letter", 1, 4, "80O-900", nullptr},
      {"too many decimals", 3, 5, "0,975", nullptr},
      {"a range where one value belongs", 3, 9, "0,9-1,1", nullptr},
      {"too many digits", 1, 1, "1000", nullptr},
  };
  auto& boxes = vcl::MessageBoxService::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    boxes.Reset();
    G()->setFocus();
    ASSERT_TRUE(G()->FocusCell(c.col, c.row));
    QApplication::processEvents();
    const std::string before = G()->Cells(c.col, c.row);
    const auto focused = [this] { return QApplication::focusWidget() ? QApplication::focusWidget() : G(); };
    for (const char* k = c.keys; *k != '\0'; ++k) QTest::keyClick(focused(), *k);
    QTest::keyClick(focused(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(c.row + 1, G()->Row()) << "the clerk is where he went";
    EXPECT_EQ("", G()->RefusedHint());
    if (c.shown != nullptr) {
      EXPECT_EQ(c.shown, G()->Cells(c.col, c.row));
      EXPECT_TRUE(boxes.Records().empty());
    } else {
      EXPECT_EQ(before, G()->Cells(c.col, c.row)) << "back to what it held";
      ASSERT_EQ(1u, boxes.Records().size()) << "the hint once";
      EXPECT_NE(std::string::npos, boxes.Records()[0].text.find("A cella formája:")) << boxes.Records()[0].text;
      EXPECT_NE(std::string::npos, boxes.Records()[0].text.find(c.keys)) << boxes.Records()[0].text;
      // The next key goes to the row the clerk went to, not to the refused cell.
      QTest::keyClick(focused(), Qt::Key_1);
      QApplication::processEvents();
      EXPECT_EQ(before, G()->Cells(c.col, c.row));
      EXPECT_EQ("1", G()->Cells(c.col, c.row + 1));
      G()->SetEditorMode(false);
      G()->SetCells(c.col, c.row + 1, "");
    }
  }
  // The filled page at 1280 x 800 shows every caption and value whole.
  const std::vector<std::string> cut = qeltest::CutTexts(frame.get(), "issuing");
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
}

// In the main window at 1280 x 800 the page has about 1130 x 740 pixels: every row of the grid shows
// there without scrolling, the petrol grid's ten as the diesel grid's nine.
TEST_F(Grid, EveryRowShowsOnAPageOfAStationsScreen) {
  for (const auto& [vehicle, log] : {std::pair{"V1", "B0001"}, std::pair{"V2", "D0001"}}) {
    SCOPED_TRACE(vehicle);
    Build(vehicle, log);
    frame->resize(1130, 740);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QApplication::processEvents();
    ASSERT_GT(G()->RowCount(), 9);
    for (int row = 1; row < G()->RowCount(); ++row) {
      const QRect cell = G()->visualRect(G()->model()->index(row - 1, 0));
      EXPECT_TRUE(!cell.isEmpty() && G()->viewport()->rect().contains(cell)) << "row " << row << " is not shown";
    }
    EXPECT_TRUE(G()->isVisibleTo(frame.get()));
    EXPECT_GE(frame->height(), G()->mapTo(frame.get(), QPoint(0, G()->height())).y()) << "the grid runs off the page";
  }
}

// The measuring mode takes a letter: typed freely, it reads upper-cased, and a digit there is
// refused with a hint that says the cell takes one letter (before, the mask dropped the key unseen).
TEST_F(Grid, ACellOfALetterSaysSoAndReadsTheLetterInItsCase) {
  Build("V2", "D0001");
  frame->resize(1280, 800);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  auto& boxes = vcl::MessageBoxService::Instance();
  const int row = 7;
  ASSERT_EQ(">L<;1;_", frame->sgTechnikaiAdatokGetEditMask(3, row));
  const struct {
    const char* keys;
    const char* shown;  // nullptr: refused
  } cases[] = {{"5", nullptr}, {"b", "B"}, {"xy", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    boxes.Reset();
    G()->setFocus();
    ASSERT_TRUE(G()->FocusCell(3, row));
    QApplication::processEvents();
    const std::string before = G()->Cells(3, row);
    const auto focused = [this] { return QApplication::focusWidget() ? QApplication::focusWidget() : G(); };
    for (const char* k = c.keys; *k != '\0'; ++k) QTest::keyClick(focused(), *k);
    QTest::keyClick(focused(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(row + 1, G()->Row());
    if (c.shown != nullptr) {
      EXPECT_EQ(c.shown, G()->Cells(3, row));
      EXPECT_TRUE(boxes.Records().empty());
    } else {
      EXPECT_EQ(before, G()->Cells(3, row));
      ASSERT_EQ(1u, boxes.Records().size());
      EXPECT_EQ(std::string("Nem olvasható érték: ") + c.keys + ". A cella formája: egy betű.",
                boxes.Records()[0].text);
    }
  }
}

// A clerk types values shorter than their masks (85 in "000", 800 in "0000") and complete ones
// (0,20) and leaves each cell with Down or Enter: the grid moves on with the value in the cell and
// no invalid-input box, no failed editing.
TEST_F(Grid, ValuesTypedWithKeysAndLeftWithDownOrEnterRaiseNoBox) {
  Build("V1", "B0001");
  frame->resize(1280, 800);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  vcl::MessageBoxService::Instance().Reset();
  static std::vector<std::string> warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType, const QMessageLogContext&, const QString& m) { warnings.push_back(m.toStdString()); });
  struct Case {
    int col, row;
    const char* keys;
    Qt::Key leave;
    const char* cell;  // what the cell holds, up to its blanks
  };
  const std::vector<Case> cases = {
      {1, 1, "85", Qt::Key_Down, "85"},       {1, 2, "10", Qt::Key_Return, "10"}, {3, 4, "800", Qt::Key_Down, "800"},
      {3, 5, "0,20", Qt::Key_Return, "0,20"}, {3, 1, "90", Qt::Key_Down, "90"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.col) + "," + std::to_string(c.row) + " " + c.keys);
    G()->setFocus();
    ASSERT_TRUE(G()->FocusCell(c.col, c.row));
    QApplication::processEvents();
    // Each key goes where the focus is, as a keyboard's does: the first one opens the cell's editor.
    const auto focused = [this] { return QApplication::focusWidget() ? QApplication::focusWidget() : G(); };
    for (const char* k = c.keys; *k != '\0'; ++k) {
      QTest::keyClick(focused(), *k);
      QApplication::processEvents();
    }
    QTest::keyClick(focused(), c.leave);
    QApplication::processEvents();
    EXPECT_EQ(0u, G()->Cells(c.col, c.row).rfind(c.cell, 0)) << G()->Cells(c.col, c.row);
    EXPECT_TRUE(vcl::MessageBoxService::Instance().Records().empty())
        << vcl::MessageBoxService::Instance().Records().front().text;
    vcl::MessageBoxService::Instance().Reset();
  }
  qInstallMessageHandler(previous);
  for (const std::string& w : warnings) EXPECT_EQ(std::string::npos, w.find("editing failed")) << w;
}

TEST_F(Grid, TheObdBoxTakesRowsFiveAndSixAndItsKeysWriteTheAnswers) {
  Find("V3");
  ASSERT_FALSE(frame->pOBD->isHidden());
  ASSERT_TRUE(Choose(frame->cbNaplo, "B0001"));
  frame->resize(1200, 900);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  frame->cbOBD->setChecked(true);
  frame->cbOBDClick();
  for (int row : {5, 6})
    for (int c = 1; c <= 3; ++c) EXPECT_EQ("", G()->Cells(c, row));

  struct Case {
    int col, row;
    char key;
    std::vector<std::string> row5, row6;
  };
  const std::vector<Case> cases = {
      {3, 5, 'e', {"---", "---", "EOBD"}, {"", "", ""}},
      {3, 5, 'x', {"---", "---", "OBD"}, {"", "", ""}},
      {3, 5, 'E', {"---", "---", "EOBD"}, {"", "", ""}},
      {1, 6, '1', {"---", "---", "EOBD"}, {"---", "---", "---"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.key) + " in row " + std::to_string(c.row));
    G()->setFocus();
    ASSERT_TRUE(G()->FocusCell(c.col, c.row));
    QTest::keyClick(G(), c.key);
    EXPECT_EQ(c.row5, (std::vector<std::string>{G()->Cells(1, 5), G()->Cells(2, 5), G()->Cells(3, 5)}));
    EXPECT_EQ(c.row6, (std::vector<std::string>{G()->Cells(1, 6), G()->Cells(2, 6), G()->Cells(3, 6)}));
  }
  // Column 1 of row 5: the other columns become "---" and the key goes on.
  G()->SetCells(3, 5, "");
  char key = '3';
  ASSERT_TRUE(G()->FocusCell(1, 5));
  frame->sgTechnikaiAdatokKeyPress(key);
  EXPECT_EQ('3', key);
  EXPECT_EQ("---", G()->Cells(2, 5));

  frame->cbOBD->setChecked(false);
  frame->cbOBDClick();
  EXPECT_EQ((std::vector<std::string>{"1,5-2,5", "", ""}),
            (std::vector<std::string>{G()->Cells(1, 5), G()->Cells(2, 5), G()->Cells(3, 5)}));
  EXPECT_EQ((std::vector<std::string>{"300", "", ""}),
            (std::vector<std::string>{G()->Cells(1, 6), G()->Cells(2, 6), G()->Cells(3, 6)}));
}

TEST_F(Grid, LeavingACellNormalisesItUnlessTheGridHasOneType) {
  Build("V1", "B0001");
  ASSERT_TRUE(G()->FocusCell(1, 5));
  G()->SetCells(1, 5, " ,5 - ,5 ");
  frame->sgTechnikaiAdatokExit();
  EXPECT_EQ("0,50-0,50", G()->Cells(1, 5));
  // With the OBD box rows 5 and 6 stay as typed.
  frame->cbOBD->setChecked(true);
  G()->SetCells(1, 5, " ,5 - ,5 ");
  frame->sgTechnikaiAdatokExit();
  EXPECT_EQ(" ,5 - ,5 ", G()->Cells(1, 5));
  frame->cbOBD->setChecked(false);

  dm->MeresTipusok.resize(1);
  G()->SetRowCount(2);
  ASSERT_TRUE(G()->FocusCell(1, 1));
  G()->SetCells(1, 1, " ,5");
  frame->sgTechnikaiAdatokSelectCell(2, 1);
  EXPECT_EQ(" ,5", G()->Cells(1, 1));
}

}  // namespace issuing_page_grid
