// The measurement callback answered from the script: each call runs the next [measurement]
// section against the measurement id the library handed over, synchronously on the GUI thread,
// through the field exports only (the library refuses the others inside a callback).
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostCalls.h"
#include "HostScript.h"

namespace ormidexhost {

// The answer once the sections have run out: interrupted.
inline constexpr int32_t kInterrupted = 1;

class ScriptAnswerer {
public:
  ScriptAnswerer(const HostScript& script, const HostCalls& calls);

  int32_t Answer(const char* meresId);
  // The callback the library takes, with the answerer as its cookie.
  static int32_t Callback(const char* meresId, void* answerer);

  size_t Answered() const { return next_; }

private:
  void Dump(const std::string& name) const;

  std::vector<const ScriptSection*> sections_;
  const HostCalls& calls_;
  size_t next_ = 0;
};

}  // namespace ormidexhost
