// The string grid: a table model over the cell texts, the fixed row and column as frozen headers,
// and a delegate whose editor is a masked edit that writes every change straight into the cell.
#include "Vcl/StringGrid.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTimerEvent>

#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/Text.h"

namespace vcl {

class TStringGrid::Model : public QAbstractTableModel {
public:
  explicit Model(TStringGrid* grid) : QAbstractTableModel(grid), g_(grid) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(0, g_->rowCount_ - g_->fixedRows_);
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : std::max(0, g_->colCount_ - g_->fixedCols_);
  }

  QVariant data(const QModelIndex& index, int role) const override {
    const int col = index.column() + g_->fixedCols_;
    const int row = index.row() + g_->fixedRows_;
    if (role == Qt::EditRole) return ToQt(g_->Cells(col, row));
    // A value padded to a fixed width (a quantity) shows without its blanks, aligned right as the
    // padding meant it; the cell keeps the padded text.
    const std::string& text = g_->Cells(col, row);
    const bool padded = !text.empty() && text.front() == ' ' && text.find_first_not_of(' ') != std::string::npos;
    if (role == Qt::DisplayRole) return ToQt(padded ? text.substr(text.find_first_not_of(' ')) : text);
    if (role == Qt::TextAlignmentRole && padded) return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && g_->DisabledCell(col, row)) return g_->disabledBack_;
    return {};
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) {
      return g_->fixedRows_ > 0 ? ToQt(g_->Cells(section + g_->fixedCols_, 0)) : QVariant();
    }
    return g_->fixedCols_ > 0 ? ToQt(g_->Cells(0, section + g_->fixedRows_)) : QVariant();
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (g_->IsEditable(index.column() + g_->fixedCols_, index.row() + g_->fixedRows_)) f |= Qt::ItemIsEditable;
    return f;
  }

  void Reset() {
    beginResetModel();
    endResetModel();
  }

  void CellChanged(int col, int row) {
    if (row < g_->fixedRows_ && col >= g_->fixedCols_) {
      emit headerDataChanged(Qt::Horizontal, col - g_->fixedCols_, col - g_->fixedCols_);
    } else if (col < g_->fixedCols_ && row >= g_->fixedRows_) {
      emit headerDataChanged(Qt::Vertical, row - g_->fixedRows_, row - g_->fixedRows_);
    } else if (row >= g_->fixedRows_ && col >= g_->fixedCols_) {
      const QModelIndex i = index(row - g_->fixedRows_, col - g_->fixedCols_);
      emit dataChanged(i, i);
    }
  }

private:
  TStringGrid* g_;
};

class TStringGrid::Delegate : public QStyledItemDelegate {
public:
  explicit Delegate(TStringGrid* grid) : QStyledItemDelegate(grid), g_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    auto* editor = new TMaskEdit(parent);
    editor->setFrame(false);
    // Moving to another cell keeps what was typed, as the grid's own editor does there; the page
    // judges the values.
    editor->SetValidateOnExit(false);
    const int col = index.column() + g_->fixedCols_;
    const int row = index.row() + g_->fixedRows_;
    connect(editor, &QLineEdit::textChanged, editor, [this, editor, col, row] {
      if (settingEditor_) return;
      const std::string value = editor->Text();
      if (row < 0 || row >= g_->rowCount_ || col < 0 || col >= g_->colCount_) return;
      g_->cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = value;
      if (g_->OnSetEditText) GuardedRun([&] { g_->OnSetEditText(col, row, value); });
    });
    editor_ = editor;
    return editor;
  }

  void setEditorData(QWidget* widget, const QModelIndex& index) const override {
    auto* editor = static_cast<TMaskEdit*>(widget);
    const int col = index.column() + g_->fixedCols_;
    const int row = index.row() + g_->fixedRows_;
    settingEditor_ = true;
    if (!editor->property("vclReady").toBool()) {
      editor->setProperty("vclReady", true);
      std::string mask = g_->CellMask(col, row);
      if (g_->OnGetEditMask) g_->OnGetEditMask(col, row, mask);
      std::string text = g_->Cells(col, row);
      if (g_->OnGetEditText) g_->OnGetEditText(col, row, text);
      if (g_->numbersFreely_ && EditMask(mask).IsNumberMask()) mask.clear();
      if (g_->lettersFreely_ && EditMask(mask).IsLetterMask()) mask.clear();
      editor->SetEditMask(mask);
      editor->SetText(text);
      g_->editStart_ = {col, row, g_->Cells(col, row)};
    } else if (editor->Text() != g_->Cells(col, row)) {
      // The program rewrote the cell while it was being edited.
      editor->SetText(g_->Cells(col, row));
    }
    settingEditor_ = false;
  }

  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    g_->FitColumn(index, option.fontMetrics);
  }

  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (!g_->keyForwarded_ && !g_->KeyEvents(key)) return true;
      auto* editor = qobject_cast<TMaskEdit*>(object);
      if (key->key() == Qt::Key_Escape && editor && editor->IsMasked() && editor->Modified()) {
        editor->Reset();
        return true;
      }
      if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && editor != nullptr) {
        g_->CommitEdit();
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

  TMaskEdit* Editor() const { return editor_; }

private:
  TStringGrid* g_;
  mutable QPointer<TMaskEdit> editor_;
  mutable bool settingEditor_ = false;
};

