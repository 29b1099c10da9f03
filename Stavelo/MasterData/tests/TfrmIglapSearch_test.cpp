// The proof-sheet pick list offscreen over a look-up of seeded stock rows: letter case, the two
// listed states, clearing the filter, a double click as OK, cancel and Esc emptying the choice,
// and a showing that starts empty.
#include "TfrmIglapSearch.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "CutTexts.h"
#include "GridReading.h"
#include "MasterStation.h"
#include "Typing.h"
#include "StockSheetLookup.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace {

// Shows the sheet pick list over a look-up that reads seeded stock rows and keeps them until its
// cache is cleared. A showing starts by clearing that cache; the first search then loads the
// stock, and later typing filters the loaded rows. Choosing a row hands back the whole stock item,
// while cancelling hands back an empty one. The look-up also counts its loads and can be told to
// fail one, which lets the tests check how often and when the stock is read.
class SheetSearch : public mdtest::MasterStation {
protected:
  void SetUp() override {
    MasterStation::SetUp();
    Open({mdtest::kStock});
    lookup = std::make_unique<mdtest::StockSheetLookup>(Db());
    dialog = std::make_unique<TfrmIglapSearch>(nullptr, lookup.get());
  }
  // As the marking frame does: the cache emptied before each showing.
  void ShowDialog() {
    lookup->ClearCache();
    dialog->show();
  }
  void Type(const std::string& text) { mdtest::TypeText(dialog->eFilter, text); }
  // Removes one character at a time from the end, so the dialog searches again for each shorter
  // text until the filter is empty.
  void Erase() {
    while (!dialog->eFilter->text().isEmpty()) QTest::keyClick(dialog->eFilter, Qt::Key_Backspace);
  }
  std::vector<std::string> Sheets() const {
    std::vector<std::string> sheets;
    for (const StoreItem& i : dialog->Found()) sheets.push_back(i.EGYEDIAZON);
    return sheets;
  }
  QPoint RowCenter(int row) { return mdtest::RowCenter(dialog->gList, row); }

  // The dialog holds a plain pointer to the look-up. Members are destroyed in reverse order, so
  // declaring the look-up first keeps it alive longer than the dialog.
  std::unique_ptr<mdtest::StockSheetLookup> lookup;
  std::unique_ptr<TfrmIglapSearch> dialog;
};

TEST_F(SheetSearch, ListsTheSameSheetsWhateverTheLetterCaseAndOnlyThoseOnHand) {
  ShowDialog();
  for (const char* typed : {"ab", "AB", "aB"}) {
    SCOPED_TRACE(typed);
    Erase();
    Type(typed);
    EXPECT_EQ((std::vector<std::string>{"AB1001", "ab1002", "Ab1005"}), Sheets()) << "AB1003 is spoiled";
    EXPECT_TRUE(dialog->bbtnOk->isEnabled());
  }
  vcl::TStringGrid* grid = dialog->gList;
  EXPECT_EQ("Igazolólap száma", grid->Cells(0, 0));
  EXPECT_EQ("Állapota", grid->Cells(2, 0));
  EXPECT_EQ("AB1001", grid->Cells(0, 1));
  EXPECT_EQ("Igazolólap benzines", grid->Cells(1, 1));
  EXPECT_EQ("Kiadható", grid->Cells(2, 1));
  // Both listed states appear together: row 1 is still to be issued, row 2 already has been.
  EXPECT_EQ("Kiadott", grid->Cells(2, 2));
  // A type without a name leaves its cell empty but does not drop the sheet from the list.
  EXPECT_EQ("", grid->Cells(1, 3)) << "a type the code list does not hold";
  // Three texts were typed and two of them erased again, yet the count stays at one because the
  // cache was cleared just once, before the first.
  EXPECT_EQ(1, lookup->Loads()) << "the stock is read once per showing";
}

// As the marking page opens it: the listed sheets' types and states read whole, not "Igazolólap ...".
TEST_F(SheetSearch, TheListedSheetsShowTheirTypeAndStateWhole) {
  ShowDialog();
  Type("ab");
  ASSERT_EQ(3u, Sheets().size());
  // Lets queued layout events run before the texts are measured against their cells.
  QApplication::processEvents();
  EXPECT_EQ(std::vector<std::string>{}, qeltest::CutTexts(dialog.get(), "frmIglapSearch"));
}

TEST_F(SheetSearch, ClearingTheFilterEmptiesTheListAndDisablesRendben) {
  ShowDialog();
  Type("a");
  // The four are the three sheets found by "ab" and AC2001.
  ASSERT_EQ(4u, Sheets().size());
  Erase();
  EXPECT_TRUE(Sheets().empty());
  EXPECT_FALSE(dialog->bbtnOk->isEnabled());
  EXPECT_EQ(2, dialog->gList->RowCount());
  EXPECT_EQ("", dialog->gList->Cells(0, 1));

  // Neither Rendben nor a double click chooses from an empty list.
  QTest::mouseDClick(dialog->gList->viewport(), Qt::LeftButton, {}, RowCenter(1));
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(SheetSearch, ADoubleClickHandsBackTheWholeItemAndCancelOrEscEmptiesIt) {
  ShowDialog();
  Type("ab");
  QTest::mouseClick(dialog->gList->viewport(), Qt::LeftButton, {}, RowCenter(2));
  QTest::mouseDClick(dialog->gList->viewport(), Qt::LeftButton, {}, RowCenter(2));
  EXPECT_EQ(QDialog::Accepted, dialog->result());
  // Grid row 2 is element 1 of the found items, because row 0 is the title.
  EXPECT_EQ(dialog->Found()[1], dialog->Selected());
  EXPECT_EQ("K2", dialog->Selected().KEL_ID);

  struct Case {
    const char* name;
    std::function<void()> cancel;
  };
  const std::vector<Case> cases = {
      {"Mégsem", [&] { QTest::mouseClick(dialog->bbtnCancel, Qt::LeftButton); }},
      {"Esc", [&] { QTest::keyClick(dialog->eFilter, Qt::Key_Escape); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowDialog();
    EXPECT_EQ("", vcl::FromQt(dialog->eFilter->text())) << "a showing starts with an empty filter";
    EXPECT_TRUE(dialog->Found().empty());
    EXPECT_EQ("", dialog->gList->Cells(0, 1));
    // Each case first makes a real choice, AC2001, and then cancels a new showing. Without it an
    // empty result could simply be one that was never filled.
    Type("ac");
    QTest::mouseClick(dialog->bbtnOk, Qt::LeftButton);
    ASSERT_EQ("AC2001", dialog->Selected().EGYEDIAZON);
    ShowDialog();
    c.cancel();
    EXPECT_EQ(QDialog::Rejected, dialog->result());
    EXPECT_EQ(StoreItem{}, dialog->Selected());
  }
}

TEST_F(SheetSearch, AFailedReadOfTheStockListsNothingWithoutAMessage) {
  ShowDialog();
  // The failure is set after the showing and still takes effect, because the stock is read at the
  // first typed text and not when the dialog opens.
  lookup->FailNextLoad(10015);
  Type("a");
  EXPECT_TRUE(Sheets().empty());
  EXPECT_FALSE(dialog->bbtnOk->isEnabled());
  EXPECT_TRUE(Boxes().empty());
  // The key adds to the filter, which becomes "ab" and gives the three sheets. A failed load must
  // not be kept as an empty stock, or this search would find nothing.
  Type("b");
  EXPECT_EQ(3u, Sheets().size()) << "the next search reads the stock again";
}

}  // namespace
