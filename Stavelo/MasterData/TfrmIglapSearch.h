// The pick list of proof sheets: the user types the beginning of a sheet number, the dialog lists
// the matching sheets on hand with their type and state through the marking module's look-up,
// and on OK hands the chosen stock item back whole.
#pragma once

#include <vector>

#include <QDialog>

#include "IglapLookup.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QShowEvent;

namespace vcl {
class TStringGrid;
}

class TfrmIglapSearch : public QDialog {
  Q_OBJECT
public:
  TfrmIglapSearch(QWidget* owner, IglapLookup* lookup);
  ~TfrmIglapSearch() override;

  void FormCreate();
  void eFilterChange();
  void FillGrid();
  // true: the grid row's item is chosen and the dialog closes with OK (nothing happens while the
  // list is empty); false: the choice is emptied and the dialog closes with Cancel.
  void SelectRow(bool ok);

  const std::vector<StoreItem>& Found() const { return found_; }
  const StoreItem& Selected() const { return selected_; }

  QWidget* pnlHead;
  QLabel* lbFilterName;
  QLineEdit* eFilter;
  QWidget* pnlGrid;
  vcl::TStringGrid* gList;
  QWidget* pnlButtons;
  QPushButton* bbtnOk;
  QPushButton* bbtnCancel;

protected:
  void showEvent(QShowEvent* event) override;
  // Esc cancels through SelectRow, so the choice is emptied as with "Mégsem".
  void reject() override;

private:
  void BuildControls();

  IglapLookup* lookup_;
  std::vector<StoreItem> found_;
  StoreItem selected_;
};

// The program-wide instance, made by the program entry at start-up (the marking frame makes one
// where none was made).
extern TfrmIglapSearch* frmIglapSearch;
