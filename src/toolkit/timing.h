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
// The speed figure for a measuring loop that spanned `ticks` timer ticks:
// 0 for 0 ticks, else (23 593 div ticks + 50) div 100 in unsigned 16-bit
// arithmetic; 15 or more for 1 to 16 ticks.
int SpeedFigure(int ticks);
// TIMER: seconds since midnight, in BIOS tick steps.
double Timer(Machine& m);

}  // namespace glowtype
