/*
 * Fixes the answer at compile time: defining FRAME4_KILL_LOOP, even as 0, gives true.
 */
#include "KillLoops.h"

bool Frame4KillLoops() {
#ifdef FRAME4_KILL_LOOP
  return true;
#else
  return false;
#endif
}
