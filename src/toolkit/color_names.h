// The names of the 16 colours, as the setup screen, the editor and the
// effects menu show them.
#pragma once

#include <array>
#include <string_view>

namespace glowtype {

// Colour 0-15 by name, blank-padded to 10 characters ("Black     ",
// "Lt-Magenta"); 10 blanks for a number outside 0-15.
inline std::string_view ColorName(int color) {
  static constexpr std::array<std::string_view, 16> kNames = {
      "Black     ", "Blue      ", "Green     ", "Cyan      ", "Red       ", "Magenta   ", "Brown     ", "White     ",
      "Grey      ", "Lt-Blue   ", "Lt-Green  ", "Lt-Cyan   ", "Lt-Red    ", "Lt-Magenta", "Yellow    ", "Lt-White  "};
  return color < 0 || color > 15 ? std::string_view("          ") : kNames[static_cast<size_t>(color)];
}

}  // namespace glowtype
