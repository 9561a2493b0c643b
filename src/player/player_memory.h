// What the player and the effects keep from one message or run to the
// next (until the return to the main menu discards it).
#pragma once

#include <array>
#include <cstdint>

namespace glowtype {

struct TwisterMemory {
  int stepCounter = 0;
  int ringPosition = 0;
  int count = 0;
};

struct PlayerMemory {
  bool blinkHidden = true;  // the next blink pass draws the text hidden
  TwisterMemory twister;
};

}  // namespace glowtype
