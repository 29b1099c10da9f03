// The system's message table: texts of system error codes. On this platform the codes are errno
// values and the texts those of the C library.
#pragma once

#include <optional>
#include <string>

namespace win {

// The system's text for a code; none when the system has no text for it.
std::optional<std::string> SystemMessage(int code);
// The error the system reports after a failed SystemMessage request.
int SystemMessageLastError();

}  // namespace win
