// The vehicle page: the owner, identification and technical fields of the vehicle data module's
// current vehicle, the toolbar of its actions with the search menu, and the handlers that rebuild
// the dependent lists and check the number edits.
#pragma once

#include <QPointer>
#include <QWidget>

#include "TdmGepjarmu.h"

class QelCustomMaskEdit;
class QGroupBox;
class QMenu;
class QPushButton;
class QToolButton;
class TdmShared;

namespace vcl {
class TComboBox;
class TEdit;
}  // namespace vcl

class TfrGepjarmu : public QWidget {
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
  vcl::TEdit* eTulaj;
  vcl::TEdit* eIranyitoszam;
  vcl::TEdit* eHelyseg;
  vcl::TEdit* eKozter;
  vcl::TEdit* eHazszam;
  QPushButton* bTulajkeres;
  QGroupBox* gbAzonositas;
  QelCustomMaskEdit* meRendszam;
  vcl::TEdit* eAlvazszam;
  vcl::TEdit* eMotorszam;
  vcl::TComboBox* cbJarmufajta;
  vcl::TEdit* eGyartmany;
  vcl::TEdit* eGyartmanykod;
  vcl::TEdit* eTipus;
  vcl::TEdit* eTipuskod;
  vcl::TEdit* eModel;
  QPushButton* bKivitelKeres;
  QelCustomMaskEdit* eGyartEv;
  QelCustomMaskEdit* meLbbTomeg;
  vcl::TComboBox* cbHajtoanyag;
  QelCustomMaskEdit* eForgalombahelyez;
  vcl::TComboBox* cbKVO;
  QelCustomMaskEdit* meVol;
  QelCustomMaskEdit* mePower;
  QGroupBox* gbMuszaki;
  vcl::TComboBox* cbHasznalat;
  vcl::TComboBox* cbKivitel;
  vcl::TEdit* eMotorkod;
  vcl::TComboBox* cbUzem;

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
