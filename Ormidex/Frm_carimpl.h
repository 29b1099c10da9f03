// The vehicle frame's model picker: a maximised modal window that borrows the library's catalogue
// frame (frame type 3) and gives it back; OK only when "Rendben" was pressed in this showing, so
// the close box counts as Cancel. The catalogue's own make and version picker does the borrowing.
#pragma once

#include <string>

#include "TfrmGepjarmuKivitel.h"

class TfrmCarImpl : public TfrmGepjarmuKivitel {
  Q_OBJECT
public:
  explicit TfrmCarImpl(QWidget* owner);
  ~TfrmCarImpl() override;

  // Whether the library's catalogue frame exists.
  static bool CatalogueThere();
  // Shows the picker modally over the vehicle frame: true and the selected model's id on OK.
  static bool Pick(std::string& modelId);
};

extern TfrmCarImpl* frmCarImpl;
