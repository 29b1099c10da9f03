// The resend page's controls.
#include "fra_Resend.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/Text.h"

// Builds the resend page: a toolbar, the site's name and code, the resend button and two lists
// side by side. The constructor sets up empty controls only; TdmResend attaches the actions and
// fills in the data, reaching the page through this pointer when no frame was set.
TfraResend* fraResend = nullptr;

namespace {

// The field is both read-only and disabled: it shows text set by the program and takes neither
// typing nor focus.
QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(true);
  edit->setEnabled(false);
  return edit;
}

}  // namespace

TfraResend::TfraResend(QWidget* owner) : QWidget(owner) {
  setObjectName("fraResend");
  vcl::SetHelpContext(this, 2700);
  vcl::SetHelpKeyword(this, "html\\ujrakuldes.htm");
  setMinimumSize(400, 300);
  tbMain = new QToolBar(this);
  tbMain->setObjectName("tbMain");
  tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  pnlTelephely = new QWidget(this);
  pnlTelephely->setObjectName("pnlTelephely");
  lblTelephNev = new QLabel(vcl::ToQt("Telephely neve:"), pnlTelephely);
  eTelephNev = ReadOnlyEdit(pnlTelephely, "eTelephNev");
  lblTelephKod = new QLabel(vcl::ToQt("Telephely kódja:"), pnlTelephely);
  eTelephAzon = ReadOnlyEdit(pnlTelephely, "eTelephAzon");
  // Giving the panel to the layout installs it there, and Qt's parent ownership deletes it with
  // the panel.
  auto* panel = new QGridLayout(pnlTelephely);
  panel->addWidget(lblTelephNev, 0, 0);
  panel->addWidget(eTelephNev, 0, 1);
  panel->addWidget(lblTelephKod, 1, 0);
  panel->addWidget(eTelephAzon, 1, 1);
  // The button gets no caption or handler here; TdmResend::Bind links it to the resend action.
  bResend = new QPushButton(this);
  bResend->setObjectName("bResend");
  lblUzenetek = new QLabel(vcl::ToQt("Kiküldött üzenetek:"), this);
  lvUzenetek = new vcl::TListView(this);
  lvUzenetek->setObjectName("lvUzenetek");
  lvUzenetek->AddColumn("Üzenetszám", 80);
  lvUzenetek->AddColumn("Létrehozás dátuma", 110);
  lvUzenetek->AddColumn("Üzenet típusa", 140);
  lvNaploszam = new vcl::TListView(this);
  lvNaploszam->setObjectName("lvNaploszam");
  lvNaploszam->AddColumn("Naplószámok", 120, true);
  // Both lists keep the order they are filled in: newest message first, log numbers as sent.
  lvUzenetek->SetSorted(false);
  lvNaploszam->SetSorted(false);
  auto* lists = new QHBoxLayout;
  // The stretch factors share the width three to one in favour of the messages.
  lists->addWidget(lvUzenetek, 3);
  lists->addWidget(lvNaploszam, 1);
  auto* page = new QVBoxLayout(this);
  page->addWidget(tbMain);
  page->addWidget(pnlTelephely);
  page->addWidget(bResend, 0, Qt::AlignLeft);
  page->addWidget(lblUzenetek);
  // The lists are the only row with a stretch factor, so they take the spare height when the page
  // grows.
  page->addLayout(lists, 1);
  // The first page built is the global one; a further page doesn't displace it.
  if (fraResend == nullptr) fraResend = this;
}

TfraResend::~TfraResend() {
  if (fraResend == this) fraResend = nullptr;
}

// Both lists are emptied together, so no log numbers remain from a message that is no longer
// listed.
void TfraResend::ClearFields() {
  eTelephNev->clear();
  eTelephAzon->clear();
  lvUzenetek->ClearItems();
  lvNaploszam->ClearItems();
}
