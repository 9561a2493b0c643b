// The real machine's clock and random source, for the programs beside the
// sign (the web program's sessions and logins); the program on the hosts
// never reads them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

namespace glowtype {

// Milliseconds of a clock that never goes back (not the time of day).
int64_t MonotonicMs();
// The local date and time now, by this machine's zone (the SDL host's
// clock for the sign, and the web program's for what it tells the sign).
LocalTime RealLocalTime();
// n bytes from the kernel's random source; throws std::runtime_error when
// it cannot give them.
std::string SystemRandomBytes(size_t n);

}  // namespace glowtype
