// The title drawing's colour wave as data: the seven phases, and the
// segments each step draws, in order. The head draws segment k in grey;
// a bright front follows 13 segments behind, a cooling front 38 behind and
// a settling front in dark grey 50 behind, until all are dark grey.
#pragma once

#include <array>
#include <vector>

namespace glowtype {

inline constexpr int kTitleSegments = 588;
inline constexpr int kTitlePhases = 7;
// titlelin.bit: element 0 unused, then 588 segments of x1, y1, x2, y2.
inline constexpr int kTitleLineWords = 2357;
// Every segment is drawn displaced by this much.
inline constexpr int kTitleOffsetX = 105;
inline constexpr int kTitleOffsetY = 51;

struct PhaseRange {
  int first, last;  // k runs first..last
};
inline constexpr std::array<PhaseRange, kTitlePhases> kTitlePhaseRanges = {
    {{1, 13}, {14, 38}, {39, 50}, {51, 588}, {576, 588}, {563, 588}, {576, 588}}};

struct SegmentDraw {
  int segment;  // 1..588
  int color;
  friend bool operator==(const SegmentDraw&, const SegmentDraw&) = default;
};

// The segments step k of phase (1-7) draws, in drawing order.
std::vector<SegmentDraw> TitleStepDraws(int phase, int k);

}  // namespace glowtype
