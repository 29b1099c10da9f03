// ormidex-host, a measuring program's stand-in that hosts libormidex.so: main only calls the host.
#include "HostProgram.h"

int main(int argc, char** argv) { return ormidexhost::Run(argc, argv); }
