// The measurement-only page: the station and owner, the vehicle's identification and technical
// data, the subjective checks, the technical-data grid with its masks and the OBD box, the
// qualification, issuer and plaque colour, and the worksheet, clerk and format. The frame holds no
// data of its own; every change goes to the module.
#pragma once

#include "PageFrame.h"

class QPushButton;
class QScrollArea;
class TdmCsakMeres;

namespace vcl {
class TComboBox;
}  // namespace vcl

class TfraCsakMeres : public certificate_page::MeasuringFrame {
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
  // Back to the top when the page scrolls.
  void ScrollToTop();

  QPushButton* BitBtn2;
  QPushButton* BitBtn1;
  vcl::TComboBox* cbFormatum;

protected:
  Measuring Measured() const override;
  void ChangeMade() override;

private:
  void BuildControls();

  TdmCsakMeres* dm_;
  QScrollArea* scroll_ = nullptr;
};

// The one frame of the process.
extern TfraCsakMeres* fraCsakMeres;
