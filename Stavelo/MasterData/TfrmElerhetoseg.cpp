// The contact dialog: the type list in table order, the text at most 80 characters, "Ment" only
// with both given.
#include "TfrmElerhetoseg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "DbHandler/DbHandler.h"
#include "QelDbApi/ResultCodes.h"
#include "TdmShared.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Text.h"

using namespace masterdata;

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
  connect(bOk, &QPushButton::clicked, this, &TfrmElerhetoseg::bOkClick);
  connect(bCancel, &QPushButton::clicked, this, &TfrmElerhetoseg::bCancelClick);
}

TfrmElerhetoseg::~TfrmElerhetoseg() {
  if (frmElerhetoseg == this) frmElerhetoseg = nullptr;
}

void TfrmElerhetoseg::BuildControls() {
  setWindowTitle(vcl::ToQt("Elérhetőség"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(352, 141);
  auto* main = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  Label1 = new QLabel(vcl::ToQt("Elérhetőség típusa:"), this);
  Label1->setObjectName("Label1");
  cbTipus = new vcl::TComboBox(this, "cbTipus");
  cbTipus->SetStyle(vcl::csDropDownList);
  Label2 = new QLabel(vcl::ToQt("Adat:"), this);
  Label2->setObjectName("Label2");
  eAdat = new QLineEdit(this);
  eAdat->setObjectName("eAdat");
  eAdat->setMaxLength(kMaxData);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(cbTipus, 0, 1);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(eAdat, 1, 1);
  main->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  bOk = new QPushButton(vcl::ToQt("Ment"), this);
  bOk->setObjectName("bOk");
  bOk->setDefault(true);
  bOk->setEnabled(false);
  bCancel = new QPushButton(vcl::ToQt("Mégse"), this);
  bCancel->setObjectName("bCancel");
  buttons->addWidget(bOk);
  buttons->addWidget(bCancel);
  main->addLayout(buttons);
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
  for (size_t i = 0; i < Types.size(); ++i) {
    cbTipus->AddItem(Text(Types[i].ELT_NEV));
    if (selected < 0 && Text(Types[i].ELT_ID) == typeId) selected = static_cast<int>(i);
  }
  cbTipus->SetItemIndex(selected);
  eAdat->setText(vcl::ToQt(Text(Contact.ELE_ADAT)));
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

void TfrmElerhetoseg::bOkClick() {
  SetText(Contact.ELE_ADAT, vcl::FromQt(eAdat->text()));
  const int item = cbTipus->ItemIndex();
  if (item < 0 || item >= static_cast<int>(Types.size())) std::memset(Contact.ELT_ID, 0, sizeof Contact.ELT_ID);
  else SetText(Contact.ELT_ID, Text(Types[static_cast<size_t>(item)].ELT_ID));
  accept();
}

void TfrmElerhetoseg::bCancelClick() { reject(); }
