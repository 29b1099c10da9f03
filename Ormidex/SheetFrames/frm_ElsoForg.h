// The first-registration frame (frame type 7), on the sheet frames' core with its own profile.
#pragma once

#include "SheetFrameForm.h"

class TfrmElsoForg : public sheetframe::SheetFrameForm {
  Q_OBJECT
public:
  explicit TfrmElsoForg(QWidget* owner = nullptr);
};
