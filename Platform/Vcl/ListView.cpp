// The report-style list view: items are tree items without children; image indexes are kept in a
// data role so they read back even where the image list has no picture for them.
#include "Vcl/ListView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "Vcl/Actions.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {

constexpr int kImageRole = Qt::UserRole + 1;

}  // namespace

TListView::TListView(QWidget* parent, const std::string& name) : QTreeWidget(parent) {
  if (!name.empty()) setObjectName(QString::fromLatin1(name.c_str()));
  setColumnCount(0);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  // Grid lines between the cells.
  setStyleSheet("QTreeView::item { border: 1px solid #d0d0d0; border-top: none; border-left: none; }");
  header()->setStretchLastSection(false);
}

int TListView::AddColumn(const std::string& caption, int width, int minWidth) {
  const int column = columnCount();
  setColumnCount(column + 1);
  QTreeWidgetItem* head = headerItem();
  head->setText(column, ToQt(caption));
  if (width < 0) {
    autoColumn_ = column;
    autoMin_ = minWidth;
    FitAutoColumn();
  } else {
    setColumnWidth(column, width);
  }
  return column;
}

void TListView::SetSmallImages(TImageList* images) {
  images_ = images;
  if (images != nullptr) setIconSize(QSize(images->Width(), images->Height()));
}

int TListView::AddItem(const std::string& caption, int imageIndex) {
  auto* item = new QTreeWidgetItem(this);
  item->setText(0, ToQt(caption));
  ApplyImage(item, 0, imageIndex);
  return indexOfTopLevelItem(item);
}

std::string TListView::ItemCaption(int item) const {
  const QTreeWidgetItem* it = topLevelItem(item);
  return it != nullptr ? FromQt(it->text(0)) : std::string();
}

int TListView::ItemImage(int item) const {
  const QTreeWidgetItem* it = topLevelItem(item);
  return it != nullptr ? it->data(0, kImageRole).toInt() : -1;
}

void TListView::AddSubItem(int item, const std::string& text, int imageIndex) {
  QTreeWidgetItem* it = topLevelItem(item);
  if (it == nullptr) return;
  // The next free sub-item: every column up to it that has an image or text counts.
  int column = 1;
  while (column < columnCount() && it->data(column, kImageRole).isValid()) ++column;
  if (column >= columnCount()) setColumnCount(column + 1);
  it->setText(column, ToQt(text));
  ApplyImage(it, column, imageIndex);
}

int TListView::SubItemImage(int item, int subItem) const {
  const QTreeWidgetItem* it = topLevelItem(item);
  if (it == nullptr) return -1;
  const QVariant v = it->data(subItem + 1, kImageRole);
  return v.isValid() ? v.toInt() : -1;
}

void TListView::SetSubItemImage(int item, int subItem, int imageIndex) {
  if (QTreeWidgetItem* it = topLevelItem(item)) ApplyImage(it, subItem + 1, imageIndex);
}

int TListView::ItemIndex() const {
  const QList<QTreeWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void TListView::SetItemIndex(int item) {
  QTreeWidgetItem* it = topLevelItem(item);
  if (it == nullptr) {
    clearSelection();
    return;
  }
  setCurrentItem(it);
  it->setSelected(true);
}

void TListView::ApplyImage(QTreeWidgetItem* item, int column, int imageIndex) {
  item->setData(column, kImageRole, imageIndex);
  item->setIcon(column, images_ ? images_->GetIcon(imageIndex) : QIcon());
}

void TListView::FitAutoColumn() {
  if (autoColumn_ < 0) return;
  int others = 0;
  for (int c = 0; c < columnCount(); ++c)
    if (c != autoColumn_) others += columnWidth(c);
  const int free = viewport()->width() - others;
  setColumnWidth(autoColumn_, free > autoMin_ ? free : autoMin_);
}

void TListView::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  if (OnKeyPress && text.size() == 1) {
    std::string bytes = FromQt(text);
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

void TListView::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  FitAutoColumn();
}

}  // namespace vcl
