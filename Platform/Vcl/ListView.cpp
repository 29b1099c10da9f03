// Sorted or ordered insertion, selection, images and events of the report-style list view. Image
// indexes are kept in a data role, so they read back where the image list has no picture.
#include "Vcl/ListView.h"

#include <algorithm>
#include <numeric>

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {

constexpr int kImageRole = Qt::UserRole + 1;
constexpr int kDataRole = Qt::UserRole + 2;
constexpr int kStateRole = Qt::UserRole + 3;
// How many rows from the top a set text is measured in: more than a list shows at once.
constexpr int kMeasuredRows = 64;

}  // namespace

TListView::TListView(QWidget* parent, const std::string& name) : QTreeWidget(parent) {
  if (!name.empty()) setObjectName(ToQt(name));
  setRootIsDecorated(false);
  setColumnCount(0);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  SetMultiSelect(false);
  connect(this, &QTreeWidget::itemSelectionChanged, this, [this] { SelectionChanged(); });
}

void TListView::AddColumn(const std::string& caption, int minWidth, bool rightAligned) {
  const int column = columnCount();
  rightAligned_.resize(column + 1, false);
  rightAligned_[column] = rightAligned;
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
    if (OnCompare)
      while (at < topLevelItemCount() && OnCompare(caption, Caption(at)) >= 0) ++at;
    else
      while (at < topLevelItemCount() && !SortsBefore(caption, Caption(at))) ++at;
  }
  auto* item = new QTreeWidgetItem();
  item->setText(0, ToQt(caption));
  AlignText(item, 0);
  ApplyImage(item, 0, imageIndex);
  insertTopLevelItem(at, item);
  FitColumn(at, 0);
  return at;
}

void TListView::ClearItems() {
  clear();
  selected_ = -1;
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
  AlignText(item, column);
  ApplyImage(item, column, imageIndex);
  FitColumn(index, column);
}

std::string TListView::SubItem(int index, int subItem) const {
  const QTreeWidgetItem* item = topLevelItem(index);
  return item != nullptr ? FromQt(item->text(subItem + 1)) : std::string();
}

void TListView::AlignText(QTreeWidgetItem* item, int column) const {
  if (column < static_cast<int>(rightAligned_.size()) && rightAligned_[column])
    item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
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

void TListView::SetItemIndex(int index) {
  if (index < 0) {
    clearSelection();
    return;
  }
  QTreeWidgetItem* item = topLevelItem(index);
  if (item == nullptr) return;
  if (!multi_) clearSelection();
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
    GuardedRun([&] { OnKeyPress(key); });
    if (key == 0) return;
  }
  QTreeWidget::keyPressEvent(event);
}

void TListView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTreeWidget::mouseDoubleClickEvent(event);
  if (OnDblClick) GuardedRun(OnDblClick);
}

void TListView::SetItemData(int index, int data) {
  if (QTreeWidgetItem* item = topLevelItem(index)) item->setData(0, kDataRole, data);
}

int TListView::ItemData(int index) const {
  const QTreeWidgetItem* item = topLevelItem(index);
  return item != nullptr ? item->data(0, kDataRole).toInt() : 0;
}

int TListView::AppendItem(const std::vector<std::string>& texts, int data) {
  auto* item = new QTreeWidgetItem();
  for (size_t c = 0; c < texts.size(); ++c) {
    const int column = static_cast<int>(c);
    item->setText(column, ToQt(texts[c]));
    item->setData(column, kImageRole, -1);
    AlignText(item, column);
  }
  item->setData(0, kDataRole, data);
  if (static_cast<int>(texts.size()) > columnCount()) setColumnCount(static_cast<int>(texts.size()));
  addTopLevelItem(item);
  const int index = topLevelItemCount() - 1;
  for (int c = 0; c < static_cast<int>(texts.size()); ++c) FitColumn(index, c);
  return index;
}

