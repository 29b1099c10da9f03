// The workplace clock: the system's real-time clock unless a test has put its own in place.
#include "Win/Clock.h"

#include <atomic>
#include <ctime>

namespace win {
namespace {

std::atomic<ClockFunction> replacement{nullptr};

}  // namespace

int64_t GetSystemTimeSeconds() {
  if (const ClockFunction clock = replacement.load()) return clock();
  return static_cast<int64_t>(std::time(nullptr));
}

void SetSystemClock(ClockFunction clock) { replacement.store(clock); }

}  // namespace win
