// The host's side of every export call: the bound table, and the report of each call, callback
// and result into the status area and standard output; a failure also brings the library's error
// text in a box, as a measuring program shows it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "OrmidexBinding/OrmidexBinding.h"

namespace ormidexhost {

class HostCalls {
public:
  using Sink = std::function<void(const std::string&)>;
  // `log` takes each line, `box` each failure's text (UTF-8 both).
  HostCalls(const OrmidexFunctions& functions, Sink log, Sink box);

  const OrmidexFunctions& Fn() const { return functions_; }
  void Log(const std::string& line) const;
  // Logs "call = result"; a non-zero result adds the library's error text, in the log and a box
  // (but for a frame the user kept open, which answered in its own box).
  int32_t Checked(const std::string& call, int32_t result) const;
  // True when the export is bound; else says that the library lacks it.
  bool Bound(const void* function, const char* name) const;
  // The library's last error text in UTF-8 ("" without the export).
  std::string ErrorText() const;

private:
  const OrmidexFunctions& functions_;
  Sink log_;
  Sink box_;
};

// A text of the library or the script (Windows-1250) quoted for the log, in UTF-8.
std::string Quoted(const std::string& text1250);

}  // namespace ormidexhost
