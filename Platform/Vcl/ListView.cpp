// The list view over QTreeWidget without a tree: one level of rows.
#include "ListView.h"

#include <QHeaderView>

#include "Text.h"

namespace vcl {

TListView::TListView(QWidget* parent) : QTreeWidget(parent) {
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setColumnCount(0);
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
}

void TListView::AddColumn(const std::string& caption, int width, bool rightAligned) {
  const int column = columnCount();
  setColumnCount(column + 1);
  headerItem()->setText(column, ToQt(caption));
  if (rightAligned) headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  setColumnWidth(column, width);
  if (column == 0) rightAligned_ = rightAligned;
}

int TListView::AddItem(const std::string& caption, const std::vector<std::string>& subItems) {
  auto* item = new QTreeWidgetItem(this);
  item->setText(0, ToQt(caption));
  if (rightAligned_) item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
  for (size_t i = 0; i < subItems.size(); ++i) item->setText(static_cast<int>(i) + 1, ToQt(subItems[i]));
  return indexOfTopLevelItem(item);
}

void TListView::Clear() {
  clear();
  selected_ = -1;
}

std::string TListView::Caption(int row) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? FromQt(item->text(0)) : std::string();
}

std::string TListView::SubItem(int row, int index) const {
  const QTreeWidgetItem* item = topLevelItem(row);
  return item ? FromQt(item->text(index + 1)) : std::string();
}

int TListView::ItemIndex() const {
  const QList<QTreeWidgetItem*> items = selectedItems();
  return items.isEmpty() ? -1 : indexOfTopLevelItem(items.first());
}

void TListView::SetItemIndex(int row) {
  if (row < 0) {
    clearSelection();
    return;
  }
  QTreeWidgetItem* item = topLevelItem(row);
  if (item == nullptr) return;
  setCurrentItem(item);
  item->setSelected(true);
}

void TListView::SelectionChanged() {
  const int now = ItemIndex();
  if (now == selected_) return;
  const int before = selected_;
  selected_ = now;
  if (!OnSelectItem) return;
  if (before >= 0) OnSelectItem(before, false);
  if (now >= 0) OnSelectItem(now, true);
}

}  // namespace vcl
