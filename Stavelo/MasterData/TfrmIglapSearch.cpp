// The proof-sheet pick list: a search through the marking module's look-up on every change of
// the filter.
#include "TfrmIglapSearch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"

// Lets the user find a sheet by its number through a look-up object supplied by the caller. Each
// filter change asks the look-up for matching items, keeps them in found_ and redraws the grid,
// with type and state numbers turned into names. The ways out of the dialog meet in SelectRow,
// which either stores the chosen item and accepts, or resets the choice and rejects.
TfrmIglapSearch* frmIglapSearch = nullptr;

TfrmIglapSearch::TfrmIglapSearch(QWidget* owner, IglapLookup* lookup) : QDialog(owner), lookup_(lookup) {
  setObjectName("frmIglapSearch");
  if (frmIglapSearch == nullptr) frmIglapSearch = this;
  setWindowTitle(vcl::ToQt("Igazolólap keresés"));
  BuildControls();
  // Must follow BuildControls, since it writes the headings into the grid made there.
  FormCreate();
  connect(eFilter, &QLineEdit::textChanged, this, vcl::Guarded([this] { eFilterChange(); }));
  connect(bbtnOk, &QPushButton::clicked, this, vcl::Guarded([this] { SelectRow(true); }));
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { SelectRow(false); });
  gList->OnDblClick = [this] { SelectRow(true); };
}

TfrmIglapSearch::~TfrmIglapSearch() {
  if (frmIglapSearch == this) frmIglapSearch = nullptr;
}

void TfrmIglapSearch::BuildControls() {
  auto* main = new QVBoxLayout(this);
  pnlHead = new QWidget(this);
  pnlHead->setObjectName("pnlHead");
  auto* head = new QHBoxLayout(pnlHead);
  lbFilterName = new QLabel(vcl::ToQt("Igazolólap"), pnlHead);
  lbFilterName->setObjectName("lbFilterName");
  eFilter = new QLineEdit(pnlHead);
  eFilter->setObjectName("eFilter");
  head->addWidget(lbFilterName);
  head->addWidget(eFilter, 1);
  main->addWidget(pnlHead);

  pnlGrid = new QWidget(this);
  pnlGrid->setObjectName("pnlGrid");
  auto* grid = new QVBoxLayout(pnlGrid);
  gList = new vcl::TStringGrid(pnlGrid, "gList");
  gList->SetColCount(3);
  gList->SetRowCount(2);
  gList->SetFixedRows(1);
  gList->SetFixedCols(0);
  gList->SetDefaultRowHeight(17);
  gList->SetOptions(gList->Options() | vcl::goRowSelect | vcl::goColSizing);
  grid->addWidget(gList);
  main->addWidget(pnlGrid, 1);

  pnlButtons = new QWidget(this);
  pnlButtons->setObjectName("pnlButtons");
  auto* buttons = new QHBoxLayout(pnlButtons);
  buttons->addStretch();
  bbtnOk = new QPushButton(vcl::ToQt("Rendben"), pnlButtons);
  bbtnOk->setObjectName("bbtnOk");
  bbtnOk->setDefault(true);
  bbtnCancel = new QPushButton(vcl::ToQt("Mégsem"), pnlButtons);
  bbtnCancel->setObjectName("bbtnCancel");
  buttons->addWidget(bbtnOk);
  buttons->addWidget(bbtnCancel);
  main->addWidget(pnlButtons);
}

void TfrmIglapSearch::FormCreate() {
  gList->SetCells(0, 0, "Igazolólap száma");
  gList->SetCells(1, 0, "Típusa");
  gList->SetCells(2, 0, "Állapota");
}

void TfrmIglapSearch::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  found_.clear();
  // With an empty filter, the clear() below emits no signal, so list and button are reset here.
  // With text left from an earlier use, clear() fires textChanged and eFilterChange sets both.
  if (eFilter->text().isEmpty()) {
    bbtnOk->setEnabled(false);
    FillGrid();
  }
  eFilter->clear();
  eFilter->setFocus();
}

void TfrmIglapSearch::eFilterChange() {
  StoreItem filter;
  // The typed text is the only field set in the filter item; the others keep their defaults.
  filter.EGYEDIAZON = vcl::FromQt(eFilter->text());
  found_.clear();
  // A failed read of the stock lists nothing; the look-up leaves `found_` as far as it got.
  if (lookup_ == nullptr || lookup_->FillSheetList(found_, filter) != 0) found_.clear();
  bbtnOk->setEnabled(!found_.empty());
  FillGrid();
}

// Grid row r shows found_[r-1], which SelectRow relies on. Without a look-up the type and state
// cells stay empty.
void TfrmIglapSearch::FillGrid() {
  if (found_.empty()) {
    TdmShared::ClearGrid(gList);
    return;
  }
  gList->SetRowCount(1 + static_cast<int>(found_.size()));
  for (size_t i = 0; i < found_.size(); ++i) {
    const int row = 1 + static_cast<int>(i);
    gList->SetCells(0, row, found_[i].EGYEDIAZON);
    gList->SetCells(1, row, lookup_ != nullptr ? lookup_->TypeName(found_[i].CIK_ID) : std::string());
    gList->SetCells(2, row, lookup_ != nullptr ? lookup_->StateName(found_[i].RAK_ID) : std::string());
  }
}

void TfrmIglapSearch::SelectRow(bool ok) {
  if (!ok) {
    // Cancelling replaces a choice from an earlier use with an empty item, so the caller can't
    // pick up an old one.
    selected_ = StoreItem{};
    // Calls the base class by name: the reject() of this class leads back to SelectRow(false) and
    // would recurse without end.
    QDialog::reject();
    return;
  }
  // With one heading row, grid row 3 becomes index 2 and the heading itself becomes -1. An index
  // outside the list is ignored and the dialog stays open, which also covers a double click on an
  // empty grid.
  const int row = gList->Row() - gList->FixedRows();
  if (found_.empty() || row < 0 || row >= static_cast<int>(found_.size())) return;
  selected_ = found_[static_cast<size_t>(row)];
  accept();
}

// Qt calls reject() for the Escape key and when the window is closed, so these routes reset the
// choice just as the Cancel button does.
void TfrmIglapSearch::reject() { SelectRow(false); }
