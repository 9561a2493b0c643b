/*
 * Reads the keyboard once; an empty result means no key waited.
 */
#include "player/stop_key.h"

#include "toolkit/keys.h"

namespace glowtype {

bool TakeStopKey(Machine& m) { return !ReadKey(m).empty(); }

}  // namespace glowtype
