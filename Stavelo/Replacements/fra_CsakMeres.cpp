// The measurement-only page's controls in the groups of the page, and its handlers: the change
// handlers that recompute the save actions, the grid's mask, pairing, normalising and OBD keys,
// and the subjective list's evaluation clicks.
#include "fra_CsakMeres.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "PageControls.h"
#include "TechnicalGrid.h"
#include "TdmShared.h"
#include "Utanusitvanybase.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/ListView.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/StringGrid.h"
#include "Vcl/Text.h"
#include "dm_CsakMeres.h"

// Builds the page's widgets and passes the clerk's edits on to the module, which holds the data
// and the actions. The constructor attaches the frame to the module before it builds, because the
// toolbar and buttons take their actions from there, and the destructor detaches it again. The
// change handlers are wired once the controls exist, and they all end in the module's
// UpdateActions(true), so the save actions follow every edit. The measuring base class reaches the
// same module through the two overrides at the end.
TfraCsakMeres* fraCsakMeres = nullptr;

namespace {

// The editable fields' money green.
constexpr char kMoneyGreen[] = "QComboBox { background-color: #C0DCC0; }";

}  // namespace

// The module must exist before the frame and outlive it: it is used here, in every handler and in
// the destructor. Only the first frame takes the global pointer; a second one leaves it alone.
TfraCsakMeres::TfraCsakMeres(QWidget* owner, TdmCsakMeres* module) : MeasuringFrame(owner), dm_(module) {
  setObjectName("fraCsakMeres");
  if (fraCsakMeres == nullptr) fraCsakMeres = this;
  dm_->AttachFrame(this);
  BuildControls();
}

// Detaches only while the module still points at this frame, so destroying an older frame does not
// unhook the one that took its place.
TfraCsakMeres::~TfraCsakMeres() {
  if (dm_ != nullptr && dm_->Frame() == this) dm_->AttachFrame(nullptr);
  if (fraCsakMeres == this) fraCsakMeres = nullptr;
}

