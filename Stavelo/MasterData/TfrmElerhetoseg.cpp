// The contact dialog: the type list in table order, the text at most 80 characters, "Ment" only
// with both given.
#include "TfrmElerhetoseg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "DbHandler/DbHandler.h"
#include "QelDbApi/ResultCodes.h"
#include "TdmShared.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Text.h"
#include "WinControls/ClientControls.h"

using namespace masterdata;

// Edits one contact record in memory: a type chosen from a list read from the database, and a
// text. LoadContactTypes fills the list and shows the record, the change handlers enable OK only
// while both parts are given, and bOkClick writes the controls back into Contact before accepting.
// Callers read Contact after an accepted exec; Cancel leaves it as it was.
TfrmElerhetoseg* frmElerhetoseg = nullptr;

namespace {
constexpr int kElerhetosegNotFound = dbcode::kNotFound;
constexpr int kMaxData = 80;
}  // namespace

TfrmElerhetoseg::TfrmElerhetoseg(QWidget* owner, TdmShared* shared) : QDialog(owner), shared_(shared) {
  setObjectName("frmElerhetoseg");
  if (frmElerhetoseg == nullptr) frmElerhetoseg = this;
  BuildControls();
  cbTipus->OnChange = [this] { cbTipusChange(); };
  connect(eAdat, &QLineEdit::textChanged, this, &TfrmElerhetoseg::eAdatChange);
  connect(bOk, &QPushButton::clicked, this, vcl::Guarded([this] { bOkClick(); }));
  connect(bCancel, &QPushButton::clicked, this, &TfrmElerhetoseg::bCancelClick);
}

TfrmElerhetoseg::~TfrmElerhetoseg() {
  if (frmElerhetoseg == this) frmElerhetoseg = nullptr;
}

void TfrmElerhetoseg::BuildControls() {
  static_cast<wincontrols::ContactControls&>(*this) = wincontrols::BuildContactDialog(this, kMaxData);
}

int TfrmElerhetoseg::LoadContactTypes() {
  Types.clear();
  cbTipus->ClearItems();
  if (shared_ == nullptr || shared_->GetDbHandler() == nullptr) {
    qWarning("TfrmElerhetoseg::LoadContactTypes: no database handler; no types");
    return 10015;
  }
  const int rc = shared_->GetDbHandler()->GetAllRec(kAlap, Types, Eler_tipus::kRecNo);
  if (rc != 0) {
    Types.clear();
    return rc == kElerhetosegNotFound ? 0 : rc;
  }
  int selected = -1;
  const std::string typeId = Text(Contact.ELT_ID);
  // Item i of the combo box is Types[i]; bOkClick relies on this to turn the selected index back
  // into an identifier. If an identifier occurs twice, the first match is selected.
  for (size_t i = 0; i < Types.size(); ++i) {
    cbTipus->AddItem(Text(Types[i].ELT_NEV));
    if (selected < 0 && Text(Types[i].ELT_ID) == typeId) selected = static_cast<int>(i);
  }
  cbTipus->SetItemIndex(selected);
  eAdat->setText(vcl::ToQt(Text(Contact.ELE_ADAT)));
  // Called directly because setText emits no signal when the text stays the same, for example
  // empty for a new contact; the OK button must still be brought up to date.
  eAdatChange();
  return 0;
}

void TfrmElerhetoseg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  eAdat->setMaxLength(kMaxData);
  cbTipus->setFocus();
}

void TfrmElerhetoseg::cbTipusChange() { bOk->setEnabled(!cbTipus->Text().empty() && !eAdat->text().isEmpty()); }

void TfrmElerhetoseg::eAdatChange() { cbTipusChange(); }

// Contact is complete before accept() ends the dialog. Without a selected type its identifier is
// zeroed, so no earlier one remains.
void TfrmElerhetoseg::bOkClick() {
  SetText(Contact.ELE_ADAT, vcl::FromQt(eAdat->text()));
  const int item = cbTipus->ItemIndex();
  if (item < 0 || item >= static_cast<int>(Types.size()))
    std::memset(Contact.ELT_ID, 0, sizeof Contact.ELT_ID);
  else
    SetText(Contact.ELT_ID, Text(Types[static_cast<size_t>(item)].ELT_ID));
  accept();
}

void TfrmElerhetoseg::bCancelClick() { reject(); }
