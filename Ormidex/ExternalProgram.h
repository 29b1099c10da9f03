// The external measuring program: whether the station works with one instead of the certificate
// frame, the one starter of that program (hand-over kinds 0, 1 and 2), and the hand-over of a
// chosen vehicle that KVQ_ShowFrame(0) runs in that mode.
#pragma once

#include <string>

namespace kvq {

// The installation setting naming the program inside OVRA_HOME, and its default.
inline constexpr const char* kLauncherVariable = "STAVELO_EXTERNAL_LAUNCHER";
inline constexpr const char* kLauncherSetting = "ExternalLauncher";
inline constexpr const char* kLauncherDefault = "bin/transfer";

// True when the master data name the external measuring program ("OVR", exactly). Raises the
// database layer's exception when the master-data database is not open.
bool IsExternalMeasuringModule();

// Starts the program (OVRA_HOME/<launcher>, no shell) with "Transfer", the kind and the plate as
// its arguments, in OVRA_HOME, and waits for it without a limit while the windows keep painting.
// Its exit code (-1 when it did not end normally). A missing OVRA_HOME or a failed start is shown
// and raised (code -1); a failed wait is shown and raised with its error number.
int RunExternalProgram(int kind, const std::string& plate);

// The vehicle search, then the hand-over of the chosen vehicle's plate (kind 0).
void HandOverToExternalProgram();

}  // namespace kvq