TStringGrid::TStringGrid(QWidget* parent, const std::string& name) : QTableView(parent) {
  setObjectName(ToQt(name));
  disabledBack_ = palette().color(QPalette::Button);
  ResizeStorage();
  model_ = new Model(this);
  delegate_ = new Delegate(this);
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setCornerButtonEnabled(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  verticalHeader()->setSectionsClickable(false);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  if (auto* corner = findChild<QAbstractButton*>()) corner->installEventFilter(this);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    const auto at = static_cast<size_t>(section + fixedCols_);
    if (!applyingSizes_ && at < colWidths_.size()) colWidths_[at] = size;
  });
  // Scrolling goes by whole rows, so the bar's value is the first row shown.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { topRow_ = value + fixedRows_; });
  connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    const auto at = static_cast<size_t>(section + fixedRows_);
    if (!applyingSizes_ && at < rowHeights_.size()) rowHeights_[at] = size;
  });
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    const bool wasIn = InGrid(old);
    const bool isIn = InGrid(now);
    if (!wasIn && isIn && OnEnter) GuardedRun(OnEnter);
    // Focus going to another window (a box, a dialog) is no exit from the grid.
    if (wasIn && !isIn && now && now->window() == window() && OnExit) RunReading(OnExit);
  });
  Resize(colCount_, rowCount_);
  ApplyOptions();
}

TStringGrid::~TStringGrid() = default;

bool TStringGrid::InGrid(const QWidget* widget) const { return widget && (widget == this || isAncestorOf(widget)); }

void TStringGrid::Resize(int cols, int rows) {
  const int oldCol = Col();
  const int oldRow = Row();
  colCount_ = std::max(0, cols);
  rowCount_ = std::max(0, rows);
  ResizeStorage();
  topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
  model_->Reset();
  ApplySizes();
  const QModelIndex current = IndexOf(std::clamp(oldCol, fixedCols_, std::max(fixedCols_, colCount_ - 1)),
                                      std::clamp(oldRow, fixedRows_, std::max(fixedRows_, rowCount_ - 1)));
  // The grid always has a current cell; a resize moves it back inside without asking.
  if (current.isValid()) setCurrentIndex(current);
}

void TStringGrid::ResizeStorage() {
  const auto c = static_cast<size_t>(colCount_);
  const auto r = static_cast<size_t>(rowCount_);
  cells_.resize(r);
  disabled_.resize(r);
  masks_.resize(r);
  objects_.resize(r);
  for (size_t i = 0; i < r; ++i) {
    objects_[i].resize(c, 0);
    cells_[i].resize(c);
    disabled_[i].resize(c, false);
    masks_[i].resize(c);
  }
  colWidths_.resize(c, defaultColWidth_);
  rowHeights_.resize(r, defaultRowHeight_);
}

