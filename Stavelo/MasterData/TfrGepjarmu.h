// The vehicle page: the owner, identification and technical fields of the vehicle data module's
// current vehicle, the toolbar of its actions with the search menu, and the handlers that rebuild
// the dependent lists and check the number edits.
#pragma once

#include <QPointer>
#include <QWidget>

#include "TdmGepjarmu.h"
#include "WinControls/VehicleControls.h"

class QGroupBox;
class QMenu;
class QToolButton;
class TdmShared;

class TfrGepjarmu : public QWidget, public wincontrols::VehicleFields {
  Q_OBJECT
public:
  // Makes the vehicle data module (global dmGepjarmu) and destroys it with itself.
  TfrGepjarmu(QWidget* owner, TdmShared* shared);
  ~TfrGepjarmu() override;

  TdmGepjarmu* Module() const { return dm_; }

  void ClearForm();
  void cbHajtoanyagChange();
  void cbKVOChange();
  // The number edits' own check: empty, or a number other than 0.
  static bool IsEmptyOrNonZero(const QelCustomMaskEdit* edit);

  QWidget* ToolBar1;
  QToolButton* bFind;
  QMenu* mnTool;
  QGroupBox* gbTulaj;
  QGroupBox* gbAzonositas;
  vcl::TEdit* eModel;
  QGroupBox* gbMuszaki;

private:
  void BuildControls();
  void SetEditable(bool on);
  void ShowInput();
  void ShowOwner();
  void FillCombo(vcl::TComboBox* combo, int recordNumber, bool empty);
  // Hands the fields to the module.
  void PushInput();

  TdmShared* shared_;
  QPointer<TdmGepjarmu> dm_;
  // Set while the module's values are put into the fields, so their change handlers stay quiet.
  bool showing_ = false;
};

// The program-wide instance.
extern TfrGepjarmu* frGepjarmu;
