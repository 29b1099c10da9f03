// Whether this test program runs the kill loops of the issue: the slow program does, the ordinary
// one holds the same tests and skips them (KillLoops.cpp is the one source the two compile apart).
#pragma once

bool Frame4KillLoops();
