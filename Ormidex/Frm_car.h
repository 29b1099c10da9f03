// The vehicle frame of the instrument library (frame type 2): the owner, identification and
// technical fields of the vehicle data module's current vehicle, the wrapping tool bar with the
// search menu, and the handlers that narrow the dependent lists and check the number edits.
#pragma once

#include <QPointer>
#include <QWidget>

#include "Dm_car.h"
#include "WinControls/VehicleControls.h"

class QGroupBox;
class QMenu;
class QToolButton;

class TfrmCar : public QWidget, public wincontrols::VehicleFields {
  Q_OBJECT
public:
  // Makes the vehicle data module (global dmCar) and destroys it first with itself.
  TfrmCar();
  ~TfrmCar() override;

  TdmCar* Module() const { return dm_; }

  void ClearControls();
  void cbHajtoanyagChange();
  void cbKVOChange();
  bool meLbbTomegQelOnValidate();
  bool meVolQelOnValidate();
  bool mePowerQelOnValidate();
  // The first registration: empty or a real day.
  bool eForgalombahelyezQelOnValidate();

  QWidget* ToolBar1;
  QToolButton* ToolButton12;
  QMenu* mnTool;
  QAction* Rendszmszerintikeress1;
  QAction* Alvzszmszerintikeress1;
  QGroupBox* gbUgyfel;
  vcl::TEdit* ebBefizTip;
  QGroupBox* gbBesorolas;
  vcl::TEdit* eModell;
  QGroupBox* gbVizsga;

private:
  void BuildControls();
  void SetEditable(bool on);
  void ShowInput();
  void ShowOwner(const std::string& payerName);
  void FillCombo(vcl::TComboBox* combo, int recordNumber, bool empty);
  void PushInput();

  QPointer<TdmCar> dm_;
  // Set while the module's values are put into the fields, so their change handlers stay quiet.
  bool showing_ = false;
};
