// The client frame: every control built in one place; the fields follow the module's editable
// state and report each change to it; the contact buttons run the contact dialog. The frame's
// row in the library's table of frame types is filled here.
#include "Frm_clienthandler.h"

#include <cstdlib>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Frm_clientsearch.h"
#include "Frm_contact.h"
#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "RegistryFrameRow.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "WinControls/ClientControls.h"
#include "WinControls/RegistryToolBar.h"
#include "dm_SharedModule.h"

namespace {

TdmClientHandler* ClientModuleOf(QWidget* frame) {
  auto* client = qobject_cast<TfrmClientHandler*>(frame);
  return client != nullptr ? dmClientHandler : nullptr;
}

// The frame's row: made only when the workshop link database is absent (the exports check),
// the full set-up at creation, a fresh showing of the first client at each show, the close
// request at hide; a variant of the library that filled the row first keeps its own.
const bool kClientRowFilled =
    kvq::FillRegistryFrameRow<TfrmClientHandler>(KVQ_FRAME_CLIENT, &ClientModuleOf, &TdmClientHandler::Init);

}  // namespace

TfrmClientHandler::TfrmClientHandler() : QWidget(nullptr) {
  setObjectName("frmClientHandler");
  dm_ = new TdmClientHandler();
  BuildControls();

  TdmClientHandler* dm = dm_.data();
  connect(dm, &TdmClientHandler::clientShown, this, &TfrmClientHandler::ShowClient);
  wincontrols::FollowClientModule(this, *this, dm, [this] { ClearFrame(); });
  connect(dm, &TdmClientHandler::editableChanged, this, &TfrmClientHandler::SetEditable);
  connect(dm, &TdmClientHandler::payerTypesLoaded, this, &TfrmClientHandler::FillPayerTypes);
  connect(dm, &TdmClientHandler::hideRequested, this, &QWidget::hide);
  for (QLineEdit* edit : {eName, eIranyitoszam, eTelepules, eKozter, eHazszam})
    connect(edit, &QLineEdit::textChanged, this, &TfrmClientHandler::PushInput);
  connect(eIranyitoszam, &QLineEdit::textChanged, this, vcl::Guarded([this] { eIranyitoszamChange(); }));
  cdBefTip->OnChange = [this] { cdBefTipChange(); };
  connect(bNew, &QPushButton::clicked, this, [this] { vcl::GuardedRun([this] { bNewClick(); }); });
  connect(bMod, &QPushButton::clicked, this, [this] { vcl::GuardedRun([this] { bModClick(); }); });
  connect(bDel, &QPushButton::clicked, this, [this] { vcl::GuardedRun([this] { bDelClick(); }); });

  dm->SetSearchOpener([this](std::string& selectedId) {
    TfrmClientSearch dialog(this);
    dialog.aNew->SetVisible(false);
    const bool ok = dialog.exec() == QDialog::Accepted;
    dialog.aNew->SetVisible(true);
    if (ok) selectedId = dialog.SelectedId;
    return ok;
  });
}

TfrmClientHandler::~TfrmClientHandler() { delete dm_.data(); }

void TfrmClientHandler::BuildControls() {
  setMinimumSize(580, 400);
  vcl::SetHelpContext(this, 1000);
  vcl::SetHelpKeyword(this, "html\\Ugyfelek.htm");
  auto* main = new QVBoxLayout(this);

  const wincontrols::RegistryBar bar = wincontrols::BuildRegistryBar(this, 1);
  ToolBar1 = bar.bar;
  TdmClientHandler* dm = dm_.data();
  wincontrols::AddDatasetButtons(bar, dm, 0, 8, 78);
  bar.rows[0]->addSpacing(8);
  wincontrols::AddRegistryButton(bar, 0, dm->FindUgyfel1, 78);
  bar.rows[0]->addStretch();
  main->addWidget(ToolBar1);

  static_cast<wincontrols::ClientFields&>(*this) = wincontrols::BuildClientFields(this, main);
}

void TfrmClientHandler::SetEditable(bool on) { wincontrols::SetClientFieldsEditable(*this, on); }

void TfrmClientHandler::PushInput() {
  if (dm_ == nullptr) return;
  TdmClientHandler::FrameInput input;
  wincontrols::ReadClientFields(*this, input);
  const int item = cdBefTip->ItemIndex();
  input.payerRow = item >= 0 ? cdBefTip->ItemObject(item) : 0;
  dm_->SetInput(input);
}

