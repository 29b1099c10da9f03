// The library bound to a station's connection in a test's or benchmark's own process, as the
// host's connect binds it: the library's connection and its shared data module.
#pragma once

#include "KvqGlobals.h"
#include "dm_SharedModule.h"

namespace ormidextest {

inline void BindLibrary(int connection) {
  gConnection = connection;
  dmSharedModule = new TdmSharedModule();
  int handle = connection;
  dmSharedModule->SetDbHandler(handle);
}

// Once the frames are gone: they read the shared module to their end.
inline void UnbindLibrary() {
  delete dmSharedModule;
  dmSharedModule = nullptr;
  gConnection = -1;
}

}  // namespace ormidextest
