// The machine the program believes it runs on, as every toolkit routine
// needs it: the host, its screen, the files, the random generator, and the
// toolkit's own state (the colour state and the text cursor), which outlive
// every return to the main menu.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/screen.h"
#include "toolkit/random.h"

namespace glowtype {

struct Machine {
  Machine(Host& h, Files& f) : host(h), screen(h.screen()), files(f) {}

  Host& host;
  Screen& screen;
  Files& files;
  Random random;

  // Colour state: high byte foreground, low byte background (0-15 each).
  uint16_t colorState = 0x0700;
  // Text cursor, 0-based: row 0-29, column 0-79.
  int cursorRow = 0;
  int cursorCol = 0;

  int foreground() const { return colorState >> 8; }
  int background() const { return colorState & 0xFF; }
};

}  // namespace glowtype