void TStringGrid::SetColCount(int count) { Resize(count, rowCount_); }
void TStringGrid::SetRowCount(int count) { Resize(colCount_, count); }

void TStringGrid::SetFixedRows(int count) {
  fixedRows_ = std::clamp(count, 0, 1);
  Resize(colCount_, rowCount_);
}

void TStringGrid::SetFixedCols(int count) {
  fixedCols_ = std::clamp(count, 0, 1);
  Resize(colCount_, rowCount_);
}

const std::string& TStringGrid::Cells(int col, int row) const {
  static const std::string empty;
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return empty;
  return cells_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetCells(int col, int row, const std::string& text) {
  VCL_SOFT_CHECK(col >= 0 && row >= 0 && col < colCount_ && row < rowCount_, return);
  cells_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
  model_->CellChanged(col, row);
  if (col < fixedCols_ && row < fixedRows_) {
    if (auto* corner = findChild<QAbstractButton*>()) corner->update();
  }
  // Widened when the text is set, not only when it is painted: a column scrolled out of sight is
  // never painted, and its heading and cells would stay cut until it is. A heading is measured
  // with the column's first row. Only the rows from the top row down to what the grid can show
  // are measured here; rows further down are measured when painted, so a fill of thousands of
  // rows shapes a screenful of texts, not all of them.
  const bool measured = row < fixedRows_ || (row >= topRow_ && row - topRow_ < MeasuredRows());
  if (col >= fixedCols_ && measured) {
    const QModelIndex index = IndexOf(col, std::max(row, fixedRows_));
    if (index.isValid()) FitColumn(index, fontMetrics());
  } else if (col < fixedCols_ && measured) {
    // The corner is drawn as a heading of the columns, the row headings in the rows' header.
    FitFixedColumn(ToQt(text), row < fixedRows_ ? horizontalHeader() : verticalHeader());
  }
}

int TStringGrid::Objects(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return 0;
  return objects_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetObjects(int col, int row, int value) {
  VCL_SOFT_CHECK(col >= 0 && row >= 0 && col < colCount_ && row < rowCount_, return);
  objects_[static_cast<size_t>(row)][static_cast<size_t>(col)] = value;
}

TGridRect TStringGrid::Selection() const {
  if (options_ & goRowSelect) return {fixedCols_, Row(), std::max(fixedCols_, colCount_ - 1), Row()};
  return {Col(), Row(), Col(), Row()};
}

bool TStringGrid::SetSelection(const TGridRect& rect) { return FocusCell(rect.Left, rect.Top); }

void TStringGrid::SetTopRow(int row) {
  VCL_SOFT_CHECK(row >= fixedRows_ && row < rowCount_, return);
  const QModelIndex target = model_->index(row - fixedRows_, 0);
  if (target.isValid()) scrollTo(target, QAbstractItemView::PositionAtTop);
  topRow_ = row;
}

int TStringGrid::ColWidths(int col) const {
  return col >= 0 && col < colCount_ ? colWidths_[static_cast<size_t>(col)] : 0;
}

void TStringGrid::SetColWidths(int col, int width) {
  VCL_SOFT_CHECK(col >= 0 && col < colCount_, return);
  colWidths_[static_cast<size_t>(col)] = width;
  ApplySizes();
}

int TStringGrid::RowHeights(int row) const {
  return row >= 0 && row < rowCount_ ? rowHeights_[static_cast<size_t>(row)] : 0;
}

void TStringGrid::SetRowHeights(int row, int height) {
  VCL_SOFT_CHECK(row >= 0 && row < rowCount_, return);
  rowHeights_[static_cast<size_t>(row)] = height;
  ApplySizes();
}

void TStringGrid::SetDefaultColWidth(int width) {
  defaultColWidth_ = width;
  std::fill(colWidths_.begin(), colWidths_.end(), width);
  ApplySizes();
}

void TStringGrid::SetDefaultRowHeight(int height) {
  defaultRowHeight_ = height;
  std::fill(rowHeights_.begin(), rowHeights_.end(), height);
  ApplySizes();
}

void TStringGrid::SetHeightToRows(bool on) {
  heightToRows_ = on;
  if (on) {
    FitHeightToRows();
  } else {
    setMinimumHeight(0);
    setMaximumHeight(QWIDGETSIZE_MAX);
  }
}

void TStringGrid::FitHeightToRows() {
  if (!heightToRows_) return;
  int height = 2 * frameWidth();
  if (!horizontalHeader()->isHidden()) height += horizontalHeader()->height();
  for (int r = 0; r < verticalHeader()->count(); ++r) height += verticalHeader()->sectionSize(r);
  // The columns wider than the grid bring a scroll bar, which takes a row's place.
  int columns = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
  for (int c = 0; c < horizontalHeader()->count(); ++c) columns += horizontalHeader()->sectionSize(c);
  if (columns + 2 * frameWidth() > width()) height += horizontalScrollBar()->sizeHint().height();
  setFixedHeight(height);
}

int TStringGrid::MinRowHeight() const { return fontMetrics().height() + 2; }

int TStringGrid::MeasuredRows() {
  if (measuredRows_ == 0) {
    // A shown row is at least a line high; the floor covers a grid not laid out yet.
    constexpr int kAtLeast = 100;
    measuredRows_ = std::max(kAtLeast, viewport()->height() / std::max(1, MinRowHeight()) + 2);
  }
  return measuredRows_;
}

void TStringGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  measuredRows_ = 0;
  if (event->size().width() != event->oldSize().width()) FitHeightToRows();
}

void TStringGrid::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) measuredRows_ = 0;
}

