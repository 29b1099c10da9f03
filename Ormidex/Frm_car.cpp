// The vehicle frame: every control built in one place; the fields follow the module's editable
// state and hand each change to it; the fuel and class lists narrow their dependants; the frame's
// row in the library's table of frame types.
#include "Frm_car.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "Frm_carimpl.h"
#include "Frm_clientsearch.h"
#include "KvqFrames.h"
#include "RegistryFrameRow.h"
#include "Registry/VehicleRules.h"
#include "Vcl/Actions.h"
#include "Vcl/Application.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"
#include "Vcl/Text.h"
#include "WinControls/RegistryToolBar.h"

namespace {

// The data controls' colour (clMoneyGreen).
const QColor kCarMoneyGreen(0xC0, 0xDC, 0xC0);

// Only the Base role of a copied palette changes, so text, border and disabled colours stay as the
// style gives them.
void CarPaint(QWidget* w) {
  QPalette p = w->palette();
  p.setColor(QPalette::Base, kCarMoneyGreen);
  w->setPalette(p);
}

// A maxLength of 0 leaves the edit's own limit in place. An edit made with alwaysDisabled stays
// disabled because SetEditable does not list it; adding such a field there would open it for
// typing.
vcl::TEdit* CarEdit(QWidget* parent, const char* name, int maxLength, bool upper, bool alwaysDisabled) {
  auto* edit = new vcl::TEdit(parent, name);
  if (maxLength > 0) edit->SetMaxLength(maxLength);
  if (upper) edit->SetCharCase(vcl::ecUpperCase);
  if (alwaysDisabled) edit->setEnabled(false);
  CarPaint(edit);
  return edit;
}

// The mask and length go to the shared vehicle edit maker; the frame adds only its own colour.
QelCustomMaskEdit* CarMasked(QWidget* parent, const char* name, const char* mask, int maxLength) {
  auto* edit = wincontrols::VehicleMaskEdit(parent, name, mask, maxLength);
  CarPaint(edit);
  return edit;
}

// The fixed-list style allows no typed text, so a choice can be handed on as a list position. A
// dropDown of 0, as for cbKVO, keeps the combo's own row count.
vcl::TComboBox* CarCombo(QWidget* parent, const char* name, int dropDown) {
  auto* combo = new vcl::TComboBox(parent, name);
  combo->SetStyle(vcl::csDropDownList);
  if (dropDown > 0) combo->SetDropDownCount(dropDown);
  CarPaint(combo);
  return combo;
}

// The cast is unchecked, so the frame handed in must be a TfrmCar; the row filled below is the one
// for that type.
TdmCar* CarModuleOf(QWidget* frame) { return static_cast<TfrmCar*>(frame)->Module(); }

// Fills the library's row of frame type 2; a variant of the library that filled it first keeps its own.
const bool g_carRowFilled = kvq::FillRegistryFrameRow<TfrmCar>(KVQ_FRAME_CAR, &CarModuleOf, &TdmCar::FillComboBoxes);

}  // namespace

