// The live sample of the setup screen: the settings' values and the word
// "Test" in five rows of the sample box.
#pragma once

#include <string>

#include "player/stroke_font.h"
#include "setup/setup_rules.h"
#include "toolkit/machine.h"

namespace glowtype {

// Fills the sample box with the screen colour and writes the five values
// in colour 14 on 0 at column 63 of rows 25-29.
void DrawSetupValues(Machine& m, const SetupValues& v);

// Draws "Test" in five rows at the working speed, looking for a key before
// each row and after each letter. Returns the key that stopped the drawing,
// or "" when all five rows were drawn.
std::string DrawSetupSample(Machine& m, const StrokeFontArray& font, const SetupValues& v);

}  // namespace glowtype
