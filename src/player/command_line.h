// Reading the numbers out of a "%%" command line.
#pragma once

#include <string_view>

namespace glowtype {

// The number that characters first..first + count - 1 (1-based) spell,
// read the way BASIC's VAL reads it: blanks anywhere are ignored, an
// optional sign, digits, an optional fraction and exponent (E or D);
// anything else ends it. No digits (or characters beyond the text) give 0.
double CommandValue(std::string_view text, int first, int count);

}  // namespace glowtype
