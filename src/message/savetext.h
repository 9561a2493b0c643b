// SAVETEXT: the save dialog's frame, zooming open over the right half of
// the editor screen, with its headings, help text and the name boxes.
#pragma once

#include "toolkit/machine.h"

namespace glowtype {

void SAVETEXT(Machine& m);

}  // namespace glowtype
