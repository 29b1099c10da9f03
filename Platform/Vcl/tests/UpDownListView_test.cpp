// The up-down's range, wrap and associated edit, and the report-style list view's sorted items
// and single selection, its unsorted order with item and sub-item images, and its key event.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "CutTexts.h"
#include "Vcl/Actions.h"
#include "Vcl/ListView.h"
#include "Vcl/Text.h"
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
  list.CustomSort(
      [](const std::vector<std::string>& a, const std::vector<std::string>& b) { return a[1].compare(b[1]); });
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
  list.CustomSort(
      [](const std::vector<std::string>& a, const std::vector<std::string>& b) { return b[0].compare(a[0]); });
  EXPECT_EQ(2, list.ItemData(0)) << far;
  EXPECT_TRUE(shownWhole(0, "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ"));
}

// What the view shows of a row: per column its text, whether it has an image and its alignment,
// as the list's model answers the view.
struct ShownCell {
  std::string text;
  bool decorated = false;
  bool right = false;
  bool operator==(const ShownCell& o) const { return text == o.text && decorated == o.decorated && right == o.right; }
};
std::vector<std::vector<ShownCell>> Shown(const vcl::TListView& list) {
  std::vector<std::vector<ShownCell>> rows;
  const QAbstractItemModel* model = list.model();
  for (int r = 0; r < model->rowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < model->columnCount(); ++c) {
      const QModelIndex at = model->index(r, c);
      rows.back().push_back({vcl::FromQt(at.data(Qt::DisplayRole).toString()), at.data(Qt::DecorationRole).isValid(),
                             (at.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight) != 0});
    }
  }
  return rows;
}

// However the rows come in, one by one, as whole rows or all at once, the view shows the texts
// given (accented ones in the system's own bytes), an image only in the cells given one, the
// right-aligned column at the right, and each row keeps its data.
TEST(ListView, ShowsTheTextsAndImagesItsRowsWereGivenHoweverTheyCameIn) {
  const std::vector<std::vector<std::string>> texts = {
      {"ABC123", "Megfelelt", "1 500"}, {"ÁRVÍZ1", "Nem megfelelt", "12"}, {"", "---", ""}};
  const std::vector<int> data = {7, -3, 0};
  const std::vector<std::vector<ShownCell>> expected = {
      {{"ABC123", true, false}, {"Megfelelt", true, false}, {"1 500", true, true}},
      {{"ÁRVÍZ1", true, false}, {"Nem megfelelt", true, false}, {"12", true, true}},
      {{"", true, false}, {"---", true, false}, {"", true, true}}};
  const struct Fill {
    const char* name;
    std::function<void(vcl::TListView&)> run;
  } fills[] = {
      {"one by one",
       [&](vcl::TListView& list) {
         for (size_t r = 0; r < texts.size(); ++r) {
           const int at = list.AddItem(texts[r][0]);
           for (size_t c = 1; c < texts[r].size(); ++c) list.AddSubItem(at, texts[r][c]);
           list.SetItemData(at, data[r]);
         }
       }},
      {"whole rows",
       [&](vcl::TListView& list) {
         for (size_t r = 0; r < texts.size(); ++r) list.AppendItem(texts[r], data[r]);
       }},
      {"all at once", [&](vcl::TListView& list) { list.AppendItems(texts, data); }},
  };
  for (const Fill& fill : fills) {
    SCOPED_TRACE(fill.name);
    vcl::TListView list(nullptr, "lvShown");
    list.SetSorted(false);
    list.AddColumn("Rendszám", 50);
    list.AddColumn("Eredmény", 50);
    list.AddColumn("Összeg", 50, true);
    fill.run(list);
    EXPECT_EQ(expected, Shown(list));
    ASSERT_EQ(3, list.ItemCount());
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(data[static_cast<size_t>(r)], list.ItemData(r));
      EXPECT_EQ(-1, list.ItemImage(r));
    }
    EXPECT_EQ("Összeg", vcl::FromQt(list.model()->headerData(2, Qt::Horizontal).toString()));
  }
  // A caption alone shows nothing in the cells never given, not even an image's room.
  vcl::TListView list(nullptr, "lvShown");
  list.AddColumn("Első", 50);
  list.AddColumn("Második", 50);
  list.AddItem("egyedül", 0);
  EXPECT_EQ((std::vector<std::vector<ShownCell>>{{{"egyedül", true, false}, {"", false, false}}}), Shown(list));
}

// The row a click lands on is the row selected, the one left is told first, and emptying the
// list tells the selected row it was left.
TEST(ListView, TellsTheRowsOfAClickedSelectionAndOfEmptying) {
  vcl::TListView list(nullptr, "lvClicked");
  list.SetSorted(false);
  list.AddColumn("Napló", 100);
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 200; ++i) rows.push_back({"B" + std::to_string(1000 + i)});
  list.AppendItems(rows);
  list.resize(300, 400);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  std::vector<std::pair<int, bool>> told;
  list.OnSelectItem = [&told](int index, bool selected) { told.emplace_back(index, selected); };
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.ItemRect(2).center());
  QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.ItemRect(4).center());
  EXPECT_EQ(4, list.ItemIndex());
  EXPECT_EQ("B1004", list.Caption(list.ItemIndex()));
  list.ClearItems();
  EXPECT_EQ((std::vector<std::pair<int, bool>>{{2, true}, {2, false}, {4, true}, {4, false}}), told);
  EXPECT_EQ(0, list.ItemCount());
  EXPECT_EQ(-1, list.ItemIndex());
}

}  // namespace updown_listview_test
