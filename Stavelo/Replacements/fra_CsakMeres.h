// The measurement-only page: the station and owner, the vehicle's identification and technical
// data, the subjective checks, the technical-data grid with its masks and the OBD box, the
// qualification, issuer and plaque colour, and the worksheet, clerk and format. The frame holds no
// data of its own; every change goes to the module.
#pragma once

#include <string>

#include <QWidget>

#include "CertificatePage.h"
#include "VehiclePanel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QelCustomMaskEdit;
class TdmCsakMeres;

namespace vcl {
class TComboBox;
class TEdit;
class TListView;
class TStringGrid;
}  // namespace vcl

class TfraCsakMeres : public QWidget, public VehiclePanel {
  Q_OBJECT
public:
  TfraCsakMeres(QWidget* owner, TdmCsakMeres* module);
  ~TfraCsakMeres() override;

  TdmCsakMeres* Module() const { return dm_; }

  // Handlers.
  void meMunkalapszamChange();
  void ebUgyintezoChange();
  void meKMOraallasChange();
  void cbFelulvizsgalatMinositeseChange();
  void ebFelulvizsgalatVegzoChange();
  void cbPlakettSzinChange();
  void cbFormatumChange();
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
  // Back to the top when the page scrolls.
  void ScrollToTop();

  QWidget* ToolBar1;
  QLabel* laErv;
  vcl::TListView* lvSzemrevetelezes;
  QWidget* pOBD;
  QCheckBox* cbOBD;
  vcl::TStringGrid* sgTechnikaiAdatok;
  vcl::TComboBox* cbFelulvizsgalatMinositese;
  vcl::TEdit* ebFelulvizsgalatVegzo;
  QPushButton* BitBtn2;
  vcl::TComboBox* cbPlakettSzin;
  QPushButton* bibMent;
  QelCustomMaskEdit* meMunkalapszam;
  vcl::TEdit* ebUgyintezo;
  QPushButton* BitBtn1;
  vcl::TComboBox* cbFormatum;

protected:
  void focusInEvent(QFocusEvent* event) override;

private:
  void BuildControls();
  void NormalizeCurrentCell();

  TdmCsakMeres* dm_;
  QScrollArea* scroll_ = nullptr;
};

// The one frame of the process.
extern TfraCsakMeres* fraCsakMeres;
