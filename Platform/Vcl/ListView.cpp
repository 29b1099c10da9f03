// Sorted or ordered insertion, selection, images and events of the report-style list view. Image
// indexes are kept in a data role, so they read back where the image list has no picture.
#include "Vcl/ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {

constexpr int kImageRole = Qt::UserRole + 1;

}  // namespace

TListView::TListView(QWidget* parent, const std::string& name) : QTreeWidget(parent) {
  if (!name.empty()) setObjectName(ToQt(name));
  setRootIsDecorated(false);
  setColumnCount(0);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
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

void TListView::SetFixedColumnWidth(int column, int width) {
  if (column < 0 || column >= columnCount()) return;
  header()->setSectionResizeMode(column, QHeaderView::Fixed);
  setColumnWidth(column, width);
}

void TListView::SetMultiSelect(bool on) {
  multi_ = on;
  setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TListView::SetSmallImages(TImageList* images) {
  images_ = images;
  if (images != nullptr) setIconSize(QSize(images->Width(), images->Height()));
}

int TListView::AddItem(const std::string& caption, int imageIndex) {
  int at = topLevelItemCount();
  if (sorted_) {
    at = 0;
    while (at < topLevelItemCount() && !SortsBefore(caption, Caption(at))) ++at;
  }
  auto* item = new QTreeWidgetItem();
  item->setText(0, ToQt(caption));
  ApplyImage(item, 0, imageIndex);
  insertTopLevelItem(at, item);
  return at;
}

std::string TListView::Caption(int index) const {
  const QTreeWidgetItem* item = topLevelItem(index);
  return item != nullptr ? FromQt(item->text(0)) : std::string();
}

int TListView::ItemImage(int index) const { return SubItemImage(index, -1); }

void TListView::AddSubItem(int index, const std::string& text, int imageIndex) {
  QTreeWidgetItem* item = topLevelItem(index);
  if (item == nullptr) return;
  int column = 1;
  while (column < columnCount() && item->data(column, kImageRole).isValid()) ++column;
  if (column >= columnCount()) setColumnCount(column + 1);
  item->setText(column, ToQt(text));
  ApplyImage(item, column, imageIndex);
}

int TListView::SubItemImage(int index, int subItem) const {
  const QTreeWidgetItem* item = topLevelItem(index);
  if (item == nullptr) return -1;
  const QVariant v = item->data(subItem + 1, kImageRole);
  return v.isValid() ? v.toInt() : -1;
}

void TListView::SetSubItemImage(int index, int subItem, int imageIndex) {
  if (QTreeWidgetItem* item = topLevelItem(index)) ApplyImage(item, subItem + 1, imageIndex);
}

void TListView::ApplyImage(QTreeWidgetItem* item, int column, int imageIndex) {
  item->setData(column, kImageRole, imageIndex);
  item->setIcon(column, images_ ? images_->GetIcon(imageIndex) : QIcon());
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

int TListView::ItemIndex() const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) return i;
  return -1;
}

void TListView::SelectAll() {
  if (multi_) {
    for (int i = 0; i < topLevelItemCount(); ++i) topLevelItem(i)->setSelected(true);
    return;
  }
  clearSelection();
  if (topLevelItemCount() > 0) SetSelected(0, true);
}

void TListView::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (OnKeyPress && text.size() == 1) {
    const std::string bytes = FromQt(text);
    char key = bytes.empty() ? '\0' : bytes[0];
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = '\r';
    OnKeyPress(key);
    if (key == 0) return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  if (OnDblClick) OnDblClick();
}

}  // namespace vcl
