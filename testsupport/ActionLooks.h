// What a frame's actions show the clerk: caption, hint and picture, and whether each is offered;
// one table of rows per frame.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Vcl/Actions.h"

namespace qeltest {

struct ActionLook {
  vcl::TAction* action;
  const char* caption;
  const char* hint;
  int image;
  bool visible = true;
};

// Each action as its row says; whether it is offered only where `checkVisible`.
inline void ExpectActionLooks(const std::vector<ActionLook>& looks, bool checkVisible) {
  for (const ActionLook& a : looks) {
    SCOPED_TRACE(a.caption);
    EXPECT_EQ(a.caption, a.action->Caption());
    EXPECT_EQ(a.hint, a.action->Hint());
    EXPECT_EQ(a.image, a.action->ImageIndex());
    if (checkVisible) {
      EXPECT_EQ(a.visible, a.action->Visible());
    }
  }
}

}  // namespace qeltest
