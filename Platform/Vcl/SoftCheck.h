// The kit's soft check for GUI and glue code: an unexpected state is logged with the condition,
// file, line and function, and the given refusal runs (`return`, `return false`), so a frame
// never crashes on it and the log says where it happened.
#pragma once

#include <functional>
#include <string>

// VCL_SOFT_CHECK(cond, refusal): when `cond` is false, logs it and runs `refusal`.
#define VCL_SOFT_CHECK(cond, refusal)                            \
  if (cond) {                                                    \
  } else {                                                       \
    ::vcl::SoftCheckFailed(#cond, __FILE__, __LINE__, __func__); \
    refusal;                                                     \
  }                                                              \
  do {                                                           \
  } while (0)

namespace vcl {

// Writes "soft check failed: COND (FILE:LINE, FUNCTION)" to the log.
void SoftCheckFailed(const char* condition, const char* file, int line, const char* function);

// Where the lines go: standard error unless a sink is set (tests set one); an empty sink
// restores standard error. Returns the previous sink.
using SoftCheckSink = std::function<void(const std::string& line)>;
SoftCheckSink SetSoftCheckSink(SoftCheckSink sink);

}  // namespace vcl
