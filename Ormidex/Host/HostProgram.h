// The instrument host program: options, the script read before anything is loaded, the binding
// of the library, the window and its loop. `main` only calls Run.
#pragma once

namespace ormidexhost {

// Exit codes: 0 a clean end, 1 a refused login, 2 a fault of the options, the script or the library.
int Run(int argc, char** argv);

}  // namespace ormidexhost