void TfrmClientHandler::FillPayerTypes() {
  cdBefTip->ClearItems();
  // Each item carries its row number among every payer type, inactive ones counted.
  for (const auto& [row, fields] : dm_->payerTypes) cdBefTip->AddItem(fields.at("UBFT_NEV"), row);
  cdBefTip->SetItemIndex(-1);
  PushInput();
}

void TfrmClientHandler::ClearFrame() {
  wincontrols::ClearClientFields(*this);
  PushInput();
}

void TfrmClientHandler::ShowClient() {
  if (dm_ == nullptr) return;
  ClearFrame();
  const Ugyfel& client = dm_->ugyfel;
  const Cimek& address = dm_->cim;
  eName->setText(vcl::ToQt(client.UF_NEV));
  for (const auto& [row, fields] : dm_->payerTypes) {
    if (fields.at("UBFT_ID") != client.UBFT_ID) continue;
    for (int item = 0; item < cdBefTip->ItemCount(); ++item)
      if (cdBefTip->ItemObject(item) == row) cdBefTip->SetItemIndex(item);
    break;
  }
  // The postal code first: its change fills the settlement, which the stored one then replaces.
  eIranyitoszam->setText(vcl::ToQt(address.CIM_IRSZAM));
  eTelepules->setText(vcl::ToQt(address.CIM_TELEPULES));
  eKozter->setText(vcl::ToQt(address.CIM_KOZTER));
  eHazszam->setText(vcl::ToQt(address.CIM_HAZSZAM));
  // Row r stands for contact r - 1 always; a contact of an unknown type shows an empty type.
  const auto& contacts = dm_->elerhetosegek;
  if (!contacts.empty()) gElerhetoseg->SetRowCount(1 + static_cast<int>(contacts.size()));
  for (size_t i = 0; i < contacts.size(); ++i) {
    const int row = 1 + static_cast<int>(i);
    const auto type = dm_->elerTipusok.find(contacts[i].ELT_ID);
    gElerhetoseg->SetCells(0, row, type != dm_->elerTipusok.end() ? type->second.name : std::string());
    gElerhetoseg->SetCells(1, row, contacts[i].ELE_ADAT);
  }
  PushInput();
}

void TfrmClientHandler::eIranyitoszamChange() {
  const std::string text = vcl::FromQt(eIranyitoszam->text());
  if (text.empty() || dmSharedModule == nullptr) return;
  StrVector names;
  dmSharedModule->GetIranyitoszam().GetSettlements(static_cast<int>(std::atol(text.c_str())), names);
  if (!names.empty()) eTelepules->setText(vcl::ToQt(names[0]));
}

void TfrmClientHandler::cdBefTipChange() {
  if (dm_ == nullptr) return;
  const int item = cdBefTip->ItemIndex();
  if (item >= 0) dm_->ChoosePayerRow(cdBefTip->ItemObject(item));
  PushInput();
}

int TfrmClientHandler::SelectedContact() const {
  const int index = gElerhetoseg->Row() - 1;
  if (dm_ == nullptr || index < 0 || index >= static_cast<int>(dm_->elerhetosegek.size())) return -1;
  return index;
}

void TfrmClientHandler::bNewClick() {
  VCL_SOFT_CHECK(dm_ != nullptr && dm_->CanNewContact(), return);
  TfrmContact dialog(this);
  dialog.LoadTypes();
  if (dialog.exec() != QDialog::Accepted) return;
  if (dm_->AddElerhetoseg(dialog.TypeId, dialog.DataText)) ShowClient();
}

void TfrmClientHandler::bModClick() {
  const int index = SelectedContact();
  VCL_SOFT_CHECK(index >= 0 && dm_->CanChangeContact(), return);
  TfrmContact dialog(this);
  // The dialog selects the contact's own type by its id, whatever order the types come in.
  dialog.TypeId = dm_->elerhetosegek[static_cast<size_t>(index)].ELT_ID;
  dialog.DataText = gElerhetoseg->Cells(1, index + 1);
  dialog.LoadTypes();
  if (dialog.exec() != QDialog::Accepted) return;
  if (dm_->ModElerhetoseg(dialog.TypeId, dialog.DataText, index)) ShowClient();
}

void TfrmClientHandler::bDelClick() {
  const int index = SelectedContact();
  VCL_SOFT_CHECK(index >= 0 && dm_->CanChangeContact(), return);
  if (dm_->DelElerhetoseg(index)) ShowClient();
}
