// The simulated host with its screen already in the graphics mode, for
// tests that draw without running a screen first. Its virtual clock moves
// only by what is charged or waited, so nowNs() measures drawing costs.
#pragma once

#include "platform/sim/sim_host.h"

namespace glowtype {

struct GraphicsSimHost : SimHost {
  GraphicsSimHost() { screen().setGraphicsMode(); }
};

}  // namespace glowtype
