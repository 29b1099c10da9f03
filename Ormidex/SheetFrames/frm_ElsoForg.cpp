// The first-registration frame (frame type 7): the certificate of a vehicle put into service for the first time.
#include "frm_ElsoForg.h"

TfrmElsoForg::TfrmElsoForg(QWidget* owner) : SheetFrameForm(sheetframe::SheetFrameProfile::ElsoForg(), owner) {
  setObjectName("frmElsoForg");
}
