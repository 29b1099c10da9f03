// strerror_r gives every code some text; "Unknown error" counts as no text, as a failed
// message-table look-up does.
#include "Win/SysMessage.h"

#include <cerrno>
#include <cstring>

namespace win {

std::optional<std::string> SystemMessage(int code) {
  // Code 0 has its own text ("Success"), as the message table has one for success.
  if (code < 0) return std::nullopt;
  char buf[256];
  // The GNU form returns a pointer that may or may not be buf.
  const char* text = strerror_r(code, buf, sizeof buf);
  if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0) return std::nullopt;
  return std::string(text);
}

int SystemMessageLastError() { return EINVAL; }

}  // namespace win
