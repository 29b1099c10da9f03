// Frame type 4 opened in a test's or benchmark's own process as the host opens it for an issue,
// once the library is bound to the station.
#pragma once

#include "Dm_iglapkiadas.h"
#include "Frm_iglapkiadas.h"

namespace frame4test {

// The frame for an issue (not measurement only) with its lists filled, shown; its data module is
// dmIglapKiadas.
inline TfrmIglapKiadas* OpenForIssue() {
  auto* frame = new TfrmIglapKiadas();
  frmIglapKiadas = frame;
  dmIglapKiadas->CsakMeresParam = false;
  dmIglapKiadas->Init(true);
  frame->show();
  return frame;
}

}  // namespace frame4test