void TListView::CustomSort(
    const std::function<int(const std::vector<std::string>& item1, const std::vector<std::string>& item2)>& compare) {
  const int count = topLevelItemCount();
  std::vector<std::vector<std::string>> texts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < columnCount(); ++c) texts[static_cast<size_t>(i)].push_back(FromQt(topLevelItem(i)->text(c)));
  std::vector<size_t> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(texts[a], texts[b]) < 0; });
  // Taken out from the end, so the indexes of those still in stay valid.
  std::vector<QTreeWidgetItem*> items(static_cast<size_t>(count));
  const int selected = ItemIndex();
  QTreeWidgetItem* chosen = selected >= 0 ? topLevelItem(selected) : nullptr;
  const QSignalBlocker blocker(this);
  for (int i = count - 1; i >= 0; --i) items[static_cast<size_t>(i)] = takeTopLevelItem(i);
  QList<QTreeWidgetItem*> sorted;
  for (size_t at : order) sorted.append(items[at]);
  addTopLevelItems(sorted);
  for (int i = 0; i < std::min(count, kMeasuredRows); ++i)
    for (int c = 0; c < columnCount(); ++c) FitColumn(i, c);
  if (chosen != nullptr) {
    setCurrentItem(chosen);
    chosen->setSelected(true);
  }
  selected_ = ItemIndex();
}

void TListView::SetColumnWidth(int column, int width, int minWidth) {
  if (column < 0 || column >= columnCount()) return;
  if (static_cast<int>(minWidths_.size()) <= column) minWidths_.resize(static_cast<size_t>(column) + 1, 0);
  minWidths_[static_cast<size_t>(column)] = minWidth;
  // The heading's own least width is one for all columns: the smallest of them; each column's
  // own is kept when a drag would pass it.
  header()->setMinimumSectionSize(*std::min_element(minWidths_.begin(), minWidths_.end(),
                                                    [](int a, int b) { return (a > 0 ? a : 1 << 20) < (b > 0 ? b : 1 << 20); }));
  header()->setSectionResizeMode(column, QHeaderView::Interactive);
  header()->setStretchLastSection(false);
  // On screen at least as wide as its heading.
  setColumnWidth(column, std::max({width, minWidth, header()->sectionSizeHint(column)}));
  if (!property("qelMinWidthHooked").toBool()) {
    setProperty("qelMinWidthHooked", true);
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
      const int least = ColumnMinWidth(section);
      if (size < least) header()->resizeSection(section, least);
    });
  }
}

int TListView::ColumnMinWidth(int column) const {
  return column >= 0 && column < static_cast<int>(minWidths_.size()) ? minWidths_[static_cast<size_t>(column)] : 0;
}

void TListView::SetColumnImage(int column, int imageIndex) {
  if (column < 0 || column >= columnCount()) return;
  ApplyImage(headerItem(), column, imageIndex);
}

int TListView::ColumnImage(int column) const {
  const QVariant v = headerItem()->data(column, kImageRole);
  return v.isValid() ? v.toInt() : -1;
}

void TListView::SetItemStateIndex(int index, int state) {
  if (QTreeWidgetItem* item = topLevelItem(index)) item->setData(0, kStateRole, state);
}

int TListView::ItemStateIndex(int index) const {
  const QTreeWidgetItem* item = topLevelItem(index);
  const QVariant state = item != nullptr ? item->data(0, kStateRole) : QVariant();
  return state.isValid() ? state.toInt() : -1;
}

void TListView::SetSubItem(int index, int subItem, const std::string& text) {
  QTreeWidgetItem* item = topLevelItem(index);
  if (item == nullptr || subItem < 0 || subItem + 1 >= columnCount()) return;
  item->setText(subItem + 1, ToQt(text));
  FitColumn(index, subItem + 1);
}

// A column of a set width is never narrower on screen than the texts of the rows a list shows
// first; rows further down are not measured, so a long fill stays fast. Columns that share the
// free width or have a fixed one are left as they are.
void TListView::FitColumn(int index, int column) {
  if (index >= kMeasuredRows || column >= columnCount() ||
      header()->sectionResizeMode(column) != QHeaderView::Interactive)
    return;
  QTreeWidgetItem* item = topLevelItem(index);
  if (item == nullptr || item->text(column).isEmpty()) return;
  const int need = sizeHintForIndex(indexFromItem(item, column)).width();
  if (need > columnWidth(column)) setColumnWidth(column, need);
}

}  // namespace vcl
