// The title screen and main menu: the "vgaintro" picture, the title drawing
// built up in its colour wave, and the four items with the highlighted one
// drawn in inverted colours.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frame/state.h"
#include "frame/title_animation.h"

namespace glowtype {

// A menu item's area on the picture and where its saved image starts in
// the local image array.
struct MenuItemArea {
  int x1, y1, x2, y2;
  int start;
};
inline constexpr std::array<MenuItemArea, 4> kMenuItemAreas = {{{195, 239, 436, 265, 1},
                                                                {195, 266, 436, 292, 1700},
                                                                {195, 293, 436, 318, 3400},
                                                                {195, 320, 436, 346, 5100}}};

// titlelin.bit as the title drawing holds it (kTitleLineWords words).
// Throws DiskError when it is missing or larger than that.
std::vector<int16_t> LoadTitleLines(Files& files);
// Draws segment d.segment (1-588) of the title drawing in d.color.
void DrawTitleSegment(Machine& m, const std::vector<int16_t>& lines, const SegmentDraw& d);

// Returns with g.menuChoice set to 1-4. Throws DiskError when titlelin.bit
// is missing or damaged.
void TitleMenu(Glowtype& g);

}  // namespace glowtype
