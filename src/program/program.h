// The program entry: start-up, the restart loop with its error traps, the
// main menu and the quit, and sign mode's way into the same screens. Both
// programs (glowtype, glowtype-sim) call it with the machine their host
// makes.
#pragma once

#include <string>

#include "sign/sign_show.h"
#include "toolkit/machine.h"

namespace glowtype {

// commandTail: the program's arguments that are not "--" options, joined
// by blanks. Returns the exit code (0 on quit). A HostShutdown from the
// host passes through; anything else that escapes (out of memory, say)
// ends the program in text mode with "glowtype: <what happened>" on stderr
// and code 1. With sign.on the program starts in the saved show
// instead of the title screen (unless the tail asks for the setup screen
// alone).
int RunProgram(Machine& m, const std::string& commandTail, const SignOptions& sign = {});

}  // namespace glowtype
