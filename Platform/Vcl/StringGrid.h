// The VCL string grid over QTableView: Cells(col, row) with row 0 the fixed row, fixed rows and
// columns shown as frozen headers (0 or 1 of each), column widths and row heights, whole-row
// selection, cells that can be disabled one by one, an edit mask per cell, an in-place editor that
// reports every change, and the grid's key, double-click, enter and exit events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QBasicTimer>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QString>
#include <QTableView>

class QHeaderView;

namespace vcl {

class TMaskEdit;

enum TGridOption : uint32_t {
  goFixedVertLine = 1u << 0,
  goFixedHorzLine = 1u << 1,
  goVertLine = 1u << 2,
  goHorzLine = 1u << 3,
  goRangeSelect = 1u << 4,
  goRowSizing = 1u << 5,
  goColSizing = 1u << 6,
  goEditing = 1u << 7,
  goTabs = 1u << 8,
  goRowSelect = 1u << 9,
  goAlwaysShowEditor = 1u << 10,
};
using TGridOptions = uint32_t;

// A block of cells, counted with the fixed rows and columns.
struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

class TStringGrid : public QTableView {
  Q_OBJECT
public:
  explicit TStringGrid(QWidget* parent = nullptr, const std::string& name = {});
  ~TStringGrid() override;

  int ColCount() const { return colCount_; }
  void SetColCount(int count);
  int RowCount() const { return rowCount_; }
  void SetRowCount(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);  // 0 or 1
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int count);  // 0 or 1

  // Empty outside the grid; writing outside the grid is ignored.
  const std::string& Cells(int col, int row) const;
  void SetCells(int col, int row, const std::string& text);

  // The integer kept with a cell (the VCL's object of a cell); 0 outside the grid.
  int Objects(int col, int row) const;
  void SetObjects(int col, int row, int value);

  // The selected block: the current cell, its whole row under row selection.
  TGridRect Selection() const;
  // Makes the block's top-left cell current (asks OnSelectCell); false when refused or outside.
  bool SetSelection(const TGridRect& rect);
  // The first scrollable row shown at the top.
  int TopRow() const { return topRow_; }
  void SetTopRow(int row);

  int ColWidths(int col) const;
  void SetColWidths(int col, int width);
  int RowHeights(int row) const;
  void SetRowHeights(int row, int height);
  void SetDefaultColWidth(int width);
  void SetDefaultRowHeight(int height);
  // The grid as high as its heading and rows (and its scroll bar when the columns need one), so
  // that every row shows on a page that does not scroll; it follows the rows as they change.
  void SetHeightToRows(bool on);

  TGridOptions Options() const { return options_; }
  void SetOptions(TGridOptions options);

  // The current cell, counted with the fixed rows and columns. Moving it asks OnSelectCell.
  int Col() const;
  int Row() const;
  bool SetCol(int col);
  bool SetRow(int row);
  bool FocusCell(int col, int row);

  void DisableCell(int col, int row, bool disabled);
  bool DisabledCell(int col, int row) const;
  void SetCellMask(int col, int row, const std::string& mask);
  std::string CellMask(int col, int row) const;

  // The VCL's grid has no search by typing: a key that opens no editor leaves the current cell.
  void keyboardSearch(const QString&) override {}

  // The in-place editor of the current cell.
  bool EditorMode() const;
  void SetEditorMode(bool on);
  TMaskEdit* InplaceEditor() const;
  // Cells under a number mask ("0,00-0,00") are typed as free text, as people write numbers; the
  // page reads the text when the cell is left or Return commits it (EditMask::ReadNumber) and
  // refuses what it cannot read.
  void SetTypesNumbersFreely(bool on) { numbersFreely_ = on; }
  bool TypesNumbersFreely() const { return numbersFreely_; }
  // Cells under a mask of letters alone (">L<") likewise: a key the mask would drop unseen is
  // typed, and the page reads the cell (EditMask::ReadLetters), saying the form when it refuses.
  void SetTypesLettersFreely(bool on) { lettersFreely_ = on; }
  // The current cell's typed text cannot be read. Once the handler that read it returns (the
  // select-cell, exit or commit of the cell; at once outside them): the cell gets back the text it
  // held when the clerk began typing there, OnSetEditText hears of it, the editor closes, the hint
  // is shown once in the kit's box, and the clerk's move goes on (a select-cell handler's refusal
  // that came of it is overruled), so later keys land where the clerk went. An empty hint
  // withdraws a refusal not carried out yet.
  void RefuseEdit(const std::string& hint);
  // A refusal asked for and not carried out yet; empty once the kit has carried it out.
  const std::string& RefusedHint() const { return refusedHint_; }

