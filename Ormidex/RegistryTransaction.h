// The registries' named write transaction "TRUGYFEL" on the shared map: begun strictly (an open
// transaction is an error), rolled back when the work raises, committed otherwise; a failing
// commit raises, so the caller changes no memory.
#pragma once

#include "QelCliStl/DbDescMap.h"

namespace kvq {

inline constexpr const char* kRegistryTransaction = "TRUGYFEL";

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

}  // namespace kvq
