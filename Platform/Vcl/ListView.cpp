// Sorted or ordered insertion, selection, images and events of the report-style list view. The
// items are rows of the list's own model, kept as the system's texts and converted when the view
// asks for a row it shows; image indexes are kept with their cells, so they read back where the
// image list has no picture.
#include "Vcl/ListView.h"

#include <algorithm>
#include <numeric>

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Text.h"

namespace vcl {

namespace {

// How many rows from the top a set text is measured in: more than a list shows at once.
constexpr int kMeasuredRows = 64;

}  // namespace

// The rows of the list: each cell a text and an image index; a cell is "given" once a text or an
// image was set for it, and a sub-item goes into the first cell after the caption not given yet.
class TListView::Model : public QAbstractTableModel {
public:
  // The flag tells a set cell from a filler that CellOf made on the way to a later column. With
  // only a caption present, an image set for sub-item 2 creates cells 1 to 3 but marks just cell
  // 3, so the next AddSubItem goes into cell 1.
  struct Cell {
    std::string text;
    int image = -1;
    bool given = false;
  };
  // An item may hold fewer cells than the list has columns; CellAt answers null for the rest and
  // the readers turn that into empty text or image -1.
  struct Item {
    std::vector<Cell> cells;
    int data = 0;
    int state = -1;
  };
  struct Column {
    std::string caption;
    bool rightAligned = false;
    int image = -1;
  };

  // The view is also the model's QObject parent and deletes it, so the back pointer stays usable
  // for the model's whole life.
  explicit Model(TListView* view) : QAbstractTableModel(view), view_(view) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    // A valid parent is a row, and rows have no children; without this the tree view would find
    // the whole list again under each row.
    return parent.isValid() ? 0 : static_cast<int>(items.size());
  }
  int columnCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(columns.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    const Cell* cell = CellAt(index.row(), index.column());
    switch (role) {
      case Qt::DisplayRole: return cell != nullptr ? ToQt(cell->text) : QString();
      case Qt::DecorationRole:
        // A given cell shows its image of the list's images, an empty one without them.
        if (cell == nullptr || !cell->given) return QVariant();
        return view_->images_ ? view_->images_->GetIcon(cell->image) : QIcon();
      case Qt::TextAlignmentRole:
        return RightAligned(index.column()) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
      default: return QVariant();
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || section < 0 || section >= static_cast<int>(columns.size())) return QVariant();
    const Column& c = columns[static_cast<size_t>(section)];
    if (role == Qt::DisplayRole) return ToQt(c.caption);
    if (role == Qt::DecorationRole && c.image >= 0 && view_->images_) return view_->images_->GetIcon(c.image);
    return QVariant();
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
  }

  // Null for a row out of range, which the list's methods use as their index check. The pointer
  // holds only until items are inserted, reordered or cleared.
  const Item* ItemAt(int row) const {
    return row >= 0 && row < static_cast<int>(items.size()) ? &items[static_cast<size_t>(row)] : nullptr;
  }
  Item* ItemAt(int row) {
    return row >= 0 && row < static_cast<int>(items.size()) ? &items[static_cast<size_t>(row)] : nullptr;
  }
  const Cell* CellAt(int row, int column) const {
    const Item* item = ItemAt(row);
    if (item == nullptr || column < 0 || column >= static_cast<int>(item->cells.size())) return nullptr;
    return &item->cells[static_cast<size_t>(column)];
  }
  // The cell, made with the cells before it when missing.
  Cell& CellOf(int row, int column) {
    // The row is not checked here, so callers must have tested it with ItemAt. Asking for column 3
    // of an item with one cell grows it to four.
    Item& item = items[static_cast<size_t>(row)];
    if (static_cast<int>(item.cells.size()) <= column) item.cells.resize(static_cast<size_t>(column) + 1);
    return item.cells[static_cast<size_t>(column)];
  }
  bool RightAligned(int column) const {
    return column >= 0 && column < static_cast<int>(columns.size()) &&
           columns[static_cast<size_t>(column)].rightAligned;
  }
  // Columns beyond the captioned ones, as a sub-item past the last column makes them.
  void Widen(int count) {
    // Columns are only added, never taken away. Going from 2 to 4 announces columns 2 to 3, as the
    // last number is inclusive.
    if (count <= static_cast<int>(columns.size())) return;
    beginInsertColumns(QModelIndex(), static_cast<int>(columns.size()), count - 1);
    columns.resize(static_cast<size_t>(count));
    endInsertColumns();
  }
  void Insert(int row, Item item) {
    // The begin and end calls must enclose the change to the vector, or the view's row count and
    // its indexes fall out of step with the items. The row may be the item count, which appends.
    beginInsertRows(QModelIndex(), row, row);
    items.insert(items.begin() + row, std::move(item));
    endInsertRows();
  }
  void Append(std::vector<Item> more) {
    if (more.empty()) return;
    const int first = static_cast<int>(items.size());
    // The whole batch is announced as one range with an inclusive end: 3 items added to 10 are
    // rows 10 to 12.
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(more.size()) - 1);
    items.insert(items.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    endInsertRows();
  }
  void Clear() {
    beginResetModel();
    items.clear();
    endResetModel();
  }
  // Puts the items in the order given, item `order[i]` to place i.
  void Reorder(const std::vector<size_t>& order) {
    // The order must name each item exactly once, because items are moved out: one named twice
    // would arrive emptied, one left out would be lost. The reset also drops the view's selection,
    // which CustomSort puts back.
    beginResetModel();
    std::vector<Item> sorted;
    sorted.reserve(order.size());
    for (size_t at : order) sorted.push_back(std::move(items[at]));
    items = std::move(sorted);
    endResetModel();
  }
  void CellChanged(int row, int column) {
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at);
  }
  void HeaderChanged(int column) { emit headerDataChanged(Qt::Horizontal, column, column); }

  std::vector<Item> items;
  std::vector<Column> columns;

