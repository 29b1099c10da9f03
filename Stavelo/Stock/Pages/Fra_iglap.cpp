// The marking page's controls, its resets, the two input checks and the handlers that pass the
// chosen entries to the marking module by their index in the module's code lists.
#include "Fra_iglap.h"

#include <charconv>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "DbIds/FixedIds.h"
#include "Dm_iglap.h"
#include "TdmShared.h"
#include "TfrmIglapSearch.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/MessageBox.h"
#include "Vcl/Text.h"
#include "Vcl/UpDown.h"

TfraIglap* fraIglap = nullptr;

namespace {

template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// An action's caption, hint and visibility on a button.
void Bind(QToolButton* button, vcl::TAction* action) {
  button->setDefaultAction(action);
  action->AddClient(button);
}

}  // namespace

TfraIglap::TfraIglap(QWidget* owner, TdmIglap* module) : QWidget(owner), dm_(module) {
  setObjectName("fraIglap");
  if (fraIglap == nullptr) fraIglap = this;
  BuildControls();
  vcl::SetHelpKeyword(this, "html\\jeloles.htm");
  vcl::SetHelpContext(this, 2400);
  if (dm_ != nullptr) dm_->SetFrame(this);
}

TfraIglap::~TfraIglap() {
  if (fraIglap == this) fraIglap = nullptr;
}

void TfraIglap::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  tbMain = Named(new QWidget(this), "tbMain");
  auto* bar = new QHBoxLayout(tbMain);
  bar->setContentsMargins(0, 0, 0, 0);
  tbMegsem = Named(new QToolButton(tbMain), "tbMegsem");
  tbMegsem->setAutoRaise(true);
  tbMegsem->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Bind(tbMegsem, dm_->aCancel);
  bar->addWidget(tbMegsem);
  bar->addStretch();
  layout->addWidget(tbMain);

  gbIglap = Named(new QGroupBox(vcl::ToQt("Igazolólap jelölés"), this), "gbIglap");
  auto* sheet = new QFormLayout(gbIglap);
  auto* pickRow = new QHBoxLayout();
  eIglapSzam = Named(new QLineEdit(gbIglap), "eIglapSzam");
  eIglapSzam->setReadOnly(true);
  eIglapSzam->setEnabled(false);
  eIglapSzam->setFocusPolicy(Qt::NoFocus);
  btnIglapSearch = Named(new QPushButton("...", gbIglap), "btnIglapSearch");
  QFont bold = btnIglapSearch->font();
  bold.setBold(true);
  btnIglapSearch->setFont(bold);
  pickRow->addWidget(eIglapSzam);
  pickRow->addWidget(btnIglapSearch);
  sheet->addRow(vcl::ToQt("Igazolólap száma"), pickRow);
  eTipusa = Named(new QLineEdit(gbIglap), "eTipusa");
  eIglapAllapot = Named(new QLineEdit(gbIglap), "eIglapAllapot");
  for (QLineEdit* e : {eTipusa, eIglapAllapot}) {
    e->setReadOnly(true);
    e->setEnabled(false);
    e->setFocusPolicy(Qt::NoFocus);
  }
  sheet->addRow(vcl::ToQt("Igazolólap típusa"), eTipusa);
  sheet->addRow(vcl::ToQt("Jelenlegi állapota:"), eIglapAllapot);
  cbIglapUjAllapot = new vcl::TComboBox(gbIglap, "cbIglapUjAllapot");
  cbIglapUjAllapot->SetStyle(vcl::csDropDownList);
  sheet->addRow(vcl::ToQt("Új állapota"), cbIglapUjAllapot);
  lblUgyintezo = Named(new QLabel(vcl::ToQt("Ügyintéző"), gbIglap), "lblUgyintezo");
  auto* clerkRow = new QHBoxLayout();
  ebUgyintezo = Named(new QLineEdit(gbIglap), "ebUgyintezo");
  ebUgyintezo->setReadOnly(true);
  ebUgyintezo->setFocusPolicy(Qt::NoFocus);
  btnUgyintezo = Named(new QToolButton(gbIglap), "btnUgyintezo");
  Bind(btnUgyintezo, dm_->aUgyintezoSearch);
  clerkRow->addWidget(ebUgyintezo);
  clerkRow->addWidget(btnUgyintezo);
  sheet->addRow(lblUgyintezo, clerkRow);
  lblUgyintezo->setVisible(false);
  ebUgyintezo->setVisible(false);
  btnUgyintezo->setVisible(false);
  btnIglapOk = Named(new QPushButton("Rendben", gbIglap), "btnIglapOk");
  sheet->addRow(btnIglapOk);
  layout->addWidget(gbIglap);

  gbPlakett = Named(new QGroupBox(vcl::ToQt("Plakett jelölése"), this), "gbPlakett");
  auto* plaques = new QFormLayout(gbPlakett);
  cbPlaTipus = new vcl::TComboBox(gbPlakett, "cbPlaTipus");
  cbPlaAllapot = new vcl::TComboBox(gbPlakett, "cbPlaAllapot");
  cbPlaUjallapot = new vcl::TComboBox(gbPlakett, "cbPlaUjallapot");
  for (vcl::TComboBox* c : {cbPlaTipus, cbPlaAllapot, cbPlaUjallapot}) c->SetStyle(vcl::csDropDownList);
  plaques->addRow(vcl::ToQt("Plakett színe"), cbPlaTipus);
  plaques->addRow(vcl::ToQt("Plakett állapota"), cbPlaAllapot);
  auto* countRow = new QHBoxLayout();
  ePlaCount = Named(new QLineEdit("1", gbPlakett), "ePlaCount");
  ePlaCount->setReadOnly(true);
  UpDownCount = new vcl::TUpDown(gbPlakett, "UpDownCount");
  UpDownCount->SetMin(1);
  UpDownCount->SetMax(999);
  UpDownCount->SetWrap(false);
  UpDownCount->SetAssociate(ePlaCount);
  UpDownCount->SetPosition(1);
  countRow->addWidget(ePlaCount);
  countRow->addWidget(UpDownCount);
  plaques->addRow(vcl::ToQt("Plakettek száma"), countRow);
  plaques->addRow(vcl::ToQt("Plakett új állapota"), cbPlaUjallapot);
  btnPlaOk = Named(new QPushButton("Rendben", gbPlakett), "btnPlaOk");
  plaques->addRow(btnPlaOk);
  layout->addWidget(gbPlakett);
  layout->addStretch();

  connect(btnIglapSearch, &QPushButton::clicked, this, vcl::Guarded([this] { btnIglapSearchClick(); }));
  connect(btnIglapOk, &QPushButton::clicked, this, vcl::Guarded([this] { btnIglapOkClick(); }));
  connect(btnPlaOk, &QPushButton::clicked, this, vcl::Guarded([this] { btnPlaOkClick(); }));
  cbIglapUjAllapot->OnChange = [this] { cbIglapUjAllapotChange(); };
}

