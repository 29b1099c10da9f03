// The up-down's range, wrap and associated edit, and the report-style list view's sorted items
// and single selection, its unsorted order with item and sub-item images, and its key event.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "CutTexts.h"
#include "Vcl/Actions.h"
#include "Vcl/ListView.h"
#include "Vcl/UpDown.h"

namespace updown_listview_test {

TEST(UpDown, StepsWithinItsRangeWithoutWrapAndShowsThePositionInItsEdit) {
  QLineEdit edit;
  edit.setReadOnly(true);
  vcl::TUpDown upDown(nullptr, "UpDownCount");
  upDown.SetMin(1);
  upDown.SetMax(999);
  upDown.SetAssociate(&edit);
  upDown.SetPosition(1);
  EXPECT_EQ("1", edit.text().toStdString());
  QTest::mouseClick(upDown.btnDown, Qt::LeftButton);
  EXPECT_EQ(1, upDown.Position()) << "no wrap below the minimum";
  QTest::mouseClick(upDown.btnUp, Qt::LeftButton);
  EXPECT_EQ("2", edit.text().toStdString());
  upDown.SetPosition(5000);
  EXPECT_EQ(999, upDown.Position());
  upDown.Click(true);
  EXPECT_EQ("999", edit.text().toStdString()) << "no wrap above the maximum";
  upDown.SetWrap(true);
  upDown.Click(true);
  EXPECT_EQ(1, upDown.Position());
}

TEST(ListView, KeepsItemsSortedByCaptionAndSelectsOneItemAtATime) {
  vcl::TListView list(nullptr, "lvNaploList");
  list.AddColumn("Naplószám", 200);
  for (const char* caption : {"N-3", "P-1", "N-1", "n-2"}) list.AddItem(caption);
  ASSERT_EQ(4, list.ItemCount());
  EXPECT_EQ("N-1", list.Caption(0));
  EXPECT_EQ("n-2", list.Caption(1));
  EXPECT_EQ("N-3", list.Caption(2));
  EXPECT_EQ("P-1", list.Caption(3));
  list.SelectAll();
  EXPECT_EQ(1, list.SelectedCount());
  EXPECT_TRUE(list.Selected(0)) << "a single-selection list selects its first item";
  list.SetSelected(2, true);
  EXPECT_EQ(1, list.SelectedCount());
  EXPECT_TRUE(list.Selected(2));
  list.ClearSelection();
  EXPECT_EQ(0, list.SelectedCount());
  list.ClearItems();
  list.SelectAll();
  EXPECT_EQ(0, list.SelectedCount());
}

TEST(ListView, KeepsTheAddedOrderUnsortedWithImagesThatReadBackAndPassesKeys) {
  vcl::TListView list(nullptr, "lvSzemrevetelezes");
  list.SetSorted(false);
  list.AddColumn("Szemrevételezéses ellenőzés", 400);
  list.AddColumn("Értékelés", 120);
  list.SetFixedColumnWidth(1, 120);
  for (const char* caption : {"Kipufogó", "Füstölés", "Akkumulátor"}) list.AddSubItem(list.AddItem(caption, -1), "", 0);
  EXPECT_EQ("Kipufogó", list.Caption(0));
  EXPECT_EQ("Akkumulátor", list.Caption(2));
  EXPECT_EQ(-1, list.ItemImage(0));
  EXPECT_EQ(0, list.SubItemImage(1, 0));
  list.SetSubItemImage(1, 0, 2);
  EXPECT_EQ(2, list.SubItemImage(1, 0)) << "an index without a picture still reads back";
  EXPECT_EQ(-1, list.SubItemImage(1, 1)) << "no second sub-item";
  EXPECT_EQ(-1, list.ItemIndex());
  list.SetSelected(1, true);
  EXPECT_EQ(1, list.ItemIndex());
  std::string keys;
  list.OnKeyPress = [&keys](char& key) {
    keys += key;
    if (key == ' ') key = 0;
  };
  QTest::keyClick(&list, Qt::Key_Space);
  QTest::keyClick(&list, Qt::Key_Return);
  EXPECT_EQ(" \r", keys);
}

TEST(ListView, SortsWholeRowsByAComparisonAndKeepsTheSelectedRow) {
  vcl::TListView list(nullptr, "lvRows");
  list.AddColumn("Név", 50);
  list.AddColumn("Kor", 50);
  list.SetSorted(false);
  EXPECT_EQ(0, list.AppendItem({"béla", "30"}, 7));
  EXPECT_EQ(1, list.AppendItem({"Anna", "41"}, 8));
  EXPECT_EQ(2, list.AppendItem({"cili", "30"}, 9));
  EXPECT_EQ("41", list.SubItem(1, 0));
  EXPECT_EQ(8, list.ItemData(1));
  EXPECT_EQ(-1, list.ItemImage(2));
  list.SetItemIndex(2);
  int changes = 0;
  list.OnSelectItem = [&changes](int, bool) { ++changes; };
  // By age, then equal ages keep their order.
  list.CustomSort([](const std::vector<std::string>& a, const std::vector<std::string>& b) { return a[1].compare(b[1]); });
  EXPECT_EQ("béla", list.Caption(0));
  EXPECT_EQ("cili", list.Caption(1));
  EXPECT_EQ("Anna", list.Caption(2));
  EXPECT_EQ(9, list.ItemData(1));
  EXPECT_EQ(1, list.ItemIndex()) << "the selection moved with its row";
  EXPECT_EQ(0, changes) << "the same row stays selected";
}

TEST(ListView, ColumnsKeepTheirLeastWidthAndShowAHeadingImage) {
  vcl::TImageList images(nullptr, 12, 12);
  images.Add(QIcon());
  vcl::TListView list(nullptr, "lvColumns");
  list.SetSmallImages(&images);
  list.AddColumn("Első", 75);
  list.AddColumn("Második", 100);
  list.SetColumnWidth(0, 100, 75);
  list.SetColumnWidth(1, 120, 100);
  EXPECT_EQ(100, list.columnWidth(0));
  list.header()->resizeSection(0, 20);
  EXPECT_EQ(75, list.columnWidth(0));
  list.header()->resizeSection(1, 90);
  EXPECT_EQ(100, list.columnWidth(1));
  list.header()->resizeSection(0, 80);
  EXPECT_EQ(80, list.columnWidth(0)) << "the heading's common least width is the smaller one";
  EXPECT_EQ(-1, list.ColumnImage(1));
  list.SetColumnImage(1, 0);
  EXPECT_EQ(0, list.ColumnImage(1));
  list.SetColumnImage(1, -1);
  EXPECT_EQ(-1, list.ColumnImage(1));
}

// A column of a set width widens on screen to the texts of the rows shown first, however they come
// in (a row appended whole, a caption, a sub-item added or rewritten, a sort); the rows far down
// are not measured.
TEST(ListView, ColumnsOfASetWidthShowTheTextsOfTheFirstRowsWhole) {
  vcl::TListView list(nullptr, "lvResult");
  list.SetSorted(false);
  for (const char* caption : {"Rendszám", "Alvázszám", "Eredmény"}) list.AddColumn(caption, 40);
  for (int c = 0; c < 3; ++c) list.SetColumnWidth(c, 50, 40);
  list.resize(600, 300);
  list.show();
  const QFontMetrics fm(list.font());
  const auto shownWhole = [&](int column, const char* text) {
    return fm.horizontalAdvance(QString::fromUtf8(text)) < list.columnWidth(column);
  };
  list.AppendItem({"ABC123", "DEMO0000000000001", "Megfelelt"}, 1);
  EXPECT_TRUE(shownWhole(1, "DEMO0000000000001"));
  const int added = list.AddItem("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_TRUE(shownWhole(0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  list.AddSubItem(added, "WWWWWWWWWWWWWWWWWWWWW");
  EXPECT_TRUE(shownWhole(1, "WWWWWWWWWWWWWWWWWWWWW"));
  list.SetSubItem(0, 0, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  EXPECT_TRUE(shownWhole(1, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
  EXPECT_EQ(std::vector<std::string>{}, qeltest::CutTexts(&list, "list"));
  // Far down the text is not measured until a sort brings it up.
  for (int i = 0; i < 100; ++i) list.AppendItem({"X", "Y", "Z"}, 0);
  const int far = list.AppendItem({"ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", "Y", "Z"}, 2);
  EXPECT_FALSE(shownWhole(0, "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"));
  list.CustomSort([](const std::vector<std::string>& a, const std::vector<std::string>& b) { return b[0].compare(a[0]); });
  EXPECT_EQ(2, list.ItemData(0)) << far;
  EXPECT_TRUE(shownWhole(0, "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"));
}

}  // namespace updown_listview_test