// The order matters: the module comes first because BuildControls links buttons to its actions,
// and the signals and pickers are connected before DataModuleCreate, so that whatever it emits
// while loading finds the controls ready.
TfrmCar::TfrmCar() : QWidget(nullptr) {
  setObjectName("frmCar");
  dm_ = new TdmCar();
  BuildControls();

  TdmCar* dm = dm_.data();
  connect(dm, &TdmCar::recordShown, this, &TfrmCar::ShowInput);
  connect(dm, &TdmCar::ownerShown, this, &TfrmCar::ShowOwner);
  connect(dm, &TdmCar::classesChanged, this, [this] { FillCombo(cbKVO, TdmCar::kClass, true); });
  connect(dm, &TdmCar::mixturesAndClassificationsChanged, this, [this] {
    FillCombo(cbKivitel, TdmCar::kMixture, true);
    FillCombo(cbUzem, TdmCar::kClassification, true);
  });
  // The kind, fuel and usage items are appended once a frame, not emptied first.
  connect(dm, &TdmCar::fixedListsFilled, this, [this] {
    FillCombo(cbJarmufajta, TdmCar::kKind, false);
    FillCombo(cbHajtoanyag, TdmCar::kFuel, false);
    FillCombo(cbHasznalat, TdmCar::kUsage, false);
  });
  connect(dm, &TdmCar::editableChanged, this, &TfrmCar::SetEditable);
  connect(dm, &TdmCar::controlsCleared, this, &TfrmCar::ClearControls);
  connect(dm, &TdmCar::focusOwnerButton, this, [this] { bTulajkeres->setFocus(); });
  connect(dm, &TdmCar::focusPlate, this, [this] { meRendszam->setFocus(); });
  connect(dm, &TdmCar::focusFirstRegistration, this, [this] { eForgalombahelyez->setFocus(); });
  connect(dm, &TdmCar::hideRequested, this, &QWidget::hide);
  // Qt stacks override cursors, so each busy signal with true needs exactly one with false; an
  // unmatched true would leave the wait cursor over the whole application.
  connect(dm, &TdmCar::busyChanged, this, [](bool busy) {
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
  // The menu opens one pixel under the button: with a height of 24 its top left corner lies at y =
  // 25 in the button's coordinates, mapped to the screen.
  connect(dm, &TdmCar::searchMenuRequested, this,
          [this] { mnTool->popup(ToolButton12->mapToGlobal(QPoint(0, ToolButton12->height() + 1))); });

  wincontrols::WireVehicleChanges(
      *this, eModell, {eTulaj}, [this] { PushInput(); }, [this] { cbHajtoanyagChange(); }, [this] { cbKVOChange(); });
  // The checks ignore the text and position handed in and read the edit itself, so each looks at
  // what the field holds at that moment.
  meLbbTomeg->QelOnValidate = [this](const std::string&, int&) { return meLbbTomegQelOnValidate(); };
  meVol->QelOnValidate = [this](const std::string&, int&) { return meVolQelOnValidate(); };
  mePower->QelOnValidate = [this](const std::string&, int&) { return mePowerQelOnValidate(); };
  eForgalombahelyez->QelOnValidate = [this](const std::string&, int&) { return eForgalombahelyezQelOnValidate(); };

  // The id is copied out while the dialog still exists, and only after acceptance; on cancel the
  // caller's clientId is left as it was.
  dm->SetOwnerPicker([this](std::string& clientId) {
    TfrmClientSearch dialog(this);
    if (dialog.exec() != QDialog::Accepted) return false;
    clientId = dialog.SelectedId;
    return true;
  });
  // The search needs both its frame and a pick function in the table row; if either is absent the
  // answer is false, the same as when the user cancels.
  dm->SetVehiclePicker([](const std::string& field, std::string& vehicleId) {
    const kvq::FrameRow& search = kvq::FrameRows()[kvq::kSlotVehicleSearch];
    if (frmGepjarmuKereses == nullptr || !search.pick) return false;
    return search.pick(frmGepjarmuKereses, field, false, vehicleId);
  });
  // The second function lets the module ask whether the catalogue exists without opening the
  // picker.
  dm->SetModelPicker([](std::string& modelId) { return TfrmCarImpl::Pick(modelId); },
                     [] { return TfrmCarImpl::CatalogueThere(); });
  // The module's creation: its views, tables, code lists and the catalogue.
  dm->DataModuleCreate();
}

// The module goes in the destructor's body, while the fields and child widgets still exist. The
// guarded pointer is null if the module was deleted earlier, and deleting null does nothing.
TfrmCar::~TfrmCar() { delete dm_.data(); }

// Needs dm_ to be set, since the tool bar and both search buttons are tied to the module's
// actions.
void TfrmCar::BuildControls() {
  setMinimumSize(672, 654);
  resize(862, 643);
  vcl::SetHelpContext(this, 2000);
  auto* main = new QVBoxLayout(this);
  TdmCar* dm = dm_.data();

  // Two rows: the navigation buttons, then the rest (the bar wraps after its first separator).
  const wincontrols::RegistryBar bar = wincontrols::BuildRegistryBar(this, 2);
  ToolBar1 = bar.bar;
  QHBoxLayout* second = bar.rows[1];
  wincontrols::AddDatasetButtons(bar, dm, 1, 0, 112);
  bar.rows[0]->addStretch();
  second->addSpacing(8);
  ToolButton12 = wincontrols::AddRegistryButton(bar, 1, dm->FindGepjarmu1, 112, "ToolButton12");
  // The menu's two entries differ only in the key field handed to SearchVehicle: chassis number or
  // plate.
  mnTool = wincontrols::BuildVehicleSearchMenu(
      this, Rendszmszerintikeress1, Alvzszmszerintikeress1,
      [this](bool byChassis) { dm_->SearchVehicle(byChassis ? "GJ_ALVAZSZAM" : "GJ_RENDSZAM"); });
  ToolButton12->setMenu(mnTool);
  // This mode gives the arrow its own click area: the arrow opens the menu, while the rest of the
  // button keeps its normal click.
  ToolButton12->setPopupMode(QToolButton::MenuButtonPopup);
  second->addStretch();
  main->addWidget(ToolBar1);

  gbUgyfel = new QGroupBox(vcl::ToQt("Tulajdonos / üzembentartó adatai"), this);
  gbUgyfel->setObjectName("gbUgyfel");
  // Two columns of owner fields, so that the frame with its three groups fits a screen of 800
  // rows beside the host's own lines.
  auto* owner = new QGridLayout(gbUgyfel);
  // The owner's fields are display only: ShowOwner fills them from the module's records, and the
  // user changes the owner through bTulajkeres.
  eTulaj = CarEdit(gbUgyfel, "eTulaj", 0, false, true);
  ebBefizTip = CarEdit(gbUgyfel, "ebBefizTip", 0, false, true);
  eIranyitoszam = CarEdit(gbUgyfel, "eIranyitoszam", 0, false, true);
  eHelyseg = CarEdit(gbUgyfel, "eHelyseg", 0, false, true);
  eKozter = CarEdit(gbUgyfel, "eKozter", 0, false, true);
  eHazszam = CarEdit(gbUgyfel, "eHazszam", 0, false, true);
  bTulajkeres = new QPushButton(gbUgyfel);
  bTulajkeres->setObjectName("bTulajkeres");
  vcl::LinkButton(bTulajkeres, dm->aUgyfelkeres);
  const struct {
    const char* caption;
    QWidget* field;
  } ownerFields[] = {
      {"Név:", eTulaj},       {"Befizető típusa", ebBefizTip}, {"Irányítószám:", eIranyitoszam},
      {"Helység:", eHelyseg}, {"Közterület:", eKozter},        {"Házszám/\r\nhelyrajzi szám:", eHazszam}};
  int at = 0;
  // Two label and field pairs share a grid row. The fourth entry, at = 3, gets row 3 / 2 = 1, its
  // label column 2 and its field column 3.
  for (const auto& f : ownerFields) {
    owner->addWidget(new QLabel(vcl::ToQt(f.caption), gbUgyfel), at / 2, (at % 2) * 2);
    owner->addWidget(f.field, at / 2, (at % 2) * 2 + 1);
    ++at;
  }
  // The six fields fill rows 0 to 2, so the button takes row 3 across all four columns. Another
  // pair of fields would need this row moved down.
  owner->addWidget(bTulajkeres, 3, 0, 1, 4);
  main->addWidget(gbUgyfel);

  gbBesorolas = new QGroupBox(vcl::ToQt("Gépkocsi azonosítás (Forgalmi engedély alapján)"), this);
  gbBesorolas->setObjectName("gbBesorolas");
  meRendszam = CarMasked(gbBesorolas, "meRendszam", "aaaaaaa;1;_", 7);
  meRendszam->SetCharCase(vcl::ecUpperCase);
  eAlvazszam = CarEdit(gbBesorolas, "eAlvazszam", 30, true, false);
  eMotorszam = CarEdit(gbBesorolas, "eMotorszam", 30, true, false);
  cbJarmufajta = CarCombo(gbBesorolas, "cbJarmufajta", 12);
  // Make, type and their two codes cannot be typed in; only the model text between them is open to
  // editing.
  eGyartmany = CarEdit(gbBesorolas, "eGyartmany", 15, false, true);
  eTipus = CarEdit(gbBesorolas, "eTipus", 30, false, true);
  eModell = CarEdit(gbBesorolas, "eModell", 30, false, false);
  eGyartEv = CarMasked(gbBesorolas, "eGyartEv", "0000;1;_", 4);
  meLbbTomeg = CarMasked(gbBesorolas, "meLbbTomeg", "99999;1;_", 5);
  cbHajtoanyag = CarCombo(gbBesorolas, "cbHajtoanyag", 10);
  eGyartmanykod = CarEdit(gbBesorolas, "eGyartmanykod", 40, false, true);
  eTipuskod = CarEdit(gbBesorolas, "eTipuskod", 40, false, true);
  bKivitelKeres = new QPushButton(gbBesorolas);
  bKivitelKeres->setObjectName("bKivitelKeres");
  vcl::LinkButton(bKivitelKeres, dm->aJarmukeres);
  // The length of 10 counts the mask's two dots as well as its eight digits.
  eForgalombahelyez = CarMasked(gbBesorolas, "eForgalombahelyez", "!0000.00.00;0;_", 10);
  meVol = CarMasked(gbBesorolas, "meVol", "99999;1;_", 5);
  mePower = CarMasked(gbBesorolas, "mePower", "9999;1;_", 4);
  cbKVO = CarCombo(gbBesorolas, "cbKVO", 0);
  wincontrols::LayOutVehicleIdentification(
      gbBesorolas,
      {{"Rendszám:", meRendszam},
       {"Alvázszám:", eAlvazszam},
       {"Motorszám:", eMotorszam},
       {"Járműfajta:", cbJarmufajta},
       {"Gyártmány:", eGyartmany},
       {"Típus:", eTipus},
       {"Modell:", eModell},
       {"Gyártmánykód:", eGyartmanykod},
       {"Típuskód:", eTipuskod}},
      nullptr,
      {{"Gyártási év:", eGyartEv},
       {"Megeng. ö. tömeg (kg):", meLbbTomeg},
       {"Hajtóanyag:", cbHajtoanyag},
       {"Első forgalomba\r\nhelyezés dátuma:", eForgalombahelyez},
       {"Hengerűrtartalom (cm3):", meVol},
       {"Motor teljesítmény (kW):", mePower},
       {"Környezetvédelmi\r\nosztály:", cbKVO},
       // Beside the make's fields, in a row of the right column that has room, not a row of its own.
       {"", bKivitelKeres}});
  main->addWidget(gbBesorolas);

  // The makers are passed in so that the technical group's lists and engine code edit get the same
  // colour and limits as the fields above.
  gbVizsga = wincontrols::BuildVehicleTechnical(
      this, main, "gbVizsga", *this, CarCombo, [](QWidget* box) { return CarEdit(box, "eMotorkod", 30, true, false); });
  main->addStretch();
}

// Lists the fields a user may change; a new editable field must be added here or it will not
// follow the module's state. The buttons are set with the rest first, and then their actions have
// the last word.
void TfrmCar::SetEditable(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           cbKivitel, cbHajtoanyag, cbJarmufajta, cbHasznalat, cbKVO, cbUzem, eMotorkod, meRendszam, eModell, eGyartEv,
           eAlvazszam, meLbbTomeg, eMotorszam, meVol, mePower, eForgalombahelyez, bTulajkeres, bKivitelKeres})
    w->setEnabled(on);
  // The buttons follow their actions' rules as well.
  dm_->aUgyfelkeres->Update();
  dm_->aJarmukeres->Update();
}

