// The setup screen (module SETUP): the five default settings of new
// messages over the "stepic" picture, changed with F1-F5 while the word
// "Test" is drawn with them, saved to config.dat with F10.
#pragma once

#include "toolkit/machine.h"

namespace glowtype {

// Leaves the whole screen cleared to colour 0; config.dat is rewritten
// only when the user saved with F10. A failure while reading config.dat
// gives the defaults; any other failure (the font file, the write) throws
// DiskError to the caller's trap.
void SetupScreen(Machine& m);

}  // namespace glowtype
