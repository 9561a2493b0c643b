// Steps of the restart point that are more than one call.
#pragma once

#include "toolkit/machine.h"

namespace glowtype {

// Proves that config.dat exists and holds all seven items (the values are
// not kept), then clears the screen. Throws DiskError otherwise.
void ConfigurationCheck(Machine& m);

// CLS: the whole graphics screen to colour 0, or a blank text screen.
void ClearScreen(Machine& m);

}  // namespace glowtype
