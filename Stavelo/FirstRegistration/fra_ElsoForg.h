// The first-registration page: the station and owner, the vehicle's identification, its kind,
// class and usage with the issue and validity dates, the technical-data grid of factory data with
// the qualification, issuer and plaque colour, and the work sheet, log, proof sheet and clerk. The
// frame makes its data module and forwards every change to it.
#pragma once

#include <string>

#include <QWidget>

#include "CertificatePage.h"
#include "VehiclePanel.h"

class QLabel;
class QPushButton;
class QToolButton;
class QelCustomMaskEdit;
class TdmShared;
class TdmElsoForg;

namespace vcl {
class TComboBox;
class TEdit;
class TStringGrid;
}  // namespace vcl

class TfraElsoForg : public QWidget, public VehiclePanel {
  Q_OBJECT
public:
  // Makes the data module (global dmElsoForg) and destroys it with itself.
  TfraElsoForg(QWidget* owner, TdmShared* shared);
  ~TfraElsoForg() override;

  TdmElsoForg* Module() const { return dm_; }

  void FrameEnter();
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

  QWidget* ToolBar1;
  QToolButton* ToolButton4;
  QWidget* tbSep;
  QToolButton* ToolButton1;
  QToolButton* ToolButton2;
  QWidget* ToolButton5;
  QToolButton* ToolButton3;
  QelCustomMaskEdit* meMunkalapszam;
  vcl::TComboBox* cbNaplo;
  vcl::TComboBox* cbIgazololapSzam;
  vcl::TEdit* ebUgyintezo;
  QPushButton* BitBtn1;
  QLabel* laErv;
  vcl::TStringGrid* sgTechnikaiAdatok;
  vcl::TComboBox* cbFelulvizsgalatMinositese;
  vcl::TEdit* ebFelulvizsgalatVegzo;
  QPushButton* BitBtn2;
  vcl::TComboBox* cbPlakettSzin;
  QPushButton* bibMent;

protected:
  void focusInEvent(QFocusEvent* event) override;

private:
  void BuildControls();
  void NormalizeCurrentCell();

  TdmShared* shared_;
  TdmElsoForg* dm_;
};

extern TfraElsoForg* fraElsoForg;