void TStringGrid::ApplySizes() {
  applyingSizes_ = true;
  horizontalHeader()->setVisible(fixedRows_ > 0);
  verticalHeader()->setVisible(fixedCols_ > 0);
  // The set sizes stay what the program reads back; on screen a column is never narrower than its
  // texts need and a shown row never lower than a line.
  fitWidths_.resize(colWidths_.size(), 0);
  const auto shown = [](int set, int need) { return set > 0 ? std::max(set, need) : set; };
  for (int c = fixedCols_; c < colCount_; ++c)
    horizontalHeader()->resizeSection(c - fixedCols_, shown(ColWidths(c), fitWidths_[static_cast<size_t>(c)]));
  for (int r = fixedRows_; r < rowCount_; ++r)
    verticalHeader()->resizeSection(r - fixedRows_, shown(RowHeights(r), MinRowHeight()));
  if (fixedCols_ > 0 && colCount_ > 0) verticalHeader()->setFixedWidth(shown(ColWidths(0), fitWidths_[0]));
  if (fixedRows_ > 0 && rowCount_ > 0) horizontalHeader()->setFixedHeight(shown(RowHeights(0), MinRowHeight()));
  FitHeightToRows();
  applyingSizes_ = false;
}

void TStringGrid::FitColumn(const QModelIndex& index, const QFontMetrics& metrics) {
  const int section = index.column();
  const auto c = static_cast<size_t>(section + fixedCols_);
  if (c >= colWidths_.size() || ColWidths(static_cast<int>(c)) <= 0) return;
  const QString text = index.data().toString();
  // The text's margins inside the cell, and the grid line the cell is drawn narrower by.
  const int line = showGrid() ? 1 : 0;
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + line;
  int need = text.contains(u'\n') ? 0 : Advance(metrics, text) + margin;
  // Near the column's width the cell is measured as the style draws it (its own margins around the
  // text); well inside it the quick measure is enough.
  constexpr int kStyleSlack = 8;
  if (need > 0 && need + kStyleSlack > horizontalHeader()->sectionSize(section))
    need = std::max(need, sizeHintForIndex(index).width() + line);
  // Not hidden rather than visible: a grid on a page not shown yet measures its headings too.
  if (!horizontalHeader()->isHidden()) {
    const QString heading = model_->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    need = std::max(need, Advance(horizontalHeader()->fontMetrics(), heading) +
                              2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()));
  }
  fitWidths_.resize(colWidths_.size(), 0);
  if (need <= horizontalHeader()->sectionSize(section) || need <= fitWidths_[c]) return;
  fitWidths_[c] = need;
  // Not while painting: the widening lays the grid out again.
  QTimer::singleShot(0, this, [this] { ApplySizes(); });
}

