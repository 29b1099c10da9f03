// The proof-sheet replacement frame (frame type 5): a new proof sheet for a lost one, on the sheet frames' core with
// its own profile.
#pragma once

#include "SheetFrameForm.h"

class TfrmIglapPot : public sheetframe::SheetFrameForm {
  Q_OBJECT
public:
  explicit TfrmIglapPot(QWidget* owner = nullptr);
};
