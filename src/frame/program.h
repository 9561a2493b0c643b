// The program entry: start-up, the restart loop with its two error traps,
// the main menu and the quit. Both programs (glowtype, glowtype-sim) call
// it with the machine their host makes.
#pragma once

#include <string>

#include "toolkit/machine.h"

namespace glowtype {

// commandTail: the program's arguments joined by blanks. Returns the exit
// code (0 on quit). A HostShutdown from the host passes through.
int RunProgram(Machine& m, const std::string& commandTail);

}  // namespace glowtype
