// The proof-sheet replacement frame (frame type 5): a new proof sheet for a lost one.
#include "frm_IglapPot.h"

TfrmIglapPot::TfrmIglapPot(QWidget* owner) : SheetFrameForm(sheetframe::SheetFrameProfile::IglapPot(), owner) {
  setObjectName("frmIglapPot");
}
