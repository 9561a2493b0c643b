/*
 * Defines the standard palette and the two mode changes, which both clear the pixels, reload that
 * palette and move the change counter, even when the mode stays the same.
 */
#include "platform/screen.h"

namespace glowtype {

const Palette kStandardPalette = {{
    {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
    {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
    {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
    {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63},
}};

void Screen::setGraphicsMode() {
  mode = VideoMode::Graphics;
  pixels.fill(0);
  dac = kStandardPalette;
  touch();
}

void Screen::setTextMode() {
  mode = VideoMode::Text;
  pixels.fill(0);
  dac = kStandardPalette;
  touch();
}

}  // namespace glowtype
