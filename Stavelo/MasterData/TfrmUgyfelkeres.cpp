// The client search and the client entry form: the clients from the typed name on with their
// addresses (ClientSearch.h) into the grid, and the lending of the client frame.
#include "TfrmUgyfelkeres.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include "ClientSearch.h"
#include "TdmShared.h"
#include "TdmUgyfel.h"
#include "TfrUgyfel.h"
#include "Vcl/Actions.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/FrameHost.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "WinControls/ClientControls.h"

using namespace masterdata;

TfrmUgyfelkeres* frmUgyfelkeres = nullptr;

TfrmUgyfelkeres::TfrmUgyfelkeres(QWidget* owner, TdmShared* shared) : QDialog(owner), shared_(shared) {
  setObjectName("frmUgyfelkeres");
  if (frmUgyfelkeres == nullptr) frmUgyfelkeres = this;
  BuildControls();
  connect(eName, &QLineEdit::textChanged, this, vcl::Guarded([this] { eNameChange(); }));
  aOk->Update();
}

TfrmUgyfelkeres::~TfrmUgyfelkeres() {
  if (frmUgyfelkeres == this) frmUgyfelkeres = nullptr;
}

void TfrmUgyfelkeres::BuildControls() {
  static_cast<wincontrols::ClientSearchControls&>(*this) = wincontrols::BuildClientSearch(this);
  aNew->OnExecute = [this](vcl::TAction*) { aNewExecute(); };
  aCancel->OnExecute = [this](vcl::TAction*) { aCancelExecute(); };
  aOk->OnExecute = [this](vcl::TAction*) { aOkExecute(); };
}

void TfrmUgyfelkeres::keyPressEvent(QKeyEvent* event) {
  if (!wincontrols::SearchKeyPress(*this, event->key())) QDialog::keyPressEvent(event);
}

void TfrmUgyfelkeres::eNameChange() {
  const std::string text = vcl::FromQt(eName->text());
  if (!text.empty())
    Search(text);
  else
    ClearResults();
  TakeSelection();
  aOk->Update();
}

void TfrmUgyfelkeres::Search(const std::string& name) {
  wincontrols::SetSearchColumns(*this);
  ClearResults();
  VCL_SOFT_CHECK(shared_ != nullptr && shared_->GetDbHandler() != nullptr, return);
  std::vector<ClientSearchRow> rows;
  if (SearchClients(*shared_->GetDbHandler(), name, rows) != 0) return;
  sgNames->SetRowCount(std::max(2, static_cast<int>(rows.size()) + 1));
  Ids.reserve(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    Ids.push_back(rows[r].id);
    for (size_t c = 0; c < rows[r].cells.size(); ++c)
      sgNames->SetCells(static_cast<int>(c), static_cast<int>(r) + 1, rows[r].cells[c]);
  }
}

void TfrmUgyfelkeres::ClearResults() { wincontrols::ClearSearchResults(*this, Ids); }

void TfrmUgyfelkeres::ClearGrid() { wincontrols::ClearSearchGrid(*this); }

void TfrmUgyfelkeres::TakeSelection() {
  // "-1" when nothing is listed; empty when the selected row holds no client.
  const int row = sgNames->Row();
  if (Ids.empty())
    SelectedId = "-1";
  else if (row >= 1 && row <= static_cast<int>(Ids.size()))
    SelectedId = Ids[static_cast<size_t>(row - 1)];
  else
    SelectedId.clear();
}

void TfrmUgyfelkeres::aOkExecute() {
  TakeSelection();
  accept();
}

void TfrmUgyfelkeres::aCancelExecute() { reject(); }

void TfrmUgyfelkeres::aNewExecute() {
  VCL_SOFT_CHECK(frUgyfel != nullptr && dmUgyfel != nullptr, return);
  auto* entry = new TfrmUgyfel(this);
  entry->exec();
  entry->GiveBack();
  eName->setText(vcl::ToQt(entry->TypedName));
  delete entry;
}

// --- The entry form ---

TfrmUgyfel::TfrmUgyfel(QWidget* owner) : QDialog(owner) {
  setObjectName("frmUgyfel");
  setWindowTitle(vcl::ToQt("Ügyfél rögzítés"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(687, 491);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  VCL_SOFT_CHECK(dmUgyfel != nullptr && frUgyfel != nullptr, return);
  dmUgyfel->Refresh(false);
  home_ = frUgyfel->parentWidget();
  if (auto* host = qobject_cast<vcl::FrameHost*>(home_)) {
    host->LendFrame(frUgyfel, this);
    frUgyfel->hide();
  } else {
    frUgyfel->hide();
    frUgyfel->setParent(this);
    layout->addWidget(frUgyfel);
  }
  lent_ = true;
  dmUgyfel->FindUgyfel1->SetVisible(false);
}

TfrmUgyfel::~TfrmUgyfel() { GiveBack(); }

void TfrmUgyfel::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!lent_ || frUgyfel == nullptr || dmUgyfel == nullptr) return;
  frUgyfel->show();
  dmUgyfel->DataSetInsert1->Execute();
}

void TfrmUgyfel::GiveBack() {
  if (!lent_ || frUgyfel == nullptr) return;
  lent_ = false;
  frUgyfel->hide();
  if (auto* host = qobject_cast<vcl::FrameHost*>(home_.data())) {
    host->ReturnFrame(frUgyfel);
  } else {
    layout()->removeWidget(frUgyfel);
    frUgyfel->setParent(home_);
  }
  TypedName = vcl::FromQt(frUgyfel->eName->text());
  if (dmUgyfel != nullptr) dmUgyfel->FindUgyfel1->SetVisible(true);
}