// The fixed column (the row headings, with the first fixed cell over them in the corner) grows to
// its texts as the other columns do.
void TStringGrid::FitFixedColumn(const QString& text, const QHeaderView* header) {
  if (colWidths_.empty() || ColWidths(0) <= 0 || text.contains(u'\n')) return;
  const int need =
      Advance(header->fontMetrics(), text) + 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  fitWidths_.resize(colWidths_.size(), 0);
  if (need <= ColWidths(0) || need <= fitWidths_[0]) return;
  fitWidths_[0] = need;
  QTimer::singleShot(0, this, [this] { ApplySizes(); });
}

// Shaping a text is most of a fill, and a grid repeats its texts: the heading with every cell
// of its column, makes and counts down the rows. Metrics compare equal only for the same font.
int TStringGrid::Advance(const QFontMetrics& metrics, const QString& text) {
  auto font = std::find_if(advances_.begin(), advances_.end(), [&](const Advances& a) { return a.metrics == metrics; });
  if (font == advances_.end()) {
    if (advances_.size() >= 4) advances_.clear();
    advances_.push_back({metrics, {}});
    font = advances_.end() - 1;
  }
  if (const auto known = font->widths.constFind(text); known != font->widths.constEnd()) return *known;
  // Mostly different texts (codes, names) are not worth keeping without bound.
  if (font->widths.size() >= 8192) font->widths.clear();
  const int width = metrics.horizontalAdvance(text);
  font->widths.insert(text, width);
  return width;
}

void TStringGrid::SetOptions(TGridOptions options) {
  options_ = options;
  ApplyOptions();
}

void TStringGrid::ApplyOptions() {
  setSelectionBehavior(options_ & goRowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
  setShowGrid((options_ & (goVertLine | goHorzLine)) != 0);
  // A click on the current cell is the grid's own trigger (mouseReleaseEvent).
  setEditTriggers(options_ & goEditing ? (QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed)
                                       : QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation((options_ & goTabs) != 0);
  horizontalHeader()->setSectionResizeMode(options_ & goColSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(options_ & goRowSizing ? QHeaderView::Interactive : QHeaderView::Fixed);
  ApplySizes();
  viewport()->update();
}

int TStringGrid::Col() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.column() + fixedCols_ : fixedCols_;
}

int TStringGrid::Row() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() + fixedRows_ : fixedRows_;
}

QModelIndex TStringGrid::IndexOf(int col, int row) const {
  if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_) return {};
  return model_->index(row - fixedRows_, col - fixedCols_);
}

bool TStringGrid::AskSelect(int col, int row) {
  bool can = true;
  // A refusal of the cell being left does not hold the clerk there: the cell goes back and the move
  // goes on.
  if (OnSelectCell && RunReading([&] { OnSelectCell(col, row, can); })) can = true;
  return can;
}

bool TStringGrid::RunReading(const std::function<void()>& handler) {
  ++reading_;
  GuardedRun(handler);
  --reading_;
  return reading_ == 0 && CarryOutRefusal();
}

