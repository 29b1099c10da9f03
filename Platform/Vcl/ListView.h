// The VCL's list view in report style: captioned columns over one item per row, whole-row
// selection, read-only; kept sorted by caption (Hungarian order, case ignored) unless told
// otherwise; without multi-select at most one selected item. Items and their sub-items may show an
// image of a small-image list, whose index reads back; double-click and key-press events.
// The items live in the list's own model, as the texts were given: the view asks for the rows it
// shows only, so a long list fills at the cost of handing its rows over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QTreeView>

namespace vcl {

class TImageList;

class TListView : public QTreeView {
  Q_OBJECT
public:
  explicit TListView(QWidget* parent = nullptr, const std::string& name = {});
  ~TListView() override;

  // One column: its caption and least width in pixels; it shares the free width. A right-aligned
  // column shows its texts at the right edge.
  void AddColumn(const std::string& caption, int minWidth, bool rightAligned = false);
  // Gives a column a fixed width.
  void SetFixedColumnWidth(int column, int width);
  void SetMultiSelect(bool on);
  bool MultiSelect() const { return multi_; }
  // Off: items stay in the order they were added.
  void SetSorted(bool on) { sorted_ = on; }
  bool Sorted() const { return sorted_; }
  void SetSmallImages(TImageList* images);

  // Inserts the item at its place; answers that place. Image -1 shows none.
  int AddItem(const std::string& caption, int imageIndex = -1);
  void ClearItems();
  int ItemCount() const;
  int ColumnCount() const;
  std::string Caption(int index) const;
  int ItemImage(int index) const;
  // Sub-item n is column n + 1; each added after the last one of its item.
  void AddSubItem(int index, const std::string& text, int imageIndex = -1);
  std::string SubItem(int index, int subItem) const;
  int SubItemImage(int index, int subItem) const;
  void SetSubItemImage(int index, int subItem, int imageIndex);

  bool Selected(int index) const;
  void SetSelected(int index, bool on);
  int SelectedCount() const;
  // The first selected item; -1 when none.
  int ItemIndex() const;
  // Selects (and focuses) the item; -1 clears the selection.
  void SetItemIndex(int index);
  // Asks every item to be selected: a single-selection list selects its first item.
  void SelectAll();
  void ClearSelection() { clearSelection(); }

  std::function<void()> OnDblClick;
  // The item whose selection changed and whether it is now selected (the one left goes first).
  std::function<void(int index, bool selected)> OnSelectItem;
  // A character key (Enter as '\r'); setting it to 0 swallows it.
  std::function<void(char& key)> OnKeyPress;
  // The order of a sorted list when set: below 0 when the first caption goes before the second.
  std::function<int(const std::string& caption1, const std::string& caption2)> OnCompare;
  // The integer kept with an item (the VCL's Data); 0 for an item out of range.
  void SetItemData(int index, int data);
  int ItemData(int index) const;
  // The item's state index (the VCL's StateIndex; no state images are drawn); -1 for an item out
  // of range or one that has none.
  void SetItemStateIndex(int index, int state);
  int ItemStateIndex(int index) const;

  // Appends a whole row (caption, then sub-items) with its data at the end, whatever the order;
  // built before it joins the list, so long lists fill fast.
  int AppendItem(const std::vector<std::string>& texts, int data);
  // Appends rows as AppendItem does, all at once: row r's texts with data[r] (0 when data is
  // shorter). The rows' texts are taken over.
  void AppendItems(std::vector<std::vector<std::string>> texts, const std::vector<int>& data = {});
  // The row's place on the viewport, all its columns.
  QRect ItemRect(int index) const;
  // Re-orders the items by a comparison of their texts (caption first); below 0 when the first
  // goes before the second. Equal items keep their order; the selection stays with its item.
  void CustomSort(
      const std::function<int(const std::vector<std::string>& item1, const std::vector<std::string>& item2)>& compare);
  // A column's width and the least width a user can drag it to.
  void SetColumnWidth(int column, int width, int minWidth);
  int ColumnMinWidth(int column) const;
  // An image of the small-image list in a column's heading; -1 shows none.
  void SetColumnImage(int column, int imageIndex);
  int ColumnImage(int column) const;
  // Rewrites the text of an item's sub-item n (column n + 1) that was added before.
  void SetSubItem(int index, int subItem, const std::string& text);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
  class Model;
  friend class Model;

  QModelIndex IndexOf(int index, int column = 0) const;
  // Widens a column of a set width to the item's text in it.
  void FitColumn(int index, int column);
  void FitFirstRows(int from, int to);
  void SelectionChanged();

  Model* model_;
  bool multi_ = false;
  bool sorted_ = true;
  // A re-order moves the selection with its item without telling OnSelectItem.
  bool quiet_ = false;
  QPointer<TImageList> images_;
  int selected_ = -1;
  std::vector<int> minWidths_;
};

}  // namespace vcl
