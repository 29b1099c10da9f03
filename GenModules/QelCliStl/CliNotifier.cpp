// The client layer's message outlet: a replaceable callback, standard error by default.
#include "QelCliStl/CliNotifier.h"

#include <cstdio>
#include <mutex>

#include "Win/CodePage.h"

namespace {

std::mutex& NotifierMutex() {
  static std::mutex m;
  return m;
}

CliNotifier& Current() {
  static CliNotifier notifier;
  return notifier;
}

// The system's texts are Windows-1250; a terminal reads UTF-8.
void ToStandardError(const std::string& caption, const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", win1250::ToUtf8(caption).c_str(), win1250::ToUtf8(text).c_str());
  std::fflush(stderr);
}

}  // namespace

void SetCliNotifier(CliNotifier notifier) {
  std::lock_guard lock(NotifierMutex());
  Current() = std::move(notifier);
}

void CliNotify(const std::string& caption, const std::string& text) {
  CliNotifier notifier;
  {
    std::lock_guard lock(NotifierMutex());
    notifier = Current();
  }
  try {
    if (notifier)
      notifier(caption, text);
    else
      ToStandardError(caption, text);
  } catch (...) {
    // A message that cannot be shown must not become a failure of the call that reports it.
  }
}
