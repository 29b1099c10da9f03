// The vehicle page: every control built in one place; the fields follow the module's editable
// state and report each change to it; the fuel and class lists rebuild their dependants.
#include "TfrGepjarmu.h"

#include "Registry/VehicleRules.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <charconv>

#include "Vcl/QelCustomMaskEdit.h"
#include "PlainText.h"
#include "TfrmGepjarmuKereses.h"
#include "TfrmUgyfelkeres.h"
#include "Vcl/Actions.h"
#include "Vcl/ComboBox.h"
#include "Vcl/Help.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/SoftCheck.h"
#include "Vcl/Text.h"
#include "WinControls/RegistryToolBar.h"

using masterdata::Text;

// Builds the vehicle page and carries its input both ways between the controls and the module. A
// change by the user ends in PushInput, which packs the controls into a FrameInput for SetInput;
// inputShown takes the opposite path through ShowInput. showing_ closes the first path while code
// fills the controls, so that filling is not taken for typing. A fuel pick asks the module to
// narrow the class list, a class pick the engine and classification lists, and the combos are
// refilled when the module signals that those lists changed. Searches are dialogs opened through
// callbacks the constructor gives the module.
TfrGepjarmu* frGepjarmu = nullptr;

namespace {

vcl::TEdit* Edit(QWidget* parent, const char* name, int maxLength, bool upper, bool enabled = true) {
  auto* edit = new vcl::TEdit(parent, name);
  edit->SetMaxLength(maxLength);
  // Without `upper` the edit keeps its default case, as the owner fields do; chassis, motor number
  // and engine code are forced to capitals.
  if (upper) edit->SetCharCase(vcl::ecUpperCase);
  edit->setEnabled(enabled);
  return edit;
}

vcl::TComboBox* Combo(QWidget* parent, const char* name, int dropDown) {
  auto* combo = new vcl::TComboBox(parent, name);
  combo->SetStyle(vcl::csDropDownList);
  // 0 leaves the combo's own number of visible rows unchanged, as for cbKVO.
  if (dropDown > 0) combo->SetDropDownCount(dropDown);
  return combo;
}

}  // namespace

TfrGepjarmu::TfrGepjarmu(QWidget* owner, TdmShared* shared) : QWidget(owner), shared_(shared) {
  setObjectName("frGepjarmu");
  if (frGepjarmu == nullptr) frGepjarmu = this;
  // Must come before BuildControls, which links buttons to the module's actions without testing
  // for null.
  dm_ = new TdmGepjarmu(shared, this);
  BuildControls();

  TdmGepjarmu* dm = dm_.data();
  connect(dm, &TdmGepjarmu::inputShown, this, &TfrGepjarmu::ShowInput);
  connect(dm, &TdmGepjarmu::ownerShown, this, &TfrGepjarmu::ShowOwner);
  connect(dm, &TdmGepjarmu::classListChanged, this, [this] { FillCombo(cbKVO, masterdata::Osztaly::kRecNo, true); });
  // One signal refills two combos, since the engine and classification lists are rebuilt together
  // by one module call in cbKVOChange.
  connect(dm, &TdmGepjarmu::engineListsChanged, this, [this] {
    FillCombo(cbKivitel, masterdata::Motorkiv_keverek::kRecNo, true);
    FillCombo(cbUzem, masterdata::Besorolas::kRecNo, true);
  });
  // The kind, fuel and use lists are filled once a run, without being emptied first.
  connect(dm, &TdmGepjarmu::codeListsLoaded, this, [this] {
    FillCombo(cbJarmufajta, masterdata::Gepj_fajtak::kRecNo, false);
    FillCombo(cbHajtoanyag, masterdata::Hajtoanyag::kRecNo, false);
    FillCombo(cbHasznalat, masterdata::Szolg_hasz::kRecNo, false);
  });
  connect(dm, &TdmGepjarmu::editableChanged, this, &TfrGepjarmu::SetEditable);
  connect(dm, &TdmGepjarmu::focusOwnerButton, this, [this] { bTulajkeres->setFocus(); });
  connect(dm, &TdmGepjarmu::focusPlate, this, [this] { meRendszam->setFocus(); });
  connect(dm, &TdmGepjarmu::focusFirstRegistration, this, [this] { eForgalombahelyez->setFocus(); });
  // Opens the menu one pixel under the button: for a button 24 pixels high, the point (0, 25) in
  // its coordinates, mapped to the screen. popup() returns at once instead of waiting for a
  // choice.
  connect(dm, &TdmGepjarmu::searchMenuRequested, this,
          [this] { mnTool->popup(bFind->mapToGlobal(QPoint(0, bFind->height() + 1))); });

  // The three callbacks serve a plain change, a fuel change and a class change. The last two have
  // methods of their own because other lists depend on those picks.
  wincontrols::WireVehicleChanges(
      *this, eModel, {}, [this] { PushInput(); }, [this] { cbHajtoanyagChange(); }, [this] { cbKVOChange(); });
  for (QelCustomMaskEdit* edit : {meLbbTomeg, meVol, mePower})
    edit->QelOnValidate = [edit](const std::string&, int&) { return IsEmptyOrNonZero(edit); };
  // An impossible or half-typed first registration is refused where it is typed, as the
  // library's vehicle frame refuses it.
  eForgalombahelyez->QelOnValidate = [this](const std::string&, int&) {
    // Reads the edit's text itself and leaves both callback arguments unused.
    return registry::CheckDateText(eForgalombahelyez->Text());
  };

  // The searches are dialogs of this frame; the module only asks for their answers.
  dm->SetSearchOpener([this](int key, std::string& selectedId) {
    TfrmGepjarmuKereses dialog(this, shared_);
    // A failed Prepare or a cancelled dialog returns false and leaves selectedId as it was; exec()
    // is not reached when Prepare fails.
    if (!dialog.Prepare(key) || dialog.exec() != QDialog::Accepted) return false;
    selectedId = dialog.GetSelectedId();
    return true;
  });
  dm->SetOwnerOpener([this](std::string& clientId) {
    TfrmUgyfelkeres dialog(this, shared_);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Copied out while the dialog still exists, since it is a local object that ends with this
    // call.
    clientId = dialog.SelectedId;
    return true;
  });
}

