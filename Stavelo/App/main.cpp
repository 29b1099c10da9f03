// The station program `stavelo`: its main only starts the program entry.
#include "StaveloEntry.h"

int main(int argc, char** argv) { return StaveloEntry::WinMain(argc, argv); }
