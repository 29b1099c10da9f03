// The first-registration frame with parameters (frame type 7), on the sheet frames' core with its own profile.
#pragma once

#include "SheetFrameForm.h"

class TfrmElsoForgPar : public sheetframe::SheetFrameForm {
  Q_OBJECT
public:
  explicit TfrmElsoForgPar(QWidget* owner = nullptr);
};