void TfraIglap::showEvent(QShowEvent* event) {
  // A sheet marking always records a new invoice: without billing the group cannot be marked.
  btnIglapOk->setVisible(dm_->Services().HasBilling());
  QWidget::showEvent(event);
}

void TfraIglap::Reset(bool first) {
  if (first) {
    for (const DictItem& state : dm_->NewStates) {
      cbIglapUjAllapot->AddItem(state.name);
      cbPlaUjallapot->AddItem(state.name);
    }
    for (const DictItem& state : dm_->PlaqueStates) cbPlaAllapot->AddItem(state.name);
    for (const DictItem& type : dm_->PlaqueTypes) cbPlaTipus->AddItem(type.name);
  }
  btnIglapOk->setVisible(dm_->Services().HasBilling());
  ResetSheet();
  ResetPlaques();
}

void TfraIglap::ResetSheet() {
  cbIglapUjAllapot->SetItemIndex(-1);
  for (QLineEdit* e : {eIglapSzam, eTipusa, eIglapAllapot, ebUgyintezo}) e->clear();
  lblUgyintezo->setVisible(false);
  ebUgyintezo->setVisible(false);
  btnUgyintezo->setVisible(false);
}

void TfraIglap::ResetPlaques() {
  for (vcl::TComboBox* c : {cbPlaUjallapot, cbPlaAllapot, cbPlaTipus}) c->SetItemIndex(-1);
  UpDownCount->SetPosition(1);
  ePlaCount->setText("1");
}

