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

  // Frame 4's save callback: each call answers the next [save] section's result (0 once they
  // have run out); the print callback is only reported.
  int32_t AnswerSave(const char* certificateId);
  static int32_t SaveCallback(const char* certificateId, void* answerer);
  static int32_t PrintCallback(const char* certificateId, void* answerer);
  size_t SavesAnswered() const { return nextSave_; }

private:
  void Dump(const std::string& name) const;

  std::vector<const ScriptSection*> sections_;
  std::vector<const ScriptSection*> saveSections_;
  const HostCalls& calls_;
  size_t next_ = 0;
  size_t nextSave_ = 0;
};

}  // namespace ormidexhost
