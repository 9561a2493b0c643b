// The simulated host's display power: a stand-in that switches nothing and
// says each switch, with its virtual time of day, on standard error
// ("glowtype-sim: display asleep at 12:03:00"), so that scenarios see when
// the sign sleeps and wakes the display.
#pragma once

#include "platform/display_switch.h"
#include "platform/sim/sim_host.h"

namespace glowtype {

DisplaySwitch SimDisplaySwitch(SimHost& host);

}  // namespace glowtype