void TfraIglap::btnIglapSearchClick() {
  dm_->SheetCache.clear();
  StoreItem chosen;
  bool ok = false;
  if (pickSheet_) {
    ok = pickSheet_(chosen);
  } else {
    if (frmIglapSearch == nullptr) new TfrmIglapSearch(window(), dm_);
    ok = frmIglapSearch->exec() == QDialog::Accepted;
    if (ok) chosen = frmIglapSearch->Selected();
  }
  if (!ok) return;
  CurrentSheet = chosen;
  eIglapSzam->setText(vcl::ToQt(chosen.EGYEDIAZON));
  eIglapAllapot->setText(vcl::ToQt(dm_->StateName(chosen.RAK_ID)));
  eTipusa->setText(vcl::ToQt(dm_->TypeName(chosen.CIK_ID)));
}

void TfraIglap::cbIglapUjAllapotChange() {
  const int index = cbIglapUjAllapot->ItemIndex();
  if (index < 0 || index >= static_cast<int>(dm_->NewStates.size())) return;
  const bool spoiling = dm_->NewStates[static_cast<size_t>(index)].id == ids::noxkrakt::RAKTAR::kSpoiled;
  lblUgyintezo->setVisible(spoiling);
  ebUgyintezo->setVisible(spoiling);
  btnUgyintezo->setVisible(spoiling);
}

bool TfraIglap::Refuse(const char* text, QWidget* focus) {
  vcl::MessageBox(window(), text, "Hibás adat", vcl::MB_OK | vcl::MB_ICONERROR);
  focus->setFocus();
  return false;
}

bool TfraIglap::CheckSheetInput() {
  if (eIglapSzam->text().isEmpty()) return Refuse("Igazolólap nincs megadva!", btnIglapSearch);
  const int index = cbIglapUjAllapot->ItemIndex();
  if (index < 0) return Refuse("Igazolólap új állapota nincs megadva!", cbIglapUjAllapot);
  if (index < static_cast<int>(dm_->NewStates.size()) &&
      dm_->NewStates[static_cast<size_t>(index)].id == ids::noxkrakt::RAKTAR::kSpoiled && ebUgyintezo->text().isEmpty())
    return Refuse("Igazolólap rontásához meg kell adnia egy ügyintézőt!", btnUgyintezo);
  return true;
}

bool TfraIglap::CheckPlaqueInput() {
  if (cbPlaTipus->ItemIndex() < 0) return Refuse("Plakett típusa nincs megadva!", cbPlaTipus);
  if (cbPlaAllapot->ItemIndex() < 0) return Refuse("Plakett állapota nincs megadva!", cbPlaAllapot);
  if (cbPlaUjallapot->ItemIndex() < 0) return Refuse("Plakett új állapota nincs megadva!", cbPlaUjallapot);
  return true;
}

void TfraIglap::btnIglapOkClick() {
  if (!CheckSheetInput()) return;
  const size_t index = static_cast<size_t>(cbIglapUjAllapot->ItemIndex());
  if (index >= dm_->NewStates.size()) return;
  if (dm_->MarkSheet(dm_->NewStates[index], CurrentSheet) == 0) ResetSheet();
}

void TfraIglap::btnPlaOkClick() {
  if (!CheckPlaqueInput()) return;
  const size_t current = static_cast<size_t>(cbPlaAllapot->ItemIndex());
  const size_t target = static_cast<size_t>(cbPlaUjallapot->ItemIndex());
  const size_t type = static_cast<size_t>(cbPlaTipus->ItemIndex());
  if (current >= dm_->PlaqueStates.size() || target >= dm_->NewStates.size() || type >= dm_->PlaqueTypes.size()) return;
  int count = 0;
  const std::string text = vcl::FromQt(ePlaCount->text());
  std::from_chars(text.data(), text.data() + text.size(), count);
  if (dm_->MarkPlaques(dm_->PlaqueStates[current].id, dm_->NewStates[target].id, dm_->PlaqueTypes[type].id, count) == 0)
    ResetPlaques();
}
