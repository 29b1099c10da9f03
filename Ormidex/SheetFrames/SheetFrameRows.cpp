// Fills the library's rows of frame types 5, 6 and both variants of 7: made with no owner, the log level and the
// binding as the exports call them, the clearing before a show and the close request. Linked into
// the library itself only (its test variant fills every row with recording frames).
#include "KvqFrames.h"
#include "frm_ElsoForg.h"
#include "frm_ElsoForgPar.h"
#include "frm_IglapPot.h"
#include "frm_PlakettPot.h"

namespace {

sheetframe::SheetFrameForm* SheetFrameOf(QWidget* frame) { return static_cast<sheetframe::SheetFrameForm*>(frame); }

void FillSheetFrameRow(kvq::FrameRow& row, std::function<QWidget*()> construct) {
  row.construct = std::move(construct);
  row.setLogLevel = [](QWidget* frame, int level) { SheetFrameOf(frame)->SetLogLevel(level); };
  row.prepareOnInit = [](QWidget* frame) { SheetFrameOf(frame)->Init(true); };
  row.refresh = [](QWidget* frame) { SheetFrameOf(frame)->Init(false); };
  row.closeRequest = [](QWidget* frame) { return SheetFrameOf(frame)->HideFrame(); };
}

struct SheetFrameFiller {
  SheetFrameFiller() {
    FillSheetFrameRow(kvq::FrameRows()[KVQ_FRAME_IGLAP_POT], []() -> QWidget* { return new TfrmIglapPot(); });
    FillSheetFrameRow(kvq::FrameRows()[KVQ_FRAME_PLAKETT_POT], []() -> QWidget* { return new TfrmPlakettPot(); });
    FillSheetFrameRow(kvq::FrameRows()[KVQ_FRAME_ELSO_FORG], []() -> QWidget* { return new TfrmElsoForg(); });
    FillSheetFrameRow(kvq::FrameRows()[kvq::kSlotElsoForgPar], []() -> QWidget* { return new TfrmElsoForgPar(); });
  }
} g_sheetFrameFiller;

}  // namespace
