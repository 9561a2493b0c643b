// Reads the text grid off the screen: each 8x16 cell that matches a BIOS
// glyph in some foreground/background pair gives that character, a cell of
// one colour gives a blank, anything else gives "▒". This is how tests and
// the simulated host's --text say what a person sees.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace glowtype {

// The 30 lines of 80 characters, UTF-8, without line ends.
std::vector<std::string> ScreenText(const Screen& screen);
// One line (0-based row) of the grid.
std::string ScreenTextRow(const Screen& screen, int row);

// Code page 437 <-> UTF-8, through iconv.
std::string Cp437ToUtf8(std::string_view cp437);
// Empty when the character has no code page 437 code.
std::string Utf8ToCp437(std::string_view utf8);

// The length of the UTF-8 character that starts with this byte, 1 to 4;
// 0 when it cannot start one.
size_t Utf8Length(unsigned char lead);

}  // namespace glowtype
