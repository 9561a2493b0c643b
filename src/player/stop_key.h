// The player's keyboard test: a waiting key is taken and dropped, and the
// caller then leaves by the stop path.
#pragma once

#include "toolkit/machine.h"

namespace glowtype {

// True when a key was waiting (it has been taken from the keyboard).
bool TakeStopKey(Machine& m);

}  // namespace glowtype