// Refilling a list is not a user's change, so the handlers are kept quiet and nothing is pushed
// here. The flag is a plain bool: calling this inside another quiet section would end that section
// early.
void TfrmCar::FillCombo(vcl::TComboBox* combo, int recordNumber, bool empty) {
  showing_ = true;
  wincontrols::FillVehicleList(combo, dm_->ItemTexts(recordNumber), empty);
  showing_ = false;
}

// The fields are emptied quietly and reported in one push, which must follow the reset of showing_
// because PushInput returns while it is set.
void TfrmCar::ClearControls() {
  showing_ = true;
  wincontrols::ClearVehicleFields(*this, eModell, {ebBefizTip});
  showing_ = false;
  PushInput();
}

// The payer's name arrives with the signal, while the rest is read from the module's client and
// address records, so both must be current when ownerShown is emitted.
void TfrmCar::ShowOwner(const std::string& payerName) {
  if (dm_ == nullptr) return;
  showing_ = true;
  eTulaj->SetText(dm_->ugyfel.UF_NEV);
  ebBefizTip->SetText(payerName);
  eIranyitoszam->SetText(dm_->cim.CIM_IRSZAM);
  eHelyseg->SetText(dm_->cim.CIM_TELEPULES);
  eKozter->SetText(dm_->cim.CIM_KOZTER);
  eHazszam->SetText(dm_->cim.CIM_HAZSZAM);
  showing_ = false;
  PushInput();
}

