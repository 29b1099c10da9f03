// The export guard: every guarded export runs its work inside it, so no exception crosses into the
// host. A library exception gives its code (-1 for a message alone), a standard exception 1 and
// its text, anything else 1 and a fixed text; the text replaces the last-error text.
#pragma once

#include <cstdint>
#include <exception>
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
    SetLastError(e.what());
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