TfrGepjarmu::~TfrGepjarmu() {
  if (frGepjarmu == this) frGepjarmu = nullptr;
  // Deleted here, while the frame's members and controls still exist, because the module holds
  // callbacks that capture `this`. If it is already gone the QPointer is null and the delete does
  // nothing.
  delete dm_.data();
}

void TfrGepjarmu::BuildControls() {
  vcl::SetHelpContext(this, 1900);
  vcl::SetHelpKeyword(this, "html\\gepjarmuadatok.htm");
  auto* main = new QVBoxLayout(this);
  TdmGepjarmu* dm = dm_.data();

  const wincontrols::RegistryBar bar = wincontrols::BuildRegistryBar(this, 1);
  ToolBar1 = bar.bar;
  QHBoxLayout* row = bar.rows[0];
  wincontrols::AddDatasetButtons(bar, dm, 0, 8, 78);
  row->addSpacing(8);
  bFind = wincontrols::AddRegistryButton(bar, 0, dm->FindGepjarmu1, 78);
  QAction* byPlate = nullptr;
  QAction* byChassis = nullptr;
  // The menu reports the choice as a flag: true searches by chassis, false by plate. The two
  // action pointers are needed for the call but not used afterwards.
  mnTool = wincontrols::BuildVehicleSearchMenu(this, byPlate, byChassis, [this](bool chassis) {
    dm_->SearchVehicle(chassis ? TdmGepjarmu::kVehicleByChassis : TdmGepjarmu::kVehicleByPlate);
  });
  row->addStretch();
  main->addWidget(ToolBar1);

  gbTulaj = new QGroupBox(vcl::ToQt("Tulajdonos / üzembentartó adatai"), this);
  gbTulaj->setObjectName("gbTulaj");
  auto* owner = new QFormLayout(gbTulaj);
  owner->setVerticalSpacing(2);
  // The five owner fields are created disabled and are absent from SetEditable's list, so they
  // change only through code such as ShowOwner; the user picks another owner with bTulajkeres.
  eTulaj = Edit(gbTulaj, "eTulaj", 80, false, false);
  eIranyitoszam = Edit(gbTulaj, "eIranyitoszam", 30, false, false);
  eHelyseg = Edit(gbTulaj, "eHelyseg", 30, false, false);
  eKozter = Edit(gbTulaj, "eKozter", 80, false, false);
  eHazszam = Edit(gbTulaj, "eHazszam", 30, false, false);
  bTulajkeres = new QPushButton(gbTulaj);
  bTulajkeres->setObjectName("bTulajkeres");
  vcl::LinkButton(bTulajkeres, dm->aUgyfelkeres);
  owner->addRow(new QLabel(vcl::ToQt("Név:"), gbTulaj), eTulaj);
  owner->addRow(new QLabel(vcl::ToQt("Irányítószám:"), gbTulaj), eIranyitoszam);
  owner->addRow(new QLabel(vcl::ToQt("Helység:"), gbTulaj), eHelyseg);
  owner->addRow(new QLabel(vcl::ToQt("Közterület:"), gbTulaj), eKozter);
  owner->addRow(wincontrols::CaptionLabel(gbTulaj, "Házszám/\r\nhelyrajzi szám:"), eHazszam);
  owner->addRow(bTulajkeres);
  main->addWidget(gbTulaj);

  gbAzonositas = new QGroupBox(vcl::ToQt("Gépkocsi azonosítás (Forgalmi engedély alapján)"), this);
  gbAzonositas->setObjectName("gbAzonositas");
  // In VCL mask notation the parts are the pattern, whether literals are kept in the text, and the
  // blank character. Here that is up to seven optional letters or digits.
  meRendszam = wincontrols::VehicleMaskEdit(gbAzonositas, "meRendszam", "aaaaaaa;1;_", 0);
  meRendszam->SetMaxLength(7);
  meRendszam->SetCharCase(vcl::ecUpperCase);
  eAlvazszam = Edit(gbAzonositas, "eAlvazszam", 30, true);
  eMotorszam = Edit(gbAzonositas, "eMotorszam", 30, true);
  cbJarmufajta = Combo(gbAzonositas, "cbJarmufajta", 12);
  // The make and type fields down to eTipuskod stay disabled in edit mode too. eModel also starts
  // disabled, but SetEditable opens it.
  eGyartmany = Edit(gbAzonositas, "eGyartmany", 15, false, false);
  eGyartmanykod = Edit(gbAzonositas, "eGyartmanykod", 40, false, false);
  eTipus = Edit(gbAzonositas, "eTipus", 30, false, false);
  eTipuskod = Edit(gbAzonositas, "eTipuskod", 40, false, false);
  eModel = Edit(gbAzonositas, "eModel", 30, false, false);
  bKivitelKeres = new QPushButton(gbAzonositas);
  bKivitelKeres->setObjectName("bKivitelKeres");
  vcl::LinkButton(bKivitelKeres, dm->aJarmukeres);
  eGyartEv = wincontrols::VehicleMaskEdit(gbAzonositas, "eGyartEv", "0000;1;_", 0);
  meLbbTomeg = wincontrols::VehicleMaskEdit(gbAzonositas, "meLbbTomeg", "99999;1;_", 0);
  cbHajtoanyag = Combo(gbAzonositas, "cbHajtoanyag", 10);
  // The middle 0 of the mask leaves the literals out of the text, so in VCL notation 2004.05.17 is
  // read as 20040517; the validation in the constructor works on that text.
  eForgalombahelyez = wincontrols::VehicleMaskEdit(gbAzonositas, "eForgalombahelyez", "!0000.00.00;0;_", 0);
  cbKVO = Combo(gbAzonositas, "cbKVO", 0);
  meVol = wincontrols::VehicleMaskEdit(gbAzonositas, "meVol", "99999;1;_", 0);
  mePower = wincontrols::VehicleMaskEdit(gbAzonositas, "mePower", "9999;1;_", 0);
  wincontrols::LayOutVehicleIdentification(gbAzonositas,
                                           {{"Rendszám:", meRendszam},
                                            {"Alvázszám:", eAlvazszam},
                                            {"Motorszám:", eMotorszam},
                                            {"Járműfajta:", cbJarmufajta},
                                            {"Gyártmány:", eGyartmany},
                                            {"Gyártmánykód:", eGyartmanykod},
                                            {"Tipus:", eTipus},
                                            {"Tipuskód:", eTipuskod},
                                            {"Modell:", eModel}},
                                           bKivitelKeres,
                                           {{"Gyártási év:", eGyartEv},
                                            {"Megeng. ö. tömeg (kg):", meLbbTomeg},
                                            {"Hajtóanyag:", cbHajtoanyag},
                                            {"Első forgalomba\r\nhelyezés dátuma:", eForgalombahelyez},
                                            {"Környezetvédelmi\r\nosztály:", cbKVO},
                                            {"Hengerűrtartalom (cm3):", meVol},
                                            {"Motor teljesítmény (kW):", mePower}});
  main->addWidget(gbAzonositas);

  // The helper receives the page and two factories, so that the controls it needs are made by the
  // same Combo and Edit as the rest of the page.
  gbMuszaki = wincontrols::BuildVehicleTechnical(
      this, main, "gbMuszaki", *this,
      [](QWidget* box, const char* name, int dropDown) { return Combo(box, name, dropDown); },
      [](QWidget* box) {
        vcl::TEdit* edit = Edit(box, "eMotorkod", 30, true);
        // The Tab key passes over this field, while a mouse click can still enter it.
        edit->setFocusPolicy(Qt::ClickFocus);
        return edit;
      });
  main->addStretch();
}

