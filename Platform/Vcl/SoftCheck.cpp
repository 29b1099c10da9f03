// The log of failed soft checks: one line each, to standard error or to the sink a test set.
#include "Vcl/SoftCheck.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "Win/CodePage.h"

namespace vcl {

namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}

SoftCheckSink& Sink() {
  static SoftCheckSink sink;
  return sink;
}

}  // namespace

void SoftCheckFailed(const char* condition, const char* file, int line, const char* function) {
  const std::string text =
      std::string("soft check failed: ") + condition + " (" + file + ":" + std::to_string(line) + ", " + function + ")";
  SoftCheckSink sink;
  {
    std::lock_guard lock(SinkMutex());
    sink = Sink();
  }
  if (sink)
    sink(text);
  else
    std::fprintf(stderr, "%s\n", win1250::ToUtf8(text).c_str());
}

SoftCheckSink SetSoftCheckSink(SoftCheckSink sink) {
  std::lock_guard lock(SinkMutex());
  return std::exchange(Sink(), std::move(sink));
}

}  // namespace vcl
