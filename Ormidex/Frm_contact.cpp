// The contact dialog: the types in the order the shared module reads them, preselected by id.
#include "Frm_contact.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "KvqFrames.h"
#include "KvqGlobals.h"
#include "QelUtils/QelExcept.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Exceptions.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "WinControls/ClientControls.h"
#include "dm_SharedModule.h"

// Points to the dialog constructed last; the destructor clears it only while it still points to
// the one being destroyed.
TfrmContact* frmContact = nullptr;

namespace {
constexpr int kContactMaxData = 23;
}

TfrmContact::TfrmContact(QWidget* owner) : QDialog(owner) {
  setObjectName("frmContact");
  frmContact = this;
  // Copies the built controls into the ContactControls base part. The connections below use those
  // pointers, so this has to come first.
  static_cast<wincontrols::ContactControls&>(*this) = wincontrols::BuildContactDialog(this, kContactMaxData);
  cbTipus->OnChange = [this] { cbTipusChange(); };
  connect(eAdat, &QLineEdit::textChanged, this, &TfrmContact::eAdatChange);
  connect(bOk, &QPushButton::clicked, this, vcl::Guarded([this] { bOkClick(); }));
  connect(bCancel, &QPushButton::clicked, this, &TfrmContact::bCancelClick);
}

TfrmContact::~TfrmContact() {
  if (frmContact == this) frmContact = nullptr;
}

// Item i of the combo box stands for ContactTypes[i]; bOkClick relies on that pairing to turn the
// chosen item back into a code. The first type whose code equals TypeId is selected, and without a
// match the index stays -1.
bool TfrmContact::LoadTypes() {
  try {
    ContactTypes.clear();
    cbTipus->ClearItems();
    dmSharedModule->GetContactTypes(ContactTypes);
    int selected = -1;
    for (size_t i = 0; i < ContactTypes.size(); ++i) {
      cbTipus->AddItem(ContactTypes[i].name);
      if (selected < 0 && ContactTypes[i].code == TypeId) selected = static_cast<int>(i);
    }
    cbTipus->SetItemIndex(selected);
    eAdat->setText(vcl::ToQt(DataText));
    // setText signals only a changed text, so an empty DataText in a fresh dialog would leave the
    // button as it was without this call.
    cbTipusChange();
    return true;
  } catch (const vcl::Exception& e) {
    vcl::Application::Instance().ShowException(e.what());
  } catch (const std::exception& e) {
    vcl::MessageBox(kvq::BoxOwner(), e.what(), "Hiba", vcl::MB_OK | vcl::MB_ICONERROR);
  }
  return false;
}

void TfrmContact::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormActivate();
}

void TfrmContact::FormActivate() {
  eAdat->setMaxLength(kContactMaxData);
  cbTipus->setFocus();
}

void TfrmContact::cbTipusChange() { bOk->setEnabled(!cbTipus->Text().empty() && !eAdat->text().isEmpty()); }

void TfrmContact::eAdatChange() { cbTipusChange(); }

// Only here do DataText and TypeId take the user's input, so a cancelled dialog leaves them as the
// caller set them. An index outside the list gives an empty TypeId.
void TfrmContact::bOkClick() {
  DataText = vcl::FromQt(eAdat->text());
  const int item = cbTipus->ItemIndex();
  TypeId = item >= 0 && item < static_cast<int>(ContactTypes.size()) ? ContactTypes[static_cast<size_t>(item)].code
                                                                     : std::string();
  accept();
}

void TfrmContact::bCancelClick() { reject(); }
