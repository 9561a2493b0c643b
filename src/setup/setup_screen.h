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

// The setup screen as the start trap shows it: a failure after the screen
// was up (a save that failed, a font that would not load on F5) shows the
// screen anew, so the user can try again; a failure before it was up (its
// font file missing) is thrown on, since showing it again would fail the
// same way for ever.
void SetupScreenRetrying(Machine& m);

}  // namespace glowtype
