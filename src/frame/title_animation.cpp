/*
 * Works out the segments from phase and step alone; the phase ranges keep each segment number
 * within 1 to 588.
 */
#include "frame/title_animation.h"

namespace glowtype {

namespace {

constexpr int kHeadColor = 7;
constexpr int kBrightColor = 15;
constexpr int kCoolingColor = 7;
constexpr int kSettledColor = 8;

}  // namespace

std::vector<SegmentDraw> TitleStepDraws(int phase, int k) {
  switch (phase) {
    case 1:
      return {{k, kHeadColor}};
    case 2:
      return {{k, kHeadColor}, {k - 13, kBrightColor}};
    case 3:
      return {{k, kHeadColor}, {k - 13, kBrightColor}, {k - 38, kCoolingColor}};
    case 4:
      return {{k, kHeadColor}, {k - 13, kBrightColor}, {k - 38, kCoolingColor}, {k - 50, kSettledColor}};
    // The head has passed the last segment: k now follows the bright front.
    case 5:
      // Phase 4 ends with its fronts at 588, 575, 550 and 538; step 576 here moves the bright one
      // on and repeats 550 and 538.
      return {{k, kBrightColor}, {k - 26, kCoolingColor}, {k - 38, kSettledColor}};
    case 6:
      return {{k, kCoolingColor}, {k - 13, kSettledColor}};
    case 7:
      return {{k, kSettledColor}};
    default:
      return {};
  }
}

}  // namespace glowtype