bool TfrGepjarmu::IsEmptyOrNonZero(const QelCustomMaskEdit* edit) { return registry::CheckNumberText(edit->Text()); }

void TfrGepjarmu::SetEditable(bool on) {
  // The controls are listed by name because some edits of the page must stay disabled in both
  // modes. A new input field has to be added here to follow the edit mode.
  for (QWidget* w : std::initializer_list<QWidget*>{
           cbKivitel, cbHajtoanyag, cbJarmufajta, cbHasznalat, cbKVO, cbUzem, eMotorkod, meRendszam, eModel, eGyartEv,
           eAlvazszam, eMotorszam, eForgalombahelyez, meLbbTomeg, bTulajkeres, bKivitelKeres, meVol, mePower})
    w->setEnabled(on);
  // The buttons follow their actions as well.
  if (on) {
    // Runs after the loop, so that the actions have the last word over the setEnabled(true) just
    // given to their buttons. When editing ends, the disabled state from the loop stands.
    dm_->aUgyfelkeres->Update();
    dm_->aJarmukeres->Update();
  }
}

void TfrGepjarmu::FillCombo(vcl::TComboBox* combo, int recordNumber, bool empty) {
  // Filling a combo can raise its change event, which must not reach the module as a user's pick.
  // The flag is a plain bool and does not count nested calls, so one filling should not be started
  // inside another.
  showing_ = true;
  wincontrols::FillVehicleList(combo, dm_->ItemTexts(recordNumber), empty);
  showing_ = false;
}

