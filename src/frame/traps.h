// The disk trap's recovery. The traps themselves are the two handlers of
// the restart loop (program/program.cpp): the start trap around the steps
// up to the menu choice, whose recovery is the setup screen
// (SetupScreenRetrying), and the disk trap after it.
#pragma once

#include "toolkit/machine.h"

namespace glowtype {

// The disk trap's recovery: the one disk-error message in graphics mode,
// left only by Enter. The restart loop then returns to the main menu.
void DiskErrorHandler(Machine& m);
// The disk-error message alone, on a cleared graphics screen.
void DrawDiskErrorScreen(Machine& m);

}  // namespace glowtype
