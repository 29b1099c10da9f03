// The window parts the station's vehicle page and the instrument library's vehicle frame share:
// the fields both name alike, the search menu, the layout of the identification group, the
// technical group, and the moves of a module's vehicle input into the fields and back. Each
// deliverable makes its own fields (lengths, colours and order differ) and keeps its own module.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Vcl/ComboBox.h"
#include "Vcl/MaskEdit.h"
#include "Vcl/QelCustomMaskEdit.h"

class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace wincontrols {

struct VehicleFields {
  vcl::TEdit* eTulaj;
  vcl::TEdit* eIranyitoszam;
  vcl::TEdit* eHelyseg;
  vcl::TEdit* eKozter;
  vcl::TEdit* eHazszam;
  QPushButton* bTulajkeres;
  QelCustomMaskEdit* meRendszam;
  vcl::TEdit* eAlvazszam;
  vcl::TEdit* eMotorszam;
  vcl::TComboBox* cbJarmufajta;
  vcl::TEdit* eGyartmany;
  vcl::TEdit* eGyartmanykod;
  vcl::TEdit* eTipus;
  vcl::TEdit* eTipuskod;
  QPushButton* bKivitelKeres;
  QelCustomMaskEdit* eGyartEv;
  QelCustomMaskEdit* meLbbTomeg;
  vcl::TComboBox* cbHajtoanyag;
  QelCustomMaskEdit* eForgalombahelyez;
  vcl::TComboBox* cbKVO;
  QelCustomMaskEdit* meVol;
  QelCustomMaskEdit* mePower;
  vcl::TComboBox* cbHasznalat;
  vcl::TComboBox* cbKivitel;
  vcl::TEdit* eMotorkod;
  vcl::TComboBox* cbUzem;
};

// A masked field of the vehicle frames: its edit mask, at most `maxLength` characters (0: as many
// as the mask takes) and "A megadott adat nem megfelelő!" for what the mask refuses.
QelCustomMaskEdit* VehicleMaskEdit(QWidget* parent, const char* name, const char* mask, int maxLength);

// The search menu "mnTool" of `owner`: by plate ("Rendszmszerintikeress1") and by chassis number
// ("Alvzszmszerintikeress1"); `search` runs with the item's choice (false: the plate).
QMenu* BuildVehicleSearchMenu(QWidget* owner, QAction*& byPlate, QAction*& byChassis,
                              const std::function<void(bool byChassisNumber)>& search);

// A field's caption; one of two lines ("Első forgalomba\r\nhelyezés dátuma:") keeps their height.
QLabel* CaptionLabel(QWidget* parent, const char* caption);
// A caption and the field beside it.
struct CaptionedField {
  const char* caption;
  QWidget* field;
};
// The identification group's grid: the left fields with `belowLeft` (none when null) under them,
// the right fields in the two columns beside them.
void LayOutVehicleIdentification(QGroupBox* box, std::initializer_list<CaptionedField> left, QWidget* belowLeft,
                                 std::initializer_list<CaptionedField> right);

// The technical group "Műszaki környezetvédelmi és üzemeltetési adatok" named `name`, added to
// `main`: use, engine design and mixture, engine code, classification. `combo` makes a list with
// its drop-down count, `engineCode` the engine-code field, each as the page styles them.
QGroupBox* BuildVehicleTechnical(QWidget* owner, QVBoxLayout* main, const char* name, VehicleFields& fields,
                                 const std::function<vcl::TComboBox*(QWidget*, const char*, int)>& combo,
                                 const std::function<vcl::TEdit*(QWidget*)>& engineCode);

// The owner fields and every vehicle field emptied, the lists without a choice; `model` and the
// page's own fields besides (`more`).
void ClearVehicleFields(const VehicleFields& fields, vcl::TEdit* model, std::initializer_list<vcl::TEdit*> more);

// Every vehicle field, `model` and the page's own fields (`more`) hand their change to `changed`;
// the fuel and class lists hand theirs to their own handlers, the other lists to `changed`.
void WireVehicleChanges(const VehicleFields& f, vcl::TEdit* model, std::initializer_list<vcl::TEdit*> more,
                        const std::function<void()>& changed, const std::function<void()>& fuelChanged,
                        const std::function<void()>& classChanged);
// A list's change narrows its dependants between two pushes of the fields: the module narrows
// against the choice shown and is handed the narrowed choices back. Nothing while `quiet`.
void NarrowBetweenPushes(bool quiet, const std::function<void()>& push, const std::function<void()>& narrow);
// A list's items (emptied first when `empty`), without a choice.
void FillVehicleList(vcl::TComboBox* combo, const std::vector<std::string>& texts, bool empty);

// The texts and list positions of a module's vehicle input shown; the use and the engine list's
// positions come apart, since the modules name them differently.
template <class Input>
void ShowVehicleInput(const VehicleFields& f, vcl::TEdit* model, const Input& in, int engine, int use);
// The fields read into a module's vehicle input, but for the use and engine lists.
template <class Input>
void ReadVehicleInput(const VehicleFields& f, const vcl::TEdit* model, Input& in);

template <class Input>
void ShowVehicleInput(const VehicleFields& f, vcl::TEdit* model, const Input& in, int engine, int use) {
  f.cbHajtoanyag->SetItemIndex(in.fuel);
  f.cbKVO->SetItemIndex(in.cls);
  f.cbKivitel->SetItemIndex(engine);
  f.cbJarmufajta->SetItemIndex(in.kind);
  f.cbHasznalat->SetItemIndex(use);
  f.cbUzem->SetItemIndex(in.classification);
  f.meRendszam->SetText(in.plate);
  f.eGyartEv->SetText(in.year);
  f.eAlvazszam->SetText(in.chassis);
  f.eMotorszam->SetText(in.engineNumber);
  f.eGyartmany->SetText(in.make);
  f.eGyartmanykod->SetText(in.makeCode);
  f.eTipus->SetText(in.type);
  f.eTipuskod->SetText(in.typeCode);
  model->SetText(in.model);
  f.eForgalombahelyez->SetText(in.firstRegistration);
  f.eMotorkod->SetText(in.engineCode);
  f.meLbbTomeg->SetText(in.mass);
  f.meVol->SetText(in.volume);
  f.mePower->SetText(in.power);
}

template <class Input>
void ReadVehicleInput(const VehicleFields& f, const vcl::TEdit* model, Input& in) {
  in.plate = f.meRendszam->Text();
  in.year = f.eGyartEv->Text();
  in.chassis = f.eAlvazszam->Text();
  in.engineNumber = f.eMotorszam->Text();
  in.make = f.eGyartmany->Text();
  in.makeCode = f.eGyartmanykod->Text();
  in.type = f.eTipus->Text();
  in.typeCode = f.eTipuskod->Text();
  in.model = model->Text();
  in.firstRegistration = f.eForgalombahelyez->Text();
  in.engineCode = f.eMotorkod->Text();
  in.mass = f.meLbbTomeg->Text();
  in.volume = f.meVol->Text();
  in.power = f.mePower->Text();
  in.fuel = f.cbHajtoanyag->ItemIndex();
  in.kind = f.cbJarmufajta->ItemIndex();
  in.cls = f.cbKVO->ItemIndex();
  in.classification = f.cbUzem->ItemIndex();
}

}  // namespace wincontrols
