// The glyphs of the small key-cap lettering: rows of '#' (ink) and '.'
// (no ink), 7 rows from the cap line to the baseline and up to two more
// for descenders.
#pragma once

#include <string>
#include <vector>

namespace glowtype::pictures {

// The rows of code c; empty when the lettering has no such glyph.
const std::vector<std::string>& SmallGlyph(char c);

}  // namespace glowtype::pictures
