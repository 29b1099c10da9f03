// The failure loop for saves that span several writes: the operation runs once per write,
// with write 1, 2, 3 … failing in turn, until a run completes; after every run the caller's
// check sees whether it completed and verifies that the database holds all of it or none.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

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

// The kill loop: the operation runs in a workplace of its own (a child program), killed with
// SIGKILL at its write 1, 2, 3 … in turn (the store's failure switch with QELDB_KILL_AT_WRITE),
// until a run completes; after every run the caller's check sees whether it completed and
// verifies that the station holds all of it or none.
struct KillLoop {
  // Starts the workplace set to die at its nth write and answers its exit status (0: completed).
  std::function<int(int nth)> runKilledAt;
  std::function<void(bool completed, int killedAt)> check;
  int maxWrites = 200;

  // The number of writes the completed run made; -1 when no run completed.
  int Run() const {
    for (int nth = 1; nth <= maxWrites + 1; ++nth) {
      SCOPED_TRACE("killed at write " + std::to_string(nth));
      const int status = runKilledAt(nth);
      const bool completed = status == 0;
      if (!completed && status != 128 + SIGKILL) {
        ADD_FAILURE() << "the workplace ended with status " << status;
        return -1;
      }
      check(completed, completed ? 0 : nth);
      if (::testing::Test::HasFatalFailure()) return -1;
      if (completed) return nth - 1;
    }
    ADD_FAILURE() << "the operation never completed within " << maxWrites << " writes";
    return -1;
  }
};

}  // namespace qeltest
