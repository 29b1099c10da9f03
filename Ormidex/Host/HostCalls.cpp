/*
 * Turns the results of library calls into log lines and, for failures, boxes, converting the
 * library's Windows-1250 error text to UTF-8 on the way.
 */
#include "HostCalls.h"

#include "Win/CodePage.h"

namespace ormidexhost {

// The function table is held by reference, so it must outlive this object. Either sink may be
// empty; its output is then dropped.
HostCalls::HostCalls(const OrmidexFunctions& functions, Sink log, Sink box)
    : functions_(functions), log_(std::move(log)), box_(std::move(box)) {}

void HostCalls::Log(const std::string& line) const {
  if (log_) log_(line);
}

// The result comes back unchanged, so a caller can test it in the same expression as the call.
int32_t HostCalls::Checked(const std::string& call, int32_t result) const {
  if (result == 0) {
    Log(call + " = 0");
    return result;
  }
  const std::string text = ErrorText();
  Log(call + " = " + std::to_string(result) + ": " + text);
  // A frame kept open is the user's own answer to the frame's question: no failure to show.
  if (box_ && result != KVQ_KEPT_OPEN) box_(call + " = " + std::to_string(result) + "\n" + text);
  return result;
}

bool HostCalls::Bound(const void* function, const char* name) const {
  if (function != nullptr) return true;
  Log(std::string("the library has no ") + name + "; the call is left out");
  return false;
}

std::string HostCalls::ErrorText() const {
  if (functions_.KVQ_GetErrorText == nullptr) return "";
  const char* text = functions_.KVQ_GetErrorText();
  return text != nullptr ? win1250::ToUtf8(text) : "";
}

std::string Quoted(const std::string& text1250) { return "\"" + win1250::ToUtf8(text1250) + "\""; }

}  // namespace ormidexhost
