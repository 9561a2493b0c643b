// The player's keyboard test: a waiting key is taken and dropped, and the
// caller then leaves by the stop path.
#pragma once

#include "frame/state.h"

namespace glowtype {

// True when a key was waiting (it has been taken from the keyboard).
bool TakeStopKey(Glowtype& g);

}  // namespace glowtype