  void SetSelectedCellColors(const QColor& back, const QColor& fore);
  void SetNormalCellForeColor(const QColor& fore);
  void SetDisabledCellBackColor(const QColor& back) {
    disabledBack_ = back;
    viewport()->update();
  }
  QColor DisabledCellBackColor() const { return disabledBack_; }

  std::function<void(int col, int row, bool& canSelect)> OnSelectCell;
  std::function<void(int col, int row, std::string& mask)> OnGetEditMask;
  std::function<void(int col, int row, std::string& text)> OnGetEditText;
  std::function<void(int col, int row, const std::string& text)> OnSetEditText;
  // A character key, in the grid or its editor; setting it to 0 swallows it.
  std::function<void(char& key)> OnKeyPress;
  // Any key, in the grid or its editor; setting it to 0 swallows it.
  std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
  std::function<void()> OnDblClick;
  std::function<void()> OnEnter;
  std::function<void()> OnExit;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  class Model;
  class Delegate;
  friend class Delegate;

  bool InGrid(const QWidget* widget) const;
  bool AskSelect(int col, int row);
  QModelIndex IndexOf(int col, int row) const;
  bool IsEditable(int col, int row) const;
  void Resize(int cols, int rows);
  void ResizeStorage();
  void ApplySizes();
  void FitHeightToRows();
  // Widens the cell's column when its text (or the column's heading) would be cut.
  void FitColumn(const QModelIndex& index, const QFontMetrics& metrics);
  // Widens the fixed column when a row heading or the corner's text would be cut.
  void FitFixedColumn(const QString& text, const QHeaderView* header);
  // The text's width in the metrics' font, measured once per font and text.
  int Advance(const QFontMetrics& metrics, const QString& text);
  // What a shown row needs for one line of text with accented capitals.
  int MinRowHeight() const;
  // How many rows from the top row a set text is measured in: at least what the viewport shows.
  int MeasuredRows();
  void ApplyOptions();
  // Runs the key events for a key; false when a handler swallowed it.
  bool KeyEvents(QKeyEvent* event);
  // A page's handler that may read the current cell and refuse it; true when a refusal came of it
  // and was carried out.
  bool RunReading(const std::function<void()>& handler);
  bool CarryOutRefusal();
  // Return in the editor: the editor closes and the page reads the cell as when it is left.
  void CommitEdit();
  // Opens the editor on the index without Qt's warning when it cannot.
  bool OpenEditor(const QModelIndex& index);

  Model* model_;
  Delegate* delegate_;
  int colCount_ = 5;
  int rowCount_ = 5;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  std::vector<std::vector<std::string>> cells_;  // [row][col]
  std::vector<std::vector<bool>> disabled_;
  std::vector<std::vector<std::string>> masks_;
  std::vector<std::vector<int>> objects_;
  int topRow_ = 1;
  std::vector<int> colWidths_;
  std::vector<int> rowHeights_;
  std::vector<int> fitWidths_;  // widths the texts need, beyond the set ones
  struct Advances {
    QFontMetrics metrics;
    QHash<QString, int> widths;
  };
  std::vector<Advances> advances_;
  int measuredRows_ = 0;  // 0: to be worked out again
  int defaultColWidth_ = 64;
  int defaultRowHeight_ = 24;
  TGridOptions options_ = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
  QColor disabledBack_;
  bool keyForwarded_ = false;
  // A click on the current cell opens its editor once no double click can follow; a key typed
  // before that opens it itself (the view's own delayed editing would swallow that key).
  bool pressedCurrent_ = false;
  QPersistentModelIndex clickedCell_;
  QBasicTimer clickEdit_;
  bool applyingSizes_ = false;
  bool heightToRows_ = false;
  bool numbersFreely_ = false;
  bool lettersFreely_ = false;
  std::string refusedHint_;
  int reading_ = 0;  // depth of the page's handlers that may refuse the current cell
  // The text a cell held when its editor opened, which a refused text gives way to.
  struct EditStart {
    int col = -1, row = -1;
    std::string text;
  } editStart_;
};

}  // namespace vcl
