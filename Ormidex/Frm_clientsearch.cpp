// The client search: a "greater or equal" selection on the name key with the typed text only as
// the key's value, one address read per row, and the new-client entry through the client frame.
#include "Frm_clientsearch.h"

#include <algorithm>
#include <array>

#include <QKeyEvent>
#include <QLineEdit>

#include "Frm_clientrec.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelCliStl/DbDescMap.h"
#include "QelCliStl/RdmTable.h"
#include "Vcl/Actions.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "WinControls/ClientControls.h"
#include "WinControls/FilterSearchControls.h"
#include "dm_SharedModule.h"

TfrmClientSearch* frmClientSearch = nullptr;

TfrmClientSearch::TfrmClientSearch(QWidget* owner) : QDialog(owner) {
  setObjectName("frmClientSearch");
  frmClientSearch = this;
  static_cast<wincontrols::ClientSearchControls&>(*this) = wincontrols::BuildClientSearch(this);
  if (dmSharedModule != nullptr) ActionList1->SetImages(dmSharedModule->ilSharedToolbar);
  aCancel->OnExecute = [this](vcl::TAction*) { aCancelExecute(); };
  aOk->OnExecute = [this](vcl::TAction*) { aOkExecute(); };
  aNew->OnExecute = [this](vcl::TAction*) { aNewExecute(); };
  // Entering a client borrows the client frame: without it the action is not offered.
  aNew->OnUpdate = [](vcl::TAction* a) { a->SetEnabled(frmClientHandler != nullptr); };
  if (frmClientHandler == nullptr) aNew->SetVisible(false);

  connect(eName, &QLineEdit::textChanged, this, vcl::Guarded([this] { eNameChange(); }));
  aOk->Update();
}

TfrmClientSearch::~TfrmClientSearch() {
  if (frmClientSearch == this) frmClientSearch = nullptr;
}

void TfrmClientSearch::keyPressEvent(QKeyEvent* event) {
  if (!wincontrols::SearchKeyPress(*this, event->key())) QDialog::keyPressEvent(event);
}

void TfrmClientSearch::eNameChange() {
  const bool searched = wincontrols::RunSearchBusy(this, [this] {
    const std::string text = vcl::FromQt(eName->text());
    if (!text.empty())
      Search(text);
    else
      ClearResults();
    TakeSelection();
  });
  if (searched) aOk->Update();
}

void TfrmClientSearch::Search(const std::string& name) {
  wincontrols::SetSearchColumns(*this);
  ClearResults();
  DbDescMap& map = *dmSharedModule->GetDbDescMap();
  DbDescription alap = static_cast<const DbDescMap&>(map)["NOXKALAP"];
  DbDescription naplo = static_cast<const DbDescMap&>(map)["NOXKNAPLO"];
  RdmTable addresses(alap, "CIMEK");
  RdmTable clients(naplo, "UGYFEL");
  // The typed text is only ever the value of the name key.
  clients["UF_NEV"] = name;
  clients.SelectGe("UF_NEV", 5);
  // The rows are gathered first and the grid sized once; a failing row still leaves the rows
  // before it listed.
  std::vector<std::array<std::string, 5>> rows;
  const auto fill = [&] {
    sgNames->SetRowCount(std::max(2, static_cast<int>(rows.size()) + 1));
    for (size_t r = 0; r < rows.size(); ++r)
      for (int col = 0; col < 5; ++col)
        sgNames->SetCells(col, static_cast<int>(r) + 1, rows[r][static_cast<size_t>(col)]);
  };
  try {
    while (clients.Fetch()) {
      std::array<std::string, 5> row;
      row[0] = std::string(clients["UF_NEV"]);
      addresses["CIM_ID"] = std::string(clients["CIM_ID"]);
      if (addresses.Find("CIM_ID")) {
        row[1] = std::string(addresses["CIM_IRSZAM"]);
        row[2] = std::string(addresses["CIM_TELEPULES"]);
        row[3] = std::string(addresses["CIM_KOZTER"]);
        row[4] = std::string(addresses["CIM_HAZSZAM"]);
      }
      ResultIds.push_back(std::string(clients["UF_ID"]));
      rows.push_back(std::move(row));
    }
  } catch (...) {
    fill();
    throw;
  }
  fill();
}

void TfrmClientSearch::ClearResults() { wincontrols::ClearSearchResults(*this, ResultIds); }

void TfrmClientSearch::ClearGrid() { wincontrols::ClearSearchGrid(*this); }

void TfrmClientSearch::TakeSelection() {
  const int index = sgNames->Row() - 1;
  SelectedId =
      index >= 0 && index < static_cast<int>(ResultIds.size()) ? ResultIds[static_cast<size_t>(index)] : std::string();
}

void TfrmClientSearch::aOkExecute() {
  // Enter with nothing listed does nothing.
  if (sgNames->Cells(0, 1).empty()) return;
  TakeSelection();
  accept();
}

void TfrmClientSearch::aCancelExecute() { reject(); }

void TfrmClientSearch::aNewExecute() {
  if (frmClientHandler == nullptr) return;
  auto* entry = new TfrmClient(this);
  entry->exec();
  entry->FormDestroy();
  eName->setText(vcl::ToQt(entry->ClientName));
  delete entry;
}