private:
  TListView* view_;
};

TListView::TListView(QWidget* parent, const std::string& name) : QTreeView(parent), model_(new Model(this)) {
  if (!name.empty()) setObjectName(ToQt(name));
  setModel(model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  // Every row is one line of text beside an image of the one image list.
  setUniformRowHeights(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setAllColumnsShowFocus(true);
  SetMultiSelect(false);
  // This has to follow setModel, which gives the view a new selection model; a connection made
  // earlier would listen to the old one.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { SelectionChanged(); });
}

TListView::~TListView() = default;

int TListView::ItemCount() const { return static_cast<int>(model_->items.size()); }

int TListView::ColumnCount() const { return static_cast<int>(model_->columns.size()); }

QModelIndex TListView::IndexOf(int index, int column) const { return model_->index(index, column); }

void TListView::AddColumn(const std::string& caption, int minWidth, bool rightAligned) {
  const int column = ColumnCount();
  // The column is made first and filled afterwards, so the view draws its heading again only after
  // HeaderChanged. The stretch mode set below lets it share the free width until a width is set
  // for it.
  model_->Widen(column + 1);
  Model::Column& c = model_->columns[static_cast<size_t>(column)];
  c.caption = caption;
  c.rightAligned = rightAligned;
  model_->HeaderChanged(column);
  header()->setMinimumSectionSize(minWidth);
  header()->setSectionResizeMode(column, QHeaderView::Stretch);
}

void TListView::SetFixedColumnWidth(int column, int width) {
  if (column < 0 || column >= ColumnCount()) return;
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
  const int count = ItemCount();
  int at = count;
  // The new row goes behind those that compare equal: adding B to A, B, B, C in alphabetical order
  // gives place 3. The scan stops at the first caption that sorts later, so it counts on the rows
  // being in that order already. Unsorted lists append.
  if (sorted_) {
    at = 0;
    if (OnCompare)
      while (at < count && OnCompare(caption, Caption(at)) >= 0) ++at;
    else
      while (at < count && !SortsBefore(caption, Caption(at))) ++at;
  }
  Model::Item item;
  item.cells.push_back({caption, imageIndex, true});
  model_->Insert(at, std::move(item));
  FitColumn(at, 0);
  return at;
}

void TListView::ClearItems() {
  // The selection goes first, as the one left is told.
  selectionModel()->clear();
  // A model reset drops the selection without a signal. Clearing it beforehand lets
  // SelectionChanged report the lost row while its texts can still be read.
  model_->Clear();
  selected_ = -1;
}

std::string TListView::Caption(int index) const {
  const Model::Cell* cell = model_->CellAt(index, 0);
  return cell != nullptr ? cell->text : std::string();
}

// Sub-item n lives in column n + 1, so sub-item -1 is the caption's cell.
int TListView::ItemImage(int index) const { return SubItemImage(index, -1); }

void TListView::AddSubItem(int index, const std::string& text, int imageIndex) {
  Model::Item* item = model_->ItemAt(index);
  if (item == nullptr) return;
  // Column 0 is the caption, so the search begins at 1. With a caption and one sub-item present it
  // stops at 2, and the list is widened to three columns before the cell is announced, since an
  // index needs an existing column.
  int column = 1;
  while (column < static_cast<int>(item->cells.size()) && item->cells[static_cast<size_t>(column)].given) ++column;
  model_->Widen(column + 1);
  model_->CellOf(index, column) = {text, imageIndex, true};
  model_->CellChanged(index, column);
  FitColumn(index, column);
}

std::string TListView::SubItem(int index, int subItem) const {
  const Model::Cell* cell = model_->CellAt(index, subItem + 1);
  return cell != nullptr ? cell->text : std::string();
}

int TListView::SubItemImage(int index, int subItem) const {
  const Model::Cell* cell = model_->CellAt(index, subItem + 1);
  // A filler cell counts as having no image, the same as a missing one.
  return cell != nullptr && cell->given ? cell->image : -1;
}

void TListView::SetSubItemImage(int index, int subItem, int imageIndex) {
  // Sub-item -1 is let through and sets the caption's image; anything lower is refused.
  if (model_->ItemAt(index) == nullptr || subItem + 1 < 0) return;
  Model::Cell& cell = model_->CellOf(index, subItem + 1);
  cell.image = imageIndex;
  cell.given = true;
  model_->CellChanged(index, subItem + 1);
}

bool TListView::Selected(int index) const {
  return model_->ItemAt(index) != nullptr && selectionModel()->isSelected(IndexOf(index));
}

void TListView::SetSelected(int index, bool on) {
  if (model_->ItemAt(index) == nullptr) return;
  // The selection model does not enforce the single selection mode on direct calls, so the old row
  // is cleared by hand. Moving from row 2 to row 5 thus reports (2, false) from the clearing and
  // (5, true) from the selecting.
  if (on && !multi_) clearSelection();
  selectionModel()->select(
      IndexOf(index), (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) | QItemSelectionModel::Rows);
  // Moves the keyboard position to the row without touching the selection just made.
  if (on) selectionModel()->setCurrentIndex(IndexOf(index), QItemSelectionModel::NoUpdate);
}

int TListView::SelectedCount() const { return static_cast<int>(selectionModel()->selectedRows().size()); }

int TListView::ItemIndex() const {
  int first = -1;
  // Ranges need not come in row order, so the smallest top is sought: ranges 7 to 9 and 2 to 3
  // give 2. Nothing selected gives -1.
  for (const QItemSelectionRange& range : selectionModel()->selection())
    if (range.isValid() && (first < 0 || range.top() < first)) first = range.top();
  return first;
}

void TListView::SetItemIndex(int index) {
  // A negative index means "no selection", while one past the last row leaves the selection as it
  // was.
  if (index < 0) {
    clearSelection();
    return;
  }
  if (model_->ItemAt(index) == nullptr) return;
  if (!multi_) clearSelection();
  // The view applies a selection command of its own when the current index changes, so the row is
  // selected explicitly afterwards.
  setCurrentIndex(IndexOf(index));
  selectionModel()->select(IndexOf(index), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Follows only the first selected row, as ItemIndex gives it: with row 3 selected, adding row 5
// reports nothing. The row left is told before the row entered.
void TListView::SelectionChanged() {
  if (quiet_) return;
  const int now = ItemIndex();
  if (now == selected_) return;
  const int before = selected_;
  // Stored before the handlers run, so a selection change made inside one is compared with the new
  // row and not the old.
  selected_ = now;
  if (!OnSelectItem) return;
  if (before >= 0) OnSelectItem(before, false);
  if (now >= 0) OnSelectItem(now, true);
}

void TListView::SelectAll() {
  if (multi_) {
    // An empty list has no corner indexes to span a selection. Otherwise all rows are selected in
    // one step, and so with one change signal.
    if (ItemCount() > 0)
      selectionModel()->select(QItemSelection(IndexOf(0), IndexOf(ItemCount() - 1, std::max(0, ColumnCount() - 1))),
                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return;
  }
  // With single selection, selecting all comes down to selecting the first row.
  clearSelection();
  if (ItemCount() > 0) SetSelected(0, true);
}

void TListView::keyPressEvent(QKeyEvent* event) {
  const QString text = event->text();
  // Keys without exactly one character of text, such as the arrows, bypass the handler and go
  // straight to the tree view.
  if (OnKeyPress && text.size() == 1) {
    const std::string bytes = FromQt(text);
    char key = bytes.empty() ? '\0' : bytes[0];
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) key = '\r';
    GuardedRun([&] { OnKeyPress(key); });
    // A key of 0 after the handler ends the event here, so the tree view neither moves nor
    // searches for it.
    if (key == 0) return;
  }
  QTreeView::keyPressEvent(event);
}

void TListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The tree view handles the click first, so the handler runs after the view's own response to
  // it.
  QTreeView::mouseDoubleClickEvent(event);
  if (OnDblClick) GuardedRun(OnDblClick);
}

void TListView::SetItemData(int index, int data) {
  if (Model::Item* item = model_->ItemAt(index)) item->data = data;
}

int TListView::ItemData(int index) const {
  const Model::Item* item = model_->ItemAt(index);
  return item != nullptr ? item->data : 0;
}

int TListView::AppendItem(const std::vector<std::string>& texts, int data) {
  // Appending ignores the sorted setting, so the new row is the last one and its index is the
  // count less one.
  AppendItems({texts}, {data});
  return ItemCount() - 1;
}

// Adds all rows with a single announcement to the view, which keeps long fills cheap. Rows without
// a matching number get 0: three rows with data {7} hold 7, 0 and 0.
void TListView::AppendItems(std::vector<std::vector<std::string>> texts, const std::vector<int>& data) {
  if (texts.empty()) return;
  size_t widest = 0;
  std::vector<Model::Item> items(texts.size());
  for (size_t r = 0; r < texts.size(); ++r) {
    Model::Item& item = items[r];
    item.cells.resize(texts[r].size());
    for (size_t c = 0; c < texts[r].size(); ++c) item.cells[c] = {std::move(texts[r][c]), -1, true};
    item.data = r < data.size() ? data[r] : 0;
    // The strings have been moved out by now, but the row's vector keeps its length, so the size
    // is still right.
    widest = std::max(widest, texts[r].size());
  }
  // The columns must exist before the rows arrive, or cells past the last column would not be
  // shown or measured.
  model_->Widen(static_cast<int>(widest));
  const int first = ItemCount();
  model_->Append(std::move(items));
  FitFirstRows(first, ItemCount());
}

QRect TListView::ItemRect(int index) const {
  QRect rect;
  if (model_->ItemAt(index) == nullptr) return rect;
  // Joins the cells' rectangles in viewport coordinates, so the result moves with scrolling; a
  // missing row gives an empty rectangle.
  for (int c = 0; c < ColumnCount(); ++c) rect |= visualRect(IndexOf(index, c));
  return rect;
}

void TListView::CustomSort(
    const std::function<int(const std::vector<std::string>& item1, const std::vector<std::string>& item2)>& compare) {
  // Sorts copies of the texts and only then moves the items. Each copy is filled up with empty
  // texts to the column count, so the comparison may read any column of either row.
  const int count = ItemCount();
  std::vector<std::vector<std::string>> texts(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < ColumnCount(); ++c) {
      const Model::Cell* cell = model_->CellAt(i, c);
      texts[static_cast<size_t>(i)].push_back(cell != nullptr ? cell->text : std::string());
    }
  std::vector<size_t> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), size_t{0});
  // A negative result puts the first row ahead; rows that compare equal keep their present order.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return compare(texts[a], texts[b]) < 0; });
  // Only the first selected row is remembered, so after sorting a multi-selection just that one is
  // selected again.
  const int selected = ItemIndex();
  // Mutes SelectionChanged while the same item is selected at its new place, since the user has
  // chosen nothing new. It is set after the comparisons, so one that throws cannot leave the list
  // muted.
  quiet_ = true;
  model_->Reorder(order);
  // Other rows may now be at the top, so the measured rows are fitted again.
  for (int i = 0; i < std::min(count, kMeasuredRows); ++i)
    for (int c = 0; c < ColumnCount(); ++c) FitColumn(i, c);
  if (selected >= 0) {
    // order[i] is the old row now at place i, so the new place is where the old number stands:
    // with order {2, 0, 1}, old row 0 is found at 1.
    const int now =
        static_cast<int>(std::find(order.begin(), order.end(), static_cast<size_t>(selected)) - order.begin());
    setCurrentIndex(IndexOf(now));
    selectionModel()->select(IndexOf(now), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  quiet_ = false;
  // Brought up to date by hand because the change was muted; the next real selection is then
  // compared with the item's new place.
  selected_ = ItemIndex();
}

void TListView::SetColumnWidth(int column, int width, int minWidth) {
  if (column < 0 || column >= ColumnCount()) return;
  // Columns skipped so far are filled with 0, which means no least width of their own.
  if (static_cast<int>(minWidths_.size()) <= column) minWidths_.resize(static_cast<size_t>(column) + 1, 0);
  minWidths_[static_cast<size_t>(column)] = minWidth;
  // The heading's own least width is one for all columns: the smallest of them; each column's
  // own is kept when a drag would pass it.
  header()->setMinimumSectionSize(*std::min_element(minWidths_.begin(), minWidths_.end(), [](int a, int b) {
    // A least width of 0 is replaced by a very large number so that it loses the comparison: 0, 40
    // and 25 give 25. If all are 0, the result is 0.
    return (a > 0 ? a : 1 << 20) < (b > 0 ? b : 1 << 20);
  }));
  // This mode lets the user drag the column, and it is also the mode FitColumn requires before it
  // widens one.
  header()->setSectionResizeMode(column, QHeaderView::Interactive);
  // A stretched last section would fill the free space and ignore the width set for it.
  header()->setStretchLastSection(false);
  // On screen at least as wide as its heading.
  setColumnWidth(column, std::max({width, minWidth, header()->sectionSizeHint(column)}));
  // This method runs once per column, but the header needs one connection only; the property on
  // the list marks it as made.
  if (!property("qelMinWidthHooked").toBool()) {
    setProperty("qelMinWidthHooked", true);
    connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
      const int least = ColumnMinWidth(section);
      // Resizing raises the signal again, this time with the size equal to the least width, so the
      // second call does nothing.
      if (size < least) header()->resizeSection(section, least);
    });
  }
}

int TListView::ColumnMinWidth(int column) const {
  return column >= 0 && column < static_cast<int>(minWidths_.size()) ? minWidths_[static_cast<size_t>(column)] : 0;
}

void TListView::SetColumnImage(int column, int imageIndex) {
  if (column < 0 || column >= ColumnCount()) return;
  model_->columns[static_cast<size_t>(column)].image = imageIndex;
  model_->HeaderChanged(column);
}

int TListView::ColumnImage(int column) const {
  return column >= 0 && column < ColumnCount() ? model_->columns[static_cast<size_t>(column)].image : -1;
}

void TListView::SetItemStateIndex(int index, int state) {
  // No role of the model's data reads the state, so there is no cell to announce as changed.
  if (Model::Item* item = model_->ItemAt(index)) item->state = state;
}

int TListView::ItemStateIndex(int index) const {
  const Model::Item* item = model_->ItemAt(index);
  return item != nullptr ? item->state : -1;
}

void TListView::SetSubItem(int index, int subItem, const std::string& text) {
  // Unlike AddSubItem this adds no columns: with three columns, only sub-items 0 and 1 can be set.
  if (model_->ItemAt(index) == nullptr || subItem < 0 || subItem + 1 >= ColumnCount()) return;
  model_->CellOf(index, subItem + 1).text = text;
  model_->CellChanged(index, subItem + 1);
  FitColumn(index, subItem + 1);
}

void TListView::FitFirstRows(int from, int to) {
  // Rows appended behind the first 64 are skipped altogether: a start of 64 or more ends the loop
  // at once.
  for (int i = from; i < std::min(to, kMeasuredRows); ++i)
    for (int c = 0; c < ColumnCount(); ++c) FitColumn(i, c);
}

// A column of a set width is never narrower on screen than the texts of the rows a list shows
// first; rows further down are not measured, so a long fill stays fast. Columns that share the
// free width or have a fixed one are left as they are.
void TListView::FitColumn(int index, int column) {
  // The column count is tested before the header is asked, because the header may only be asked
  // about a section it has. An item added to a list without columns stops here.
  if (index >= kMeasuredRows || column >= ColumnCount() ||
      header()->sectionResizeMode(column) != QHeaderView::Interactive)
    return;
  const Model::Cell* cell = model_->CellAt(index, column);
  if (cell == nullptr || cell->text.empty()) return;
  const int need = sizeHintForIndex(IndexOf(index, column)).width();
  // Columns only grow here; a shorter text set later does not narrow them again.
  if (need > columnWidth(column)) setColumnWidth(column, need);
}

}  // namespace vcl
