// The plaque replacement frame (frame type 6): a new plaque for a vehicle's proof sheet, on the sheet frames' core with
// its own profile.
#pragma once

#include "SheetFrameForm.h"

class TfrmPlakettPot : public sheetframe::SheetFrameForm {
  Q_OBJECT
public:
  explicit TfrmPlakettPot(QWidget* owner = nullptr);
};
