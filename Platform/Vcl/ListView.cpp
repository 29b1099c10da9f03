// Sorted insertion and selection of the report-style list view.
#include "Vcl/ListView.h"

#include <QHeaderView>

#include "Vcl/ComboBox.h"
#include "Vcl/Text.h"

namespace vcl {

TListView::TListView(QWidget* parent, const std::string& name) : QTreeWidget(parent) {
  if (!name.empty()) setObjectName(ToQt(name));
  setRootIsDecorated(false);
  setColumnCount(0);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  SetMultiSelect(false);
}

void TListView::AddColumn(const std::string& caption, int minWidth) {
  const int column = columnCount();
  setColumnCount(column + 1);
  QTreeWidgetItem* header = headerItem();
  header->setText(column, ToQt(caption));
  if (column == 0) setHeaderLabels({ToQt(caption)});
  this->header()->setMinimumSectionSize(minWidth);
  this->header()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void TListView::SetMultiSelect(bool on) {
  multi_ = on;
  setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

int TListView::AddItem(const std::string& caption) {
  int at = 0;
  while (at < topLevelItemCount() && !SortsBefore(caption, Caption(at))) ++at;
  auto* item = new QTreeWidgetItem();
  item->setText(0, ToQt(caption));
  insertTopLevelItem(at, item);
  return at;
}

std::string TListView::Caption(int index) const {
  const QTreeWidgetItem* item = topLevelItem(index);
  return item != nullptr ? FromQt(item->text(0)) : std::string();
}

bool TListView::Selected(int index) const {
  const QTreeWidgetItem* item = topLevelItem(index);
  return item != nullptr && item->isSelected();
}

void TListView::SetSelected(int index, bool on) {
  QTreeWidgetItem* item = topLevelItem(index);
  if (item == nullptr) return;
  if (on && !multi_) clearSelection();
  item->setSelected(on);
  if (on) setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
}

int TListView::SelectedCount() const {
  int count = 0;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) ++count;
  return count;
}

void TListView::SelectAll() {
  if (multi_) {
    for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setSelected(true);
    return;
  }
  clearSelection();
  if (topLevelItemCount() > 0) SetSelected(0, true);
}

}  // namespace vcl
