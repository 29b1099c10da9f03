// The measurement callback answered from the script: each call runs the next [measurement]
// section against the measurement id the library handed over, synchronously on the GUI thread,
// through the field exports only (the library refuses the others inside a callback).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "HostCalls.h"
#include "HostScript.h"

class DbDescMap;

namespace ormidexhost {

// The save callback's answer when a write of the host's own fails: the issue is refused.
inline constexpr int32_t kWriteFailed = 1;

// The answer once the sections have run out: interrupted.
inline constexpr int32_t kInterrupted = 1;

class ScriptAnswerer {
public:
  ScriptAnswerer(const HostScript& script, const HostCalls& calls);
  ~ScriptAnswerer();

  int32_t Answer(const char* meresId);
  // The callback the library takes, with the answerer as its cookie.
  static int32_t Callback(const char* meresId, void* answerer);

  size_t Answered() const { return next_; }

  // Frame 4's save callback: each call writes the next [save] section's rows on the host's
  // connection (inside the transaction, so they stay or go with it) and answers its
  // result (0 once the sections have run out); a failed write answers kWriteFailed. The print
  // callback is only reported.
  int32_t AnswerSave(const char* certificateId);
  static int32_t SaveCallback(const char* certificateId, void* answerer);
  static int32_t PrintCallback(const char* certificateId, void* answerer);
  size_t SavesAnswered() const { return nextSave_; }
  // The host's own connection, which it handed to the library; the [save] rows go there. False
  // (logged) when its databases cannot be opened.
  bool UseConnection(int32_t connection);

private:
  void Dump(const std::string& name) const;
  // 0 when the row was written; else its code (kWriteFailed without a better one).
  int32_t Write(const ScriptStep& step);

  std::vector<const ScriptSection*> sections_;
  std::vector<const ScriptSection*> saveSections_;
  const HostCalls& calls_;
  size_t next_ = 0;
  size_t nextSave_ = 0;
  std::unique_ptr<DbDescMap> databases_;
};

}  // namespace ormidexhost
