// The report-style list view: columns with captions and widths, rows of a caption and sub-items,
// whole-row selection of one row, read-only; the select-item event tells which row changed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QTreeWidget>

namespace vcl {

class TListView : public QTreeWidget {
public:
  explicit TListView(QWidget* parent = nullptr);

  void AddColumn(const std::string& caption, int width, bool rightAligned = false);
  // Appends a row; its index.
  int AddItem(const std::string& caption, const std::vector<std::string>& subItems = {});
  void Clear();
  int Count() const { return topLevelItemCount(); }
  std::string Caption(int row) const;
  std::string SubItem(int row, int index) const;
  // -1 when no row is selected.
  int ItemIndex() const;
  // Selects (and focuses) a row; -1 clears the selection.
  void SetItemIndex(int row);

  // Called with the row and whether it became selected (a row left gets false first).
  std::function<void(int row, bool selected)> OnSelectItem;

private:
  void SelectionChanged();
  int selected_ = -1;
  bool rightAligned_ = false;
};

}  // namespace vcl