void TfraCsakMeres::BuildControls() {
  vcl::SetHelpContext(this, 1400);
  vcl::SetHelpKeyword(this, "html\\Csak_meres.htm");
  TdmCsakMeres* dm = dm_;
  auto* outer = new QVBoxLayout(this);

  using namespace page_controls;
  ToolBar1 = ToolBar(this);
  ToolButtons(ToolBar1, {dm->aMegsem, dm->aRendszamKereses, dm->aAlvazszamKereses, nullptr, dm->aMent, dm->aNyomtat},
              123);
  outer->addWidget(ToolBar1);
  QWidget* page = ScrollPage(this, outer, scroll_);
  auto* main = new QVBoxLayout(page);

  main->addWidget(SiteOwnerGroup(page, "GroupBox1", lFHNeve, lFHCime, lTULNeve, lTULCime));

  auto* middle = new QHBoxLayout();
  IdentityLayout identity;
  // The year field takes at most four characters and, with Qt::NoFocus, never gets the keyboard
  // focus.
  identity.odometerAfterChassis = true;
  identity.yearMaxLength = 4;
  identity.yearFocus = Qt::NoFocus;
  middle->addWidget(IdentityGroup(page, "GroupBox2", identity, *this), 1);

  auto* right = new QVBoxLayout();
  right->addWidget(DataGroup(page, "GroupBox3", *this, &laErv));
  right->addWidget(SubjectiveGroup(page, "GroupBox4", dm->Shared(), lvSzemrevetelezes), 1);
  lvSzemrevetelezes->setMinimumHeight(120);
  middle->addLayout(right, 1);
  main->addLayout(middle);

  auto* bottom = new QHBoxLayout();
  TechnologyControls tc;
  // Stretch 3 here against 1 for the worksheet group gives the technology group about three
  // quarters of the row.
  bottom->addWidget(TechnologyGroup(page, "GroupBox5", "BitBtn2", dm->aTanadKeres, dm->aNyomtat, tc), 3);
  // The group's controls come back in tc and are taken over here, before the lines below size the
  // grid and colour the boxes.
  BitBtn2 = TakeTechnology(tc);
  sgTechnikaiAdatok->SetDefaultRowHeight(16);
  sgTechnikaiAdatok->setMinimumHeight(200);
  for (vcl::TComboBox* combo : {cbFelulvizsgalatMinositese, cbPlakettSzin}) combo->setStyleSheet(kMoneyGreen);

  auto* GroupBox6 = new QGroupBox(vcl::ToQt("Munkalap és igazolólapszám"), page);
  GroupBox6->setObjectName("GroupBox6");
  auto* work = new QGridLayout(GroupBox6);
  // In a VCL mask 9 is an optional digit, so up to eight digits fit; the last part is the
  // character shown for an empty place.
  meMunkalapszam = MaskedEdit(GroupBox6, "meMunkalapszam", "99999999;1;_", 8);
  ebUgyintezo = ReadOnlyEdit(GroupBox6, "ebUgyintezo");
  BitBtn1 = new QPushButton(GroupBox6);
  BitBtn1->setObjectName("BitBtn1");
  vcl::LinkButton(BitBtn1, dm->aUgyintKeres);
  cbFormatum = ListCombo(GroupBox6, "cbFormatum", true);
  cbFormatum->setStyleSheet(kMoneyGreen);
  CaptionRow(work, GroupBox6, 0, "Munkalapszám:", meMunkalapszam);
  CaptionRow(work, GroupBox6, 1, "Ügyintéző:", ebUgyintezo);
  work->addWidget(BitBtn1, 1, 2);
  CaptionRow(work, GroupBox6, 2, "Formátum:", cbFormatum);
  // The empty fourth row takes the spare height, which keeps the three filled rows together at the
  // top.
  work->setRowStretch(3, 1);
  bottom->addWidget(GroupBox6, 1);
  main->addLayout(bottom, 1);

  // Wired after the controls are built, so setting them up above cannot reach the module as an
  // edit.
  meMunkalapszam->OnChange = [this] { meMunkalapszamChange(); };
  meKMOraallas->OnChange = [this] { meKMOraallasChange(); };
  ebUgyintezo->OnChange = [this] { ebUgyintezoChange(); };
  ebFelulvizsgalatVegzo->OnChange = [this] { ebFelulvizsgalatVegzoChange(); };
  cbFelulvizsgalatMinositese->OnChange = [this] { cbFelulvizsgalatMinositeseChange(); };
  cbPlakettSzin->OnChange = [this] { cbPlakettSzinChange(); };
  cbFormatum->OnChange = [this] { cbFormatumChange(); };
  // A key in the grid counts as a change only with the OBD box checked.
  BindMeasuring(false);
}

void TfraCsakMeres::meMunkalapszamChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::ebUgyintezoChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::meKMOraallasChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::cbFelulvizsgalatMinositeseChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::ebFelulvizsgalatVegzoChange() { dm_->UpdateActions(true); }
void TfraCsakMeres::cbPlakettSzinChange() { dm_->UpdateActions(true); }

// The sheet type is applied first, so the actions are recomputed for the new format and not for
// the one before.
void TfraCsakMeres::cbFormatumChange() {
  dm_->ApplySheetType();
  dm_->UpdateActions(true);
}

// Does nothing while the scroll bar is hidden. The module calls it after a successful save and
// after one that failed in or after its transaction.
void TfraCsakMeres::ScrollToTop() {
  if (scroll_ != nullptr && scroll_->verticalScrollBar()->isVisible()) scroll_->verticalScrollBar()->setValue(0);
}

// Read from the module at each call, so the base works on its present rows and the frame keeps no
// copy that could go stale.
TfraCsakMeres::Measuring TfraCsakMeres::Measured() const {
  return {*dm_->context, dm_->measurementTypes, dm_->builtRow5, dm_->builtRow6};
}

void TfraCsakMeres::ChangeMade() { dm_->UpdateActions(true); }
