// Display-cycle delays and the processor speed figure.
#pragma once

#include "toolkit/machine.h"

namespace glowtype {

// 0 returns at once; n >= 1 waits (n + 1) x 25 display cycles.
void RetraceWait(Machine& m, int n);
// Waits until the vertical retrace is active.
void WaitVerticalRetrace(Machine& m);
// The processor speed figure of the machine we stand in for (15 or more:
// its loop of 65 536 passes finishes within 16 ticks).
int CpuSpeed(Machine& m);
// TIMER: seconds since midnight, in BIOS tick steps.
double Timer(Machine& m);

}  // namespace glowtype
