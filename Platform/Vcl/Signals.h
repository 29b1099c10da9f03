// Termination signals for the kit's programs (the station, the instrument host).
#pragma once

class QObject;

namespace vcl {

// SIGTERM and SIGINT end every running loop (later loops return at once), so a program's start-up
// or main loop returns and its ordinary ending runs. Once per process, after its QApplication.
void EndLoopsOnSignals(QObject* owner);
// True once a signal ended the loops: a loop the program would start after it is not started.
bool EndedBySignal();

}  // namespace vcl
