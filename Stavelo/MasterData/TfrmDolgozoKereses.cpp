// The clerk and issuer pick list: a search on every change of the filter, by the compound key of
// type, deleted flag and name, the typed text only ever a key value.
#include "TfrmDolgozoKereses.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "DbHandler/DbHandler.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

using namespace masterdata;

// Lists the employees of one type in a two-column grid and yields the identifier of the chosen
// row. Prepare sets the type and the key first; showing the dialog and each filter change then run
// Search, which reads the records, drops the unwanted ones and fills the grid. The records stay in
// the order of the grid rows, so GetSelectedId can find the choice by row number after the dialog
// has closed.
TfrmDolgozoKereses* frmDolgozoKereses = nullptr;

TfrmDolgozoKereses::TfrmDolgozoKereses(QWidget* owner, TdmShared* shared) : QDialog(owner), shared_(shared) {
  setObjectName("frmDolgozoKereses");
  if (frmDolgozoKereses == nullptr) frmDolgozoKereses = this;
  BuildControls();
  connect(eFilter, &QLineEdit::textChanged, this, vcl::Guarded([this] { Search(); }));
  connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  gGrid->OnDblClick = [this] { accept(); };
}

TfrmDolgozoKereses::~TfrmDolgozoKereses() {
  if (frmDolgozoKereses == this) frmDolgozoKereses = nullptr;
}

void TfrmDolgozoKereses::BuildControls() { gGrid = wincontrols::BuildFilterSearch(this, *this, "gGrid", 2, 0); }

// The type and key are stored before the filter is cleared, because clearing a non-empty filter
// fires textChanged and so runs Search at once with the new settings.
bool TfrmDolgozoKereses::Prepare(int key, const std::string& employeeType) {
  if (key != kTypeDeletedNameKey && key != kTypeDeletedIdKey) {
    qWarning("TfrmDolgozoKereses::Prepare: key %d is not searched here; refused", key);
    return false;
  }
  type_ = employeeType;
  key_ = key;
  const bool byName = key == kTypeDeletedNameKey;
  gGrid->SetCells(0, 0, byName ? "Név" : "Azonosító");
  gGrid->SetCells(1, 0, byName ? "Azonosító" : "Név");
  lbFilterName->setText(vcl::ToQt(byName ? "Név" : "Azonosító"));
  setWindowTitle(vcl::ToQt(byName ? "Keresés név szerint" : "Keresés azonosító szerint"));
  ClearGrid();
  eFilter->clear();
  return true;
}

// The grid keeps its heading row and one data row. That data row survives the shrinking, so its
// cells are blanked by hand.
void TfrmDolgozoKereses::ClearGrid() {
  gGrid->SetRowCount(2);
  for (int col = 0; col < gGrid->ColCount(); ++col) gGrid->SetCells(col, 1, "");
  found_.clear();
  selected_.clear();
}

void TfrmDolgozoKereses::Search() {
  ClearGrid();
  if (shared_ == nullptr || shared_->GetDbHandler() == nullptr) {
    qWarning("TfrmDolgozoKereses::Search: no database handler; nothing listed");
    return;
  }
  DbHandler& db = *shared_->GetDbHandler();
  const DbHandler::ReadSnapshot snapshot(db);
  const std::string text = vcl::FromQt(eFilter->text());
  std::vector<Dolgozo> rows;
  int rc = 0;
  if (!text.empty()) {
    // The typed text is the name or identifier part of a key record, never a pattern.
    Dolgozo key{};
    if (key_ == kTypeDeletedNameKey)
      SetText(key.DOL_NEV, text);
    else
      SetText(key.DOL_AZONOSITO, text);
    // Type and deleted flag lead the compound key, so both must be set for the typed text to be
    // compared within the right group.
    SetText(key.DGT_ID, type_);
    key.DOL_TOROLT = 0;
    rc = db.FindGreater(kAlap, key, rows, Dolgozo::kRecNo, key_);
  } else {
    rc = db.GetAllRec(kAlap, rows, Dolgozo::kRecNo);
  }
  if (rc != 0) return;
  // Needed above all after the unfiltered read, which takes neither type nor deleted flag and so
  // returns employees of other types and deleted ones too.
  std::erase_if(rows, [this](const Dolgozo& r) { return Text(r.DGT_ID) != type_ || r.DOL_TOROLT == 1; });
  found_ = std::move(rows);
  if (!found_.empty()) gGrid->SetRowCount(1 + static_cast<int>(found_.size()));
  // By name, names go to column 0 and identifiers to 1 - 0 = 1; by identifier the two swap,
  // matching the headings set in Prepare.
  const int nameColumn = key_ == kTypeDeletedNameKey ? 0 : 1;
  for (size_t i = 0; i < found_.size(); ++i) {
    gGrid->SetCells(nameColumn, 1 + static_cast<int>(i), Text(found_[i].DOL_NEV));
    gGrid->SetCells(1 - nameColumn, 1 + static_cast<int>(i), Text(found_[i].DOL_AZONOSITO));
  }
  bOk->setEnabled(!found_.empty());
}

// Row 3 answers with the DOL_ID of found_[2]. The identifier shown in the grid is DOL_AZONOSITO, a
// different field.
std::string TfrmDolgozoKereses::GetSelectedId() {
  const int row = gGrid->Row();
  if (found_.empty() || row < 1 || row > static_cast<int>(found_.size()))
    selected_ = "-1";
  else
    selected_ = Text(found_[static_cast<size_t>(row - 1)].DOL_ID);
  return selected_;
}

void TfrmDolgozoKereses::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Prepare has emptied the filter, and showing the dialog changes no text, so the first list
  // needs this explicit call.
  Search();
  eFilter->setFocus();
}
