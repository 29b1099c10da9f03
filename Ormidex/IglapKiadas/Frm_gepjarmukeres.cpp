// The vehicle search dialog's window: the four modes' columns, the grid filled from the headless
// search, the failures of a search shown and the dialog kept open, and the choice by OK, Enter or
// a double click.
#include "Frm_gepjarmukeres.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

namespace ormidex {

namespace {

// One row per search mode: SetSearchField finds it by name, then takes captions, widths and the
// field to search from it. An "_E" mode searches the same field as its plain twin and differs by
// showDate and a fourth column. In the plain modes the fourth caption is null, so the column count
// must follow showDate.
struct Mode {
  const char* name;
  const char* columns[4];
  const char* label;
  const char* caption;
  int widths[4];
  const char* field;
  bool showDate;
};

// clang-format off
const Mode kModes[] = {
    {"GJ_RENDSZAM", {"Rendszám", "Ügyfél neve", "Alvázszám", nullptr}, "Rendszám", "Keresés rendszám szerint",
     {180, 180, 180, 0}, "GJ_RENDSZAM", false},
    {"GJ_ALVAZSZAM", {"Alvázszám", "Ügyfél neve", "Rendszám", nullptr}, "Alvázszám", "Keresés alvázszám szerint",
     {180, 180, 180, 0}, "GJ_ALVAZSZAM", false},
    {"GJ_RENDSZAM_E", {"Rendszám", "Ügyfél neve", "Alvázszám", "Dátum"}, "Rendszám", "Keresés rendszám szerint",
     {120, 180, 140, 100}, "GJ_RENDSZAM", true},
    {"GJ_ALVAZSZAM_E", {"Alvázszám", "Ügyfél neve", "Rendszám", "Dátum"}, "Alvázszám", "Keresés alvázszám szerint",
     {120, 180, 140, 100}, "GJ_ALVAZSZAM", true},
};
// clang-format on

}  // namespace

TfrmGepjarmuKereses::TfrmGepjarmuKereses(QWidget* owner) : VehicleSearchDialog(owner, 497, 41) {
  setObjectName("frmGepjarmuKereses");
  ClearGrid();
  connect(eFilter, &QLineEdit::textChanged, this, vcl::Guarded([this] { eFilterChange(); }));
  connect(bOk, &QPushButton::clicked, this, vcl::Guarded([this] { bOkClick(); }));
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  gGepjarmu->OnDblClick = [this] { gGepjarmuDblClick(); };
  gGepjarmu->OnKeyPress = [this](char& key) {
    // Enter is swallowed by zeroing the key, then counts as OK on the current row.
    if (key == '\r') {
      key = 0;
      bOkClick();
    }
  };
}

TfrmGepjarmuKereses::~TfrmGepjarmuKereses() = default;

int TfrmGepjarmuKereses::Init(int32_t connection) { return search_.Init(connection); }

void TfrmGepjarmuKereses::ResetColumns() {
  for (int col = 0; col < 3; ++col) gGepjarmu->SetColWidths(col, 180);
  eFilter->clear();
}

// The filter is emptied first, while the old mode still applies; that change only clears the grid,
// since an empty text starts no search. "GJ_RENDSZAM_E" ends as searchField "GJ_RENDSZAM" with
// showDate on.
void TfrmGepjarmuKereses::SetSearchField(const std::string& name) {
  ResetColumns();
  search_.searchField = name;
  closeAsked_ = false;
  const Mode* mode = nullptr;
  for (const Mode& m : kModes)
    if (name == m.name) mode = &m;
  if (mode == nullptr) {
    // The flag outlasts this call, because reject() has nothing to close while the dialog is not
    // yet shown.
    closeAsked_ = true;
    reject();
    return;
  }
  const int columns = mode->showDate ? 4 : 3;
  gGepjarmu->SetColCount(columns);
  for (int col = 0; col < columns; ++col) {
    gGepjarmu->SetCells(col, 0, mode->columns[col]);
    gGepjarmu->SetColWidths(col, mode->widths[col]);
  }
  lbFilterName->setText(vcl::ToQt(mode->label));
  setWindowTitle(vcl::ToQt(mode->caption));
  search_.searchField = mode->field;
  search_.showDate = mode->showDate;
}

void TfrmGepjarmuKereses::SetWorkOrderFilter(bool on) { search_.workOrderFilter = on; }

void TfrmGepjarmuKereses::ClearGrid() {
  wincontrols::EmptySearchGrid(gGepjarmu);
  rowIds_.clear();
  selectedId_.clear();
}

void TfrmGepjarmuKereses::eFilterChange() {
  // Cleared before the search, so a failing one cannot leave the previous text's rows to choose
  // from.
  ClearGrid();
  if (eFilter->text().isEmpty()) return;
  wincontrols::RunSearchBusy(nullptr, [this] { RunSearch(); });
}

void TfrmGepjarmuKereses::RunSearch() {
  std::vector<GepjarmuKeresesSearch::Row> rows;
  const bool selected = search_.Search(vcl::FromQt(eFilter->text()), rows);
  ClearGrid();
  if (!selected) return;
  // Row 0 holds the captions and row 1 must exist even without hits: 0 hits give 2 rows, 5 hits
  // give 6.
  gGepjarmu->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  for (size_t r = 0; r < rows.size(); ++r) {
    rowIds_.push_back(rows[r].id);
    // Cells beyond the mode's columns are dropped, so a three-column mode ignores a fourth cell.
    for (size_t c = 0; c < rows[r].cells.size() && static_cast<int>(c) < gGepjarmu->ColCount(); ++c)
      gGepjarmu->SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r].cells[c]);
  }
  gGepjarmu->SetRow(1);
  // Enabled by the first search that selected anything, and never disabled again.
  bOk->setEnabled(true);
}

std::string TfrmGepjarmuKereses::GetSelectedId() {
  const int row = gGepjarmu->Row();
  // Grid row 3 is rowIds_[2]. The caption row and the blank row of an empty list fall outside the
  // range and give "-1".
  if (row >= 1 && row <= static_cast<int>(rowIds_.size()))
    selectedId_ = rowIds_[static_cast<size_t>(row - 1)];
  else
    selectedId_ = "-1";
  return selectedId_;
}

void TfrmGepjarmuKereses::bOkClick() {
  // Without a chosen row the dialog simply stays open.
  if (GetSelectedId() != "-1") accept();
}

void TfrmGepjarmuKereses::gGepjarmuDblClick() { bOkClick(); }

}  // namespace ormidex
