// The issuing page: the station and owner, the vehicle's identification and technical data, the
// visual-inspection list, the technical-data grid with its masks and the OBD box, the
// qualification, issuer and plaque colour, and the work sheet, log, proof sheet and clerk. The
// frame makes its data module and forwards every change to it.
#pragma once

#include "PageFrame.h"

class QPushButton;
class TdmShared;
class TdmTanusitvanyKiadas;

namespace vcl {
class TComboBox;
}  // namespace vcl

class TfraTanusitvanyKiadas : public certificate_page::MeasuringFrame {
  Q_OBJECT
public:
  // Makes the data module (global dmTanusitvanyKiadas) and destroys it with itself.
  TfraTanusitvanyKiadas(QWidget* owner, TdmShared* shared);
  ~TfraTanusitvanyKiadas() override;

  TdmTanusitvanyKiadas* Module() const { return dm_; }

  QPushButton* bTanadKeres;
  vcl::TComboBox* cbNaplo;
  vcl::TComboBox* cbIgazololapSzam;
  QPushButton* bUgyintKeres;

protected:
  Measuring Measured() const override;
  void ChangeMade() override;

private:
  void BuildControls();

  TdmShared* shared_;
  TdmTanusitvanyKiadas* dm_;
};

// The one frame of the process.
extern TfraTanusitvanyKiadas* fraTanusitvanyKiadas;
