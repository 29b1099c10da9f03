// The library's row of a registry frame type (the client and the vehicle frames): the frame made
// with no owner, its module set up in full at creation and refreshed at every show, and the close
// request answered by the module.
#pragma once

#include <QWidget>

#include "KvqFrames.h"

namespace kvq {

// Fills the row of `type` unless a variant of the library filled it first (false then).
// `moduleOf` answers the frame's module, null when there is none.
template <class Frame, class Module>
bool FillRegistryFrameRow(int type, Module* (*moduleOf)(QWidget*), void (Module::*setUp)(bool full)) {
  FrameRow& row = FrameRows()[type];
  if (row.construct) return false;
  row.construct = []() -> QWidget* { return new Frame(); };
  row.prepareOnCreate = [moduleOf, setUp](QWidget* frame) {
    if (Module* dm = moduleOf(frame)) (dm->*setUp)(true);
  };
  row.refresh = [moduleOf, setUp](QWidget* frame) {
    if (Module* dm = moduleOf(frame)) (dm->*setUp)(false);
  };
  row.closeRequest = [moduleOf](QWidget* frame) {
    Module* dm = moduleOf(frame);
    if (dm == nullptr) {
      frame->hide();
      return true;
    }
    return dm->HideFrame();
  };
  return true;
}

}  // namespace kvq
