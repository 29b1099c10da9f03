// What the client and vehicle registries of the library share: the named write transaction
// "TRUGYFEL" on the shared map, their actions' make and rights, and the error box of a caught
// failure.
#pragma once

#include <exception>
#include <string>

#include "QelCliStl/DbDescMap.h"

namespace vcl {
class TAction;
class TActionList;
}  // namespace vcl

namespace kvq {

inline constexpr const char* kRegistryTransaction = "TRUGYFEL";

// Begun strictly (an open transaction is an error), rolled back when the work raises, committed
// otherwise; a failing commit raises, so the caller changes no memory.
template <class Work>
void InRegistryTransaction(DbDescMap& map, Work&& work) {
  map.BeginTrans(kRegistryTransaction, true);
  try {
    work();
  } catch (...) {
    try {
      map.EndTrans(false);
    } catch (...) {
      // The failure of the work is the one to report.
    }
    throw;
  }
  map.EndTrans(true);
}

// An action of the category "Dataset" (or none) with its caption, hint ("caption|caption" when
// null and `hinted`), picture and help context.
vcl::TAction* NewRegistryAction(vcl::TActionList* list, const char* name, const char* caption, const char* hint,
                                int image, int help, bool dataset = true);
// The shared module's answer for the right; a delete (-1) asks `editRight`. Nothing without it.
bool RegistryAllowed(int right, int editRight);
// The refusal of an execute whose rule does not hold (a shortcut or a stale button), logged.
bool RegistryRefused(bool allowed, const char* module, const char* action, int state);
// A window-layer exception goes to the application's display; a library or standard exception
// to an error box, a library exception's text followed by where it was raised.
void ShowRegistryError(const std::exception& e);

}  // namespace kvq
