// What a host registered with the library: its callbacks, and the parameters of the proof-sheet
// frame given before that frame was made. Kept by the library, so a registration is never lost;
// KVQ_DeInit starts again from none. The frames call the host only through these calls, which
// catch whatever a host lets escape and refuse the exports that change frames or the connection
// while a callback runs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "OrmidexApi/OrmidexApi.h"

namespace kvq {

struct HostRegistrations {
  KvqSaveCallback save = nullptr;
  void* saveData = nullptr;
  KvqSaveCallback print = nullptr;
  void* printData = nullptr;
  KvqMeasureCallback measure = nullptr;
  void* measureData = nullptr;
  KvqFrameClosedCallback frameClosed = nullptr;
  bool subWindow = false;
  std::string presetVehicle;
  // Parameters of kinds 1, 3 and 4 of the proof-sheet frame, in the order given, while the frame
  // does not exist yet.
  std::vector<std::pair<int, std::string>> pendingParams;
};

HostRegistrations& Host();
// The help page a host named before the help hook existed; the next hook takes it.
std::string& PendingHelpFile();

// The host's callbacks; without a registration 0 (nothing to do). A callback that raises counts as
// failed: 1.
int32_t CallSave(const char* certificateId);
int32_t CallPrint(const char* certificateId);
int32_t CallMeasure(const char* meresId);
// The frame-closed callback, once: the registration is used up.
void CallFrameClosed();

// True while the library is inside a host callback.
bool InHostCallback();
// Code 4 naming the export, when a callback is running; else 0. The text goes to the last error.
int32_t RefusedInCallback(const char* exportName);

}  // namespace kvq
