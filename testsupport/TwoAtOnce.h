// Two child processes of one role set off at the same moment: each says 'R' when ready, both are
// told 'G' only when both are, so their work overlaps as two workplaces' would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"

namespace qeltest {

// Runs two children of `role` with `args` at once and expects both to end with 0.
inline void RunTwoAtOnce(const std::string& role, const std::vector<std::string>& args) {
  ChildProcess a(role, args);
  ChildProcess b(role, args);
  ASSERT_EQ('R', a.Receive());
  ASSERT_EQ('R', b.Receive());
  a.Send('G');
  b.Send('G');
  EXPECT_EQ(0, a.Wait());
  EXPECT_EQ(0, b.Wait());
}

}  // namespace qeltest
