// The VCL's list view in report style, as the settlement page uses it: captioned columns over
// one item per row, whole-row selection, read-only, kept sorted by caption (Hungarian order,
// case ignored) and, without multi-select, at most one selected item.
#pragma once

#include <string>
#include <vector>

#include <QTreeWidget>

namespace vcl {

class TListView : public QTreeWidget {
  Q_OBJECT
public:
  explicit TListView(QWidget* parent = nullptr, const std::string& name = {});

  // One column: its caption and least width in pixels.
  void AddColumn(const std::string& caption, int minWidth);
  void SetMultiSelect(bool on);
  bool MultiSelect() const { return multi_; }

  // Inserts the item at its sorted place; answers that place.
  int AddItem(const std::string& caption);
  void ClearItems() { clear(); }
  int ItemCount() const { return topLevelItemCount(); }
  std::string Caption(int index) const;
  bool Selected(int index) const;
  void SetSelected(int index, bool on);
  int SelectedCount() const;
  // Asks every item to be selected: a single-selection list selects its first item.
  void SelectAll();
  void ClearSelection() { clearSelection(); }

private:
  bool multi_ = false;
};

}  // namespace vcl
