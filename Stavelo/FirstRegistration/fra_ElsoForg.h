// The first-registration page: the station and owner, the vehicle's identification, its kind,
// class and usage with the issue and validity dates, the technical-data grid of factory data with
// the qualification, issuer and plaque colour, and the work sheet, log, proof sheet and clerk. The
// frame makes its data module and forwards every change to it.
#pragma once

#include <string>

#include "PageFrame.h"

class QLabel;
class QPushButton;
class QToolButton;
class TdmShared;
class TdmElsoForg;

namespace vcl {
class TComboBox;
class TEdit;
}  // namespace vcl

class TfraElsoForg : public certificate_page::PageFrame {
  Q_OBJECT
public:
  // Makes the data module (global dmElsoForg) and destroys it with itself.
  TfraElsoForg(QWidget* owner, TdmShared* shared);
  ~TfraElsoForg() override;

  TdmElsoForg* Module() const { return dm_; }

  // The vehicle panel's controls.
  certificate_page::VehicleLabels VehicleLabels() const;
  std::string sgTechnikaiAdatokGetEditMask(int col, int row);
  void sgTechnikaiAdatokSetEditText(int col, int row, const std::string& text);
  void sgTechnikaiAdatokSelectCell(int col, int row);
  void sgTechnikaiAdatokExit();
  void meMunkalapszamChange();
  void ebUgyintezoChange();
  void meKMOraallasChange();
  void ebFelulvizsgalatVegzoChange();

  QToolButton* ToolButton4;
  QWidget* tbSep;
  QToolButton* ToolButton1;
  QToolButton* ToolButton2;
  QWidget* ToolButton5;
  QToolButton* ToolButton3;
  vcl::TComboBox* cbNaplo;
  vcl::TComboBox* cbIgazololapSzam;
  QPushButton* BitBtn1;
  QLabel* laErv;
  vcl::TComboBox* cbFelulvizsgalatMinositese;
  vcl::TEdit* ebFelulvizsgalatVegzo;
  QPushButton* BitBtn2;

private:
  void BuildControls();
  void NormalizeCurrentCell();

  TdmShared* shared_;
  TdmElsoForg* dm_;
};

extern TfraElsoForg* fraElsoForg;