bool TStringGrid::CarryOutRefusal() {
  if (refusedHint_.empty()) return false;
  const std::string hint = refusedHint_;
  refusedHint_.clear();
  const int col = Col(), row = Row();
  // The editor goes first, so that nothing typed later lands in the cell left behind.
  SetEditorMode(false);
  if (editStart_.col == col && editStart_.row == row && Cells(col, row) != editStart_.text) {
    const std::string before = editStart_.text;
    SetCells(col, row, before);
    if (OnSetEditText) GuardedRun([&] { OnSetEditText(col, row, before); });
  }
  // Shown once the move is over: a box inside a key, click or focus change would take that over.
  QPointer<TStringGrid> self(this);
  QTimer::singleShot(0, this, [self, hint] {
    if (self) Application::Instance().ShowException(hint);
  });
  return true;
}

void TStringGrid::CommitEdit() {
  // Closed at once and not through the delegate's queued commit: the page reads the cell now.
  SetEditorMode(false);
  RunReading([this] {
    bool can = true;
    if (OnSelectCell) OnSelectCell(Col(), Row(), can);
  });
}

bool TStringGrid::OpenEditor(const QModelIndex& index) {
  return index.isValid() && edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool TStringGrid::FocusCell(int col, int row) {
  const QModelIndex target = IndexOf(col, row);
  if (!target.isValid()) return false;
  if (target == currentIndex()) return true;
  if (!AskSelect(col, row)) return false;
  setCurrentIndex(target);
  return true;
}

bool TStringGrid::SetCol(int col) { return FocusCell(col, Row()); }
bool TStringGrid::SetRow(int row) { return FocusCell(Col(), row); }

void TStringGrid::DisableCell(int col, int row, bool disabled) {
  VCL_SOFT_CHECK(col >= 0 && row >= 0 && col < colCount_ && row < rowCount_, return);
  disabled_[static_cast<size_t>(row)][static_cast<size_t>(col)] = disabled;
  // An editor open on the cell would go on writing into it.
  if (disabled && EditorMode() && Col() == col && Row() == row) SetEditorMode(false);
  model_->CellChanged(col, row);
}

bool TStringGrid::DisabledCell(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return false;
  return disabled_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void TStringGrid::SetCellMask(int col, int row, const std::string& mask) {
  VCL_SOFT_CHECK(col >= 0 && row >= 0 && col < colCount_ && row < rowCount_, return);
  masks_[static_cast<size_t>(row)][static_cast<size_t>(col)] = mask;
}

std::string TStringGrid::CellMask(int col, int row) const {
  if (col < 0 || row < 0 || col >= colCount_ || row >= rowCount_) return {};
  return masks_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

bool TStringGrid::IsEditable(int col, int row) const {
  return (options_ & goEditing) && col >= fixedCols_ && row >= fixedRows_ && !DisabledCell(col, row);
}

bool TStringGrid::EditorMode() const { return state() == QAbstractItemView::EditingState; }

void TStringGrid::SetEditorMode(bool on) {
  if (on && !EditorMode() && currentIndex().isValid()) {
    OpenEditor(currentIndex());
  } else if (!on && EditorMode()) {
    if (QWidget* editor = indexWidget(currentIndex())) {
      emit delegate_->closeEditor(editor, QAbstractItemDelegate::NoHint);
    } else if (delegate_->Editor()) {
      emit delegate_->closeEditor(delegate_->Editor(), QAbstractItemDelegate::NoHint);
    }
  }
}

void TStringGrid::RefuseEdit(const std::string& hint) {
  refusedHint_ = hint;
  if (reading_ == 0) CarryOutRefusal();
}

TMaskEdit* TStringGrid::InplaceEditor() const { return EditorMode() ? delegate_->Editor() : nullptr; }

void TStringGrid::SetSelectedCellColors(const QColor& back, const QColor& fore) {
  QPalette p = palette();
  p.setColor(QPalette::Highlight, back);
  p.setColor(QPalette::HighlightedText, fore);
  setPalette(p);
}

void TStringGrid::SetNormalCellForeColor(const QColor& fore) {
  QPalette p = palette();
  p.setColor(QPalette::Text, fore);
  setPalette(p);
}

bool TStringGrid::KeyEvents(QKeyEvent* event) {
  if (OnKeyDown) {
    int key = event->key();
    GuardedRun([&] { OnKeyDown(key, event->modifiers()); });
    if (key == 0) return false;
  }
  const QString text = event->text();
  if (OnKeyPress && !text.isEmpty()) {
    const QChar c = text.at(0);
    if (c.isPrint() || c == u'\b' || c == u'\r' || c == u'\x1b') {
      if (const auto byte = CharFromQt(c)) {
        char key = *byte;
        GuardedRun([&] { OnKeyPress(key); });
        if (key == 0) return false;
      }
    }
  }
  return true;
}

void TStringGrid::keyPressEvent(QKeyEvent* event) {
  if (!KeyEvents(event)) {
    event->accept();
    return;
  }
  // The key decides: it opens the editor itself, or it moves on and no click opens one later.
  clickEdit_.stop();
  // The key may open the editor and be handed to it: its events have already run.
  keyForwarded_ = true;
  QTableView::keyPressEvent(event);
  keyForwarded_ = false;
}

QModelIndex TStringGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
  const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
  if (next.isValid() && next != currentIndex() && !AskSelect(next.column() + fixedCols_, next.row() + fixedRows_)) {
    return currentIndex();
  }
  return next;
}

void TStringGrid::mousePressEvent(QMouseEvent* event) {
  const QModelIndex target = indexAt(event->position().toPoint());
  clickEdit_.stop();
  pressedCurrent_ = event->button() == Qt::LeftButton && target.isValid() && target == currentIndex();
  if (target.isValid() && target != currentIndex() &&
      !AskSelect(target.column() + fixedCols_, target.row() + fixedRows_)) {
    event->accept();
    return;
  }
  QTableView::mousePressEvent(event);
}

// Dragging with the button held moves the current cell along, each step asked like a click.
void TStringGrid::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::LeftButton) {
    const QModelIndex target = indexAt(event->position().toPoint());
    if (target.isValid() && target != currentIndex() &&
        !AskSelect(target.column() + fixedCols_, target.row() + fixedRows_)) {
      event->accept();
      return;
    }
  }
  QTableView::mouseMoveEvent(event);
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event) {
  QTableView::mouseReleaseEvent(event);
  const QModelIndex at = indexAt(event->position().toPoint());
  if (pressedCurrent_ && event->button() == Qt::LeftButton && at.isValid() && at == currentIndex() && !EditorMode() &&
      IsEditable(at.column() + fixedCols_, at.row() + fixedRows_)) {
    clickedCell_ = at;
    clickEdit_.start(QApplication::doubleClickInterval(), this);
  }
  pressedCurrent_ = false;
}