void TfrGepjarmu::ClearForm() {
  showing_ = true;
  wincontrols::ClearVehicleFields(*this, eModel, {});
  showing_ = false;
  // Has to follow the reset of showing_, or PushInput would return at once. The module thus gets
  // one fully cleared input instead of a series of half-cleared ones.
  PushInput();
}

void TfrGepjarmu::ShowOwner() {
  // A QPointer becomes null when its module is destroyed, so a late call ends here.
  if (dm_ == nullptr) return;
  eTulaj->SetText(Text(dm_->Owner().UF_NEV));
  eIranyitoszam->SetText(Text(dm_->Address().CIM_IRSZAM));
  eHelyseg->SetText(Text(dm_->Address().CIM_TELEPULES));
  eKozter->SetText(Text(dm_->Address().CIM_KOZTER));
  eHazszam->SetText(Text(dm_->Address().CIM_HAZSZAM));
}

void TfrGepjarmu::ShowInput() {
  if (dm_ == nullptr) return;
  const TdmGepjarmu::FrameInput& in = dm_->Input();
  // Without the flag, setting the first control could push a mix of new and old values back to the
  // module before the rest are shown.
  showing_ = true;
  wincontrols::ShowVehicleInput(*this, eModel, in, in.engine, in.use);
  showing_ = false;
}

void TfrGepjarmu::PushInput() {
  if (dm_ == nullptr || showing_) return;
  TdmGepjarmu::FrameInput in;
  wincontrols::ReadVehicleInput(*this, eModel, in);
  // The helper reads the shared fields; use and engine are added here as combo positions, the
  // counterpart of the two extra arguments in ShowInput.
  in.use = cbHasznalat->ItemIndex();
  in.engine = cbKivitel->ItemIndex();
  dm_->SetInput(in);
}

void TfrGepjarmu::cbHajtoanyagChange() {
  wincontrols::NarrowBetweenPushes(
      dm_ == nullptr || showing_, [this] { PushInput(); }, [this] { dm_->FillClassList(cbHajtoanyag->ItemIndex()); });
}

void TfrGepjarmu::cbKVOChange() {
  wincontrols::NarrowBetweenPushes(
      dm_ == nullptr || showing_, [this] { PushInput(); },
      [this] { dm_->FillEngineAndClassificationLists(cbKVO->ItemIndex(), cbHajtoanyag->ItemIndex()); });
}
