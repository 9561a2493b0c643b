// What the player works with besides the machine and the message it
// plays: the stroke font, the palette and fade tables, whether the screen
// is shown or faded out, and what it keeps from one message to the next.
#pragma once

#include "player/fade_tables.h"
#include "player/player_memory.h"
#include "player/stroke_font.h"

namespace glowtype {

struct PlayerState {
  PaletteTable paletteTable{};
  FadeTable fadeTable{};
  int screenVisible = 1;
  StrokeFontArray strokeFont;
  PlayerMemory memory;
};

}  // namespace glowtype
