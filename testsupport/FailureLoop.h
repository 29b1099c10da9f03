// The failure loop for saves that span several writes: the operation runs once per write,
// with write 1, 2, 3 … failing in turn, until a run completes; after every run the caller's
// check sees whether it completed and verifies that the database holds all of it or none.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace qeltest {

struct FailureLoop {
  // Makes the nth write from now fail; 0 switches the failure off.
  std::function<void(int nth)> failNth;
  // The whole operation; true when it completed.
  std::function<bool()> operation;
  // Runs after each attempt (the failure switched off): integrity and all-or-nothing.
  std::function<void(bool completed, int failedWrite)> check;
  // A bound on the writes one operation may make, so a fault cannot loop for ever.
  int maxWrites = 200;

  // The number of writes the completed run made; -1 when no run completed.
  int Run() const {
    for (int nth = 1; nth <= maxWrites + 1; ++nth) {
      SCOPED_TRACE("write " + std::to_string(nth) + " fails");
      failNth(nth);
      const bool completed = operation();
      failNth(0);
      check(completed, completed ? 0 : nth);
      if (::testing::Test::HasFatalFailure()) return -1;
      if (completed) return nth - 1;
    }
    ADD_FAILURE() << "the operation never completed within " << maxWrites << " writes";
    return -1;
  }
};

}  // namespace qeltest
