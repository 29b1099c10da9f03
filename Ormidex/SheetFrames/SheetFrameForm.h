// The form of the sheet frames: the tool bar with its search menu, the data, vehicle and use
// groups and the technology grid, each control under its name, as the frame's profile lays them
// out. Each handler copies the controls into the core's form, calls the core and shows the result.
#pragma once

#include <string>

#include <QWidget>

#include "SheetFrameCore.h"

class QGroupBox;
class QLabel;
class QMenu;
class QAction;
class QToolButton;
class QelCustomMaskEdit;

namespace vcl {
class TAction;
class TActionList;
class TComboBox;
class TDateEdit;
class TStringGrid;
}  // namespace vcl

namespace sheetframe {

class SheetFrameForm : public QWidget {
  Q_OBJECT
public:
  SheetFrameForm(const SheetFrameProfile& profile, QWidget* owner);
  ~SheetFrameForm() override;

  SheetFrameCore& Core() { return core_; }

  // The host's calls.
  void Init(bool open);
  bool HideFrame();
  void SetLogLevel(int level);

  // Published handlers.
  void aPopupExecute();
  void aRegNumExecute();
  void aVinExecute();
  void cbTypeChange();
  void cbAgendaChange();
  void ControlChange();
  bool meSheetNumQelOnValidate();
  bool meOldNumQelOnValidate();
  bool meKmQelOnValidate();
  void sgTechSelectCellEx(int col, int row, bool& select);
  void sgTechGetEditMask(int col, int row, std::string& mask);
  void sgTechExit();
  void sgTechKeyPress(char& key);
  void sgTechDblClick();
  void sgTechSetEditText(int col, int row, const std::string& text);
  void aSavePrintExecute();

  QWidget* ToolBar1;
  QToolButton* tbSearch;
  QWidget* ToolButton1;
  QToolButton* tbSavePrint;
  vcl::TActionList* alActions;
  vcl::TAction* aRegNum;
  vcl::TAction* aVin;
  vcl::TAction* aPopup;
  vcl::TAction* aSavePrint;
  QMenu* pmSearch;
  QAction* pmiRegNum;
  QAction* pmiVin;

  QGroupBox* gbData;
  QLabel* lType;
  vcl::TComboBox* cbType;
  QLabel* lSheetNum;
  QelCustomMaskEdit* meSheetNum;
  QLabel* lOldNum = nullptr;
  QelCustomMaskEdit* meOldNum = nullptr;
  QLabel* lAgenda = nullptr;
  vcl::TComboBox* cbAgenda = nullptr;
  QLabel* lVerifNum = nullptr;
  vcl::TComboBox* cbVerifNum = nullptr;
  QLabel* lAdmin;
  vcl::TComboBox* cbAdmin;
  QLabel* lCause = nullptr;
  vcl::TComboBox* cbCause = nullptr;
  QLabel* lPlColor;
  vcl::TComboBox* cbPlColor;
  QLabel* lValid = nullptr;
  vcl::TDateEdit* dtpValid = nullptr;
  // The computed validity of the first-registration frames, on the line of lDate.
  QLabel* Label5 = nullptr;
  QLabel* lValidDate = nullptr;

  QGroupBox* gbCar;
  QGroupBox* gbUse;
  QLabel *Label1, *Label2, *Label3, *Label4, *lFuelL, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11, *Label12,
      *Label13, *Label14, *Label15, *Label16, *Label17, *Label18;
  QLabel *lRegNum, *lProd, *lCarType, *lCarKiv, *lFuel, *lProdCode, *lCarTypeCode, *lCarKivCode, *lVin, *lEngine,
      *lEngineMode, *lProdDate, *lUseDate, *lVehicle, *lUseMode, *lEco, *lDate;
  QelCustomMaskEdit* meKm;

  QGroupBox* gbTech;
  vcl::TStringGrid* sgTech;

private:
  void BuildControls();
  vcl::TComboBox* ListOf(Control c) const;
  QelCustomMaskEdit* EditOf(Control c) const;
  QLabel* LabelNamed(const std::string& name) const;
  // The controls into the core's form, and the form back into the controls.
  void ReadForm();
  void ShowForm();
  // Runs a handler's body under the frames' failure convention, then shows the form.
  template <typename Body>
  void Handle(Body&& body);
  void Changed(Control c);
  void SelectCar(const char* field);

  SheetFrameCore core_;
  int shownGrid_ = -1;
  bool showing_ = false;
};

}  // namespace sheetframe
