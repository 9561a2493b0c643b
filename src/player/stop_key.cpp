/*
 * Reads one key and reports whether there was one; an empty result means none was waiting.
 */
#include "player/stop_key.h"

#include "toolkit/keys.h"

namespace glowtype {

bool TakeStopKey(Glowtype& g) { return !ReadKey(g.m).empty(); }

}  // namespace glowtype