void TStringGrid::timerEvent(QTimerEvent* event) {
  if (event->timerId() != clickEdit_.timerId()) {
    QTableView::timerEvent(event);
    return;
  }
  clickEdit_.stop();
  // Not when the clerk has gone on: another cell, another control, or an editor open already.
  if (clickedCell_.isValid() && clickedCell_ == currentIndex() && hasFocus() && !EditorMode() &&
      IsEditable(clickedCell_.column() + fixedCols_, clickedCell_.row() + fixedRows_))
    OpenEditor(currentIndex());
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  clickEdit_.stop();
  QTableView::mouseDoubleClickEvent(event);
  if (OnDblClick) GuardedRun(OnDblClick);
}

void TStringGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if ((options_ & goAlwaysShowEditor) && current.isValid() &&
      IsEditable(current.column() + fixedCols_, current.row() + fixedRows_)) {
    OpenEditor(current);
  }
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event) {
  auto* corner = qobject_cast<QAbstractButton*>(watched);
  if (corner && event->type() == QEvent::Paint) {
    QPainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    // The corner takes no clicks, yet its caption reads like the other headings, not greyed.
    option.state |= QStyle::State_Enabled;
    option.palette.setCurrentColorGroup(QPalette::Active);
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = ToQt(Cells(0, 0));
    option.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    return true;
  }
  return QTableView::eventFilter(watched, event);
}

}  // namespace vcl