void TfrmCar::ShowInput() {
  if (dm_ == nullptr) return;
  const TdmCar::FrameInput& in = dm_->Input();
  // Without the flag, the first field set would push the others' old contents to the module before
  // their new values had been shown.
  showing_ = true;
  wincontrols::ShowVehicleInput(*this, eModell, in, in.mixture, in.usage);
  showing_ = false;
  PushInput();
}

// Hands over a full snapshot on each change, not just the changed field. Usage and mixture travel
// as list positions, so they are meaningful only against the lists as currently filled.
void TfrmCar::PushInput() {
  if (dm_ == nullptr || showing_) return;
  TdmCar::FrameInput in;
  in.owner = eTulaj->Text();
  wincontrols::ReadVehicleInput(*this, eModell, in);
  in.usage = cbHasznalat->ItemIndex();
  in.mixture = cbKivitel->ItemIndex();
  dm_->SetInput(in);
}

// If the module answers with classesChanged, FillCombo refills cbKVO under showing_, which keeps
// the class handler from reacting to the refill.
void TfrmCar::cbHajtoanyagChange() {
  wincontrols::NarrowBetweenPushes(
      dm_ == nullptr || showing_, [this] { PushInput(); },
      [this] { dm_->FilterClassesByFuel(cbHajtoanyag->ItemIndex()); });
}

// Mixtures and classifications depend on class and fuel together, so both positions are handed
// over.
void TfrmCar::cbKVOChange() {
  wincontrols::NarrowBetweenPushes(
      dm_ == nullptr || showing_, [this] { PushInput(); },
      [this] { dm_->FilterMixturesAndClassifications(cbKVO->ItemIndex(), cbHajtoanyag->ItemIndex()); });
}

// Mass, engine volume and power share one number check; a change to it affects all three edits.
bool TfrmCar::meLbbTomegQelOnValidate() { return registry::CheckNumberText(meLbbTomeg->Text()); }
bool TfrmCar::meVolQelOnValidate() { return registry::CheckNumberText(meVol->Text()); }
bool TfrmCar::mePowerQelOnValidate() { return registry::CheckNumberText(mePower->Text()); }
bool TfrmCar::eForgalombahelyezQelOnValidate() { return registry::CheckDateText(eForgalombahelyez->Text()); }
