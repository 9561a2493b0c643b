// The title drawing of the main menu: the word GLOWTYPE in outlined block
// letters as 588 line segments, letter by letter from left to right and
// each outline traced in one run, so that the colour wave of the title
// animation runs around every letter in turn. The pieces of each outline
// get segments in proportion to their length, so the wave keeps an even
// pace.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace glowtype::pictures {

inline constexpr int kTitleSegments = 588;
inline constexpr int kTitleArrayWords = 2357;
// The title animation draws every segment displaced by this much.
inline constexpr int kTitleShiftX = 105;
inline constexpr int kTitleShiftY = 51;

struct Segment {
  int x1, y1, x2, y2;
};

// The segments in screen pixels, where the animation draws them.
std::vector<Segment> TitleSegmentsOnScreen();
// The array as titlelin.bit stores it: word 0 unused, then x1, y1, x2, y2
// of segment k at words 4k - 3 .. 4k, displacement taken off; the rest 0.
std::vector<int16_t> TitleArray();

}  // namespace glowtype::pictures
