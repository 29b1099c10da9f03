// The plaque replacement frame (frame type 6): a new plaque for a vehicle's proof sheet.
#include "frm_PlakettPot.h"

TfrmPlakettPot::TfrmPlakettPot(QWidget* owner) : SheetFrameForm(sheetframe::SheetFrameProfile::PlakettPot(), owner) {
  setObjectName("frmPlakettPot");
}
