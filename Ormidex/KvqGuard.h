// The export guard: every guarded export runs its work inside it, so no exception crosses into the
// host. A library exception gives its code (-1 for a message alone) and its text with its extra
// text (a lost connection's reason), a standard exception 1 and its text, anything else 1 and a
// fixed text; the text replaces the last-error text.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

#include "KvqGlobals.h"
#include "QelUtils/QelExcept.h"

namespace kvq {

inline constexpr const char* kUnknownError = "Ismeretlen hiba történt!";

template <class Work>
int32_t Guarded(Work&& work) noexcept {
  try {
    return std::forward<Work>(work)();
  } catch (const QelExceptBase& e) {
    // The library's reason for a lost connection goes on a line of its own.
    const std::string reason = e.GetExtraText();
    SetLastError(reason.empty() ? e.what() : (std::string(e.what()) + "\n" + reason).c_str());
    return e.GetCode();
  } catch (const std::exception& e) {
    SetLastError(e.what());
    return 1;
  } catch (...) {
    SetLastError(kUnknownError);
    return 1;
  }
}

}  // namespace kvq
