// The first-registration frame with parameters (the second variant of frame type 7): derives and records the measuring
// parameters and checks the values before the save.
#include "frm_ElsoForgPar.h"

TfrmElsoForgPar::TfrmElsoForgPar(QWidget* owner) : SheetFrameForm(sheetframe::SheetFrameProfile::ElsoForgPar(), owner) {
  setObjectName("frmElsoForgPar");
}
