// The client page: every control built in one place; the fields follow the module's editable
// state and report each change to it; the contact buttons run the contact dialog.
#include "TfrUgyfel.h"

#include <QColor>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "QelCliStl/Iranyitoszam.h"
#include "TfrmElerhetoseg.h"
#include "TfrmUgyfelkeres.h"
#include "WinControls/ClientControls.h"
#include "WinControls/RegistryToolBar.h"
#include "Vcl/Actions.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "WinControls/Named.h"

using masterdata::Text;

// Puts the current client of the data module into edit fields and sends the field contents back to
// the module as they change. The constructor makes the module, builds the controls on it and wires
// both directions: module signals refill, clear or lock the fields, while edits end in PushInput,
// which sends a full snapshot instead of a single value. The module holds the contacts; the
// contact buttons change them there and redraw the page through ShowClient on success. Grid row r
// stands for contact r-1, and the contact handlers rely on that.
TfrUgyfel* frUgyfel = nullptr;

namespace {

using wincontrols::Named;

// The leading digits as a number, as atol reads them; none gives 0.
int32_t LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  // The bound ends the loop once the value has nine digits, so the result fits int32_t:
  // "12345678901" gives 123456789, and "1011 B" gives 1011.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i)
    value = value * 10 + (text[i] - '0');
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

TfrUgyfel::TfrUgyfel(QWidget* owner, TdmShared* shared) : QWidget(owner), shared_(shared) {
  setObjectName("frUgyfel");
  if (frUgyfel == nullptr) frUgyfel = this;
  // The module must exist before BuildControls, which takes the toolbar's data source and the
  // search action from it.
  dm_ = new TdmUgyfel(shared, owner);
  BuildControls();

  connect(dm_.data(), &TdmUgyfel::clientShown, this, &TfrUgyfel::ShowClient);
  wincontrols::FollowClientModule(this, *this, dm_.data(), [this] { ClearFrame(); });
  connect(dm_.data(), &TdmUgyfel::editableChanged, this, &TfrUgyfel::SetEditable);
  connect(dm_.data(), &TdmUgyfel::payerTypesLoaded, this, &TfrUgyfel::FillPayerTypes);
  for (QLineEdit* edit : {eName, eIranyitoszam, eTelepules, eKozter, eHazszam})
    connect(edit, &QLineEdit::textChanged, this, &TfrUgyfel::PushInput);
  // Qt runs slots in connection order, so PushInput has already sent the new postal code when this
  // handler looks up the settlement. A settlement it changes is then sent by that edit's own
  // signal.
  connect(eIranyitoszam, &QLineEdit::textChanged, this, vcl::Guarded([this] { eIranyitoszamChange(); }));
  cdBefTip->OnChange = [this] { cdBefTipChange(); };
  connect(bNew, &QPushButton::clicked, this, vcl::Guarded([this] { bNewClick(); }));
  connect(bMod, &QPushButton::clicked, this, vcl::Guarded([this] { bModClick(); }));
  connect(bDel, &QPushButton::clicked, this, vcl::Guarded([this] { bDelClick(); }));

  // The search is a dialog of this frame; the module only asks for its answer.
  dm_->SetSearchOpener([this](std::string& selectedId) {
    TfrmUgyfelkeres dialog(this, shared_);
    dialog.aNew->SetVisible(false);
    const bool ok = dialog.exec() == QDialog::Accepted;
    dialog.aNew->SetVisible(true);
    // The module's string is written only after OK; Cancel leaves it as it was.
    if (ok) selectedId = dialog.SelectedId;
    return ok;
  });
}

TfrUgyfel::~TfrUgyfel() {
  if (frUgyfel == this) frUgyfel = nullptr;
  // The QPointer reads null if the module has already been destroyed, and deleting null does
  // nothing.
  delete dm_.data();
}

void TfrUgyfel::BuildControls() {
  setMinimumSize(580, 400);
  vcl::SetHelpContext(this, 2100);
  vcl::SetHelpKeyword(this, "html\\Ugyfelek.htm");
  auto* main = new QVBoxLayout(this);

  const wincontrols::RegistryBar bar = wincontrols::BuildRegistryBar(this, 2);
  ToolBar1 = bar.bar;
  TdmUgyfel* dm = dm_.data();
  wincontrols::AddDatasetButtons(bar, dm, 1, 0, 78);
  bar.rows[1]->addSpacing(12);
  wincontrols::AddRegistryButton(bar, 1, dm->FindUgyfel1, 78);
  bar.rows[0]->addStretch();
  bar.rows[1]->addStretch();
  main->addWidget(ToolBar1);

  // Assigns only the ClientFields part of this object, so the control pointers returned by the
  // builder become the page's own members.
  static_cast<wincontrols::ClientFields&>(*this) = wincontrols::BuildClientFields(this, main);
}

void TfrUgyfel::SetEditable(bool on) { wincontrols::SetClientFieldsEditable(*this, on); }

void TfrUgyfel::PushInput() {
  if (dm_ == nullptr) return;
  TdmUgyfel::FrameInput input;
  wincontrols::ReadClientFields(*this, input);
  input.payerItem = cdBefTip->ItemIndex();
  dm_->SetInput(input);
}

void TfrUgyfel::FillPayerTypes() {
  cdBefTip->ClearItems();
  // Each item carries its place in the module's list, which holds the whole identifier.
  int item = 0;
  // The third type gets the number 2, for example; cdBefTipChange later hands that number to
  // ChoosePayerType.
  for (const TdmUgyfel::PayerType& type : dm_->PayerTypes()) cdBefTip->AddItem(type.name, item++);
  cdBefTip->SetItemIndex(-1);
  PushInput();
}

void TfrUgyfel::ClearFrame() {
  wincontrols::ClearClientFields(*this);
  PushInput();
}

void TfrUgyfel::ShowClient() {
  if (dm_ == nullptr) return;
  // Clearing first matters for the contact rows: the loop below writes nothing for an unknown
  // type, so text of the previous client could otherwise stay there.
  ClearFrame();
  const TdmUgyfel::Ugyfel& client = dm_->Client();
  const TdmUgyfel::Cimek& address = dm_->Address();
  eName->setText(vcl::ToQt(Text(client.UF_NEV)));
  // The postal code first: its change fills the settlement, which the stored one then replaces.
  eIranyitoszam->setText(vcl::ToQt(Text(address.CIM_IRSZAM)));
  eTelepules->setText(vcl::ToQt(Text(address.CIM_TELEPULES)));
  eKozter->setText(vcl::ToQt(Text(address.CIM_KOZTER)));
  eHazszam->setText(vcl::ToQt(Text(address.CIM_HAZSZAM)));
  const auto& contacts = dm_->Contacts();
  // Row 0 holds the headings, so three contacts need four rows. Without contacts the grid stays as
  // ClearFrame left it.
  if (!contacts.empty()) gElerhetoseg->SetRowCount(1 + static_cast<int>(contacts.size()));
  const auto& types = dm_->ContactTypes();
  for (size_t i = 0; i < contacts.size(); ++i) {
    const int row = 1 + static_cast<int>(i);
    // A contact of an unknown type leaves its row empty.
    const auto it = types.find(Text(contacts[i].ELT_ID));
    if (it == types.end()) continue;
    gElerhetoseg->SetCells(0, row, Text(it->second.ELT_NEV));
    gElerhetoseg->SetCells(1, row, Text(contacts[i].ELE_ADAT));
  }
  cdBefTip->SetItemIndex(dm_->PayerItemOf(client));
  // The text changes above have each pushed a half-filled state, before the payer type was
  // selected; this last push hands over the complete one.
  PushInput();
}

// Runs while the user types and also when ShowClient sets the code. An empty code, no directory or
// a code without settlements leaves the settlement alone; if there are several, the first is
// taken.
void TfrUgyfel::eIranyitoszamChange() {
  const std::string text = vcl::FromQt(eIranyitoszam->text());
  if (text.empty() || postalCodes_ == nullptr) return;
  StrVector names;
  postalCodes_->GetSettlements(LeadingNumber(text), names);
  if (!names.empty()) eTelepules->setText(vcl::ToQt(names[0]));
}

void TfrUgyfel::cdBefTipChange() {
  if (dm_ == nullptr) return;
  const int index = cdBefTip->ItemIndex();
  // Index -1 means no choice and has no item number to pass on, but PushInput still reports it.
  if (index >= 0) dm_->ChoosePayerType(cdBefTip->ItemObject(index));
  PushInput();
}

// Grid row 1 gives index 0; the heading row gives -1, as does a blank row below the last contact.
int TfrUgyfel::SelectedContact() const {
  const int index = gElerhetoseg->Row() - 1;
  if (dm_ == nullptr || index < 0 || index >= static_cast<int>(dm_->Contacts().size())) return -1;
  return index;
}

void TfrUgyfel::bNewClick() {
  VCL_SOFT_CHECK(dm_ != nullptr && dm_->CanNewContact(), return);
  TfrmElerhetoseg dialog(this, shared_);
  dialog.LoadContactTypes();
  if (dialog.exec() != QDialog::Accepted) return;
  if (dm_->NewElerhetoseg(Text(dialog.Contact.ELT_ID), Text(dialog.Contact.ELE_ADAT))) ShowClient();
}

// The dialog edits a copy of the contact, so Cancel leaves the module's entry unchanged. The index
// is taken before the dialog opens and names the entry to overwrite.
void TfrUgyfel::bModClick() {
  const int index = SelectedContact();
  VCL_SOFT_CHECK(index >= 0 && dm_->CanChangeContact(), return);
  TfrmElerhetoseg dialog(this, shared_);
  // The dialog selects the contact's type by its identifier.
  dialog.Contact = dm_->Contacts()[static_cast<size_t>(index)];
  dialog.LoadContactTypes();
  if (dialog.exec() != QDialog::Accepted) return;
  if (dm_->ModElerhetoseg(Text(dialog.Contact.ELT_ID), Text(dialog.Contact.ELE_ADAT), index)) ShowClient();
}

void TfrUgyfel::bDelClick() {
  const int index = SelectedContact();
  VCL_SOFT_CHECK(index >= 0 && dm_->CanChangeContact(), return);
  if (dm_->DelElerhetoseg(index)) ShowClient();
}
