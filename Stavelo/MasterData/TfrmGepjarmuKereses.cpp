// The vehicle search: the joined read of the vehicles from the typed text on (VehicleSearch.h)
// into the grid, one identifier per row.
#include "TfrmGepjarmuKereses.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "VehicleSearch.h"

using namespace masterdata;

namespace {

// Searches vehicles by plate or chassis number and yields the identifier of the chosen row.
// Prepare selects one of four modes, which fixes the search key, the column layout and whether
// certificates are listed. After that, each filter change empties the list, searches again and
// updates the OK button. The grid shows only cell texts; the identifiers are kept beside it in
// ids_, so the two must always be emptied and filled together.
constexpr int kByPlate = Gepjarmu::Fld::GJ_RENDSZAM;
constexpr int kByChassis = Gepjarmu::Fld::GJ_ALVAZSZAM;

}  // namespace

TfrmGepjarmuKereses::TfrmGepjarmuKereses(QWidget* owner, TdmShared* shared)
    : VehicleSearchDialog(owner, 360, 0), shared_(shared) {
  setObjectName("frmGepjarmuKereses");
  ClearGrid();
  connect(eFilter, &QLineEdit::textChanged, this, vcl::Guarded([this] { eFilterChange(); }));
  connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
  gGepjarmu->OnDblClick = [this] { gGepjarmuDblClick(); };
  gGepjarmu->OnKeyPress = [this](char& key) {
    // Enter in the grid acts like OK, but only while OK is enabled. Setting the key to 0 marks it
    // as used up.
    if (key == '\r' && bOk->isEnabled()) {
      key = 0;
      accept();
    }
  };
}

TfrmGepjarmuKereses::~TfrmGepjarmuKereses() = default;

bool TfrmGepjarmuKereses::Prepare(int mode) {
  struct Layout {
    int mode, key;
    const char* columns[4];
    bool certificates;
  };
  // Mode 1, for example, searches by chassis number and shows four columns with the date last; the
  // mode equal to kByChassis uses the same key with three columns and no certificates.
  static const Layout layouts[] = {
      {0, kByPlate, {"Rendszám", "Ügyfél neve", "Alvázszám", "Dátum"}, true},
      {1, kByChassis, {"Alvázszám", "Ügyfél neve", "Rendszám", "Dátum"}, true},
      {kByPlate, kByPlate, {"Rendszám", "Ügyfél neve", "Alvázszám", nullptr}, false},
      {kByChassis, kByChassis, {"Alvázszám", "Ügyfél neve", "Rendszám", nullptr}, false},
  };
  const auto it =
      std::find_if(std::begin(layouts), std::end(layouts), [mode](const Layout& l) { return l.mode == mode; });
  // An unknown mode leaves key, mode flag and headings untouched and closes the dialog as
  // cancelled.
  if (it == std::end(layouts)) {
    closeAsked_ = true;
    reject();
    return false;
  }
  key_ = it->key;
  certificateMode_ = it->certificates;
  const int columns = certificateMode_ ? 4 : 3;
  gGepjarmu->SetColCount(columns);
  // Stops at the third column in the modes without certificates, so their null fourth heading is
  // never read.
  for (int col = 0; col < columns; ++col) gGepjarmu->SetCells(col, 0, it->columns[col]);
  if (certificateMode_) {
    const int widths[] = {120, 180, 140, 100};
    for (int col = 0; col < 4; ++col) gGepjarmu->SetColWidths(col, widths[col]);
  }
  const bool plate = key_ == kByPlate;
  lbFilterName->setText(vcl::ToQt(plate ? "Rendszám" : "Alvázszám"));
  setWindowTitle(vcl::ToQt(plate ? "Keresés rendszám szerint" : "Keresés alvázszám szerint"));
  return true;
}

void TfrmGepjarmuKereses::ClearGrid() {
  wincontrols::EmptySearchGrid(gGepjarmu);
  ids_.clear();
  selectedId_.clear();
}

void TfrmGepjarmuKereses::eFilterChange() {
  // Cleared here as well as in Search, because an empty filter skips the search and must still
  // remove the old rows.
  ClearGrid();
  if (!eFilter->text().isEmpty()) Search();
  // "Rendben" only while a row is listed: an empty list never answers with a choice.
  bOk->setEnabled(!ids_.empty());
}

void TfrmGepjarmuKereses::gGepjarmuDblClick() {
  if (bOk->isEnabled()) accept();
}

void TfrmGepjarmuKereses::Search() {
  ClearGrid();
  VCL_SOFT_CHECK(shared_ != nullptr && shared_->GetDbHandler() != nullptr, return);
  std::vector<VehicleSearchRow> rows;
  // A failed read leaves the list empty, as ClearGrid made it, and eFilterChange then disables OK.
  if (SearchVehicles(*shared_->GetDbHandler(), key_, vcl::FromQt(eFilter->text()), certificateMode_, rows) != 0) return;
  // At least one row stays below the headings: no hits give 2 rows, five hits give 6.
  gGepjarmu->SetRowCount(std::max<int>(2, static_cast<int>(rows.size()) + 1));
  for (size_t r = 0; r < rows.size(); ++r) {
    ids_.push_back(rows[r].id);
    // Cells beyond the grid's column count are dropped, so a row may carry more values than the
    // mode shows.
    for (size_t c = 0; c < rows[r].cells.size() && static_cast<int>(c) < gGepjarmu->ColCount(); ++c)
      gGepjarmu->SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r].cells[c]);
  }
}

// Row 1 answers with ids_[0]; the heading row or a row past the list gives "-1", which callers
// must treat as no choice.
std::string TfrmGepjarmuKereses::GetSelectedId() {
  const int row = gGepjarmu->Row();
  if (row >= 1 && !ids_.empty() && row <= static_cast<int>(ids_.size()))
    selectedId_ = ids_[static_cast<size_t>(row - 1)];
  else
    selectedId_ = "-1";
  return selectedId_;
}
