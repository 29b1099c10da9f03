// The issuing page: the station and owner, the vehicle's identification and technical data, the
// visual-inspection list, the technical-data grid with its masks and the OBD box, the
// qualification, issuer and plaque colour, and the work sheet, log, proof sheet and clerk. The
// frame makes its data module and forwards every change to it.
#pragma once

#include <string>

#include <QWidget>

#include "CertificatePage.h"
#include "VehiclePanel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QelCustomMaskEdit;
class TdmShared;
class TdmTanusitvanyKiadas;

namespace vcl {
class TComboBox;
class TEdit;
class TListView;
class TStringGrid;
}  // namespace vcl

class TfraTanusitvanyKiadas : public QWidget, public VehiclePanel {
  Q_OBJECT
public:
  // Makes the data module (global dmTanusitvanyKiadas) and destroys it with itself.
  TfraTanusitvanyKiadas(QWidget* owner, TdmShared* shared);
  ~TfraTanusitvanyKiadas() override;

  TdmTanusitvanyKiadas* Module() const { return dm_; }

  // The grid's handlers.
  std::string sgTechnikaiAdatokGetEditMask(int col, int row);
  void sgTechnikaiAdatokSetEditText(int col, int row, const std::string& text);
  void sgTechnikaiAdatokSelectCell(int col, int row);
  void sgTechnikaiAdatokExit();
  void sgTechnikaiAdatokKeyPress(char& key);
  void cbOBDClick();
  void lvSzemrevetelezesDblClick();
  void lvSzemrevetelezesKeyPress(char& key);
  void FrameEnter();
  // The vehicle panel's controls.
  certificate_page::VehicleLabels VehicleLabels() const;

  QWidget* ToolBar1;
  QLabel* laErv;
  vcl::TListView* lvSzemrevetelezes;
  QWidget* pOBD;
  QCheckBox* cbOBD;
  vcl::TStringGrid* sgTechnikaiAdatok;
  vcl::TComboBox* cbFelulvizsgalatMinositese;
  vcl::TEdit* ebFelulvizsgalatVegzo;
  QPushButton* bTanadKeres;
  vcl::TComboBox* cbPlakettSzin;
  QPushButton* bibMent;
  QelCustomMaskEdit* meMunkalapszam;
  vcl::TComboBox* cbNaplo;
  vcl::TComboBox* cbIgazololapSzam;
  vcl::TEdit* ebUgyintezo;
  QPushButton* bUgyintKeres;

protected:
  // The frame's enter event.
  void focusInEvent(QFocusEvent* event) override;

private:
  void BuildControls();
  void NormalizeCurrentCell();

  TdmShared* shared_;
  TdmTanusitvanyKiadas* dm_;
};

// The one frame of the process.
extern TfraTanusitvanyKiadas* fraTanusitvanyKiadas;
