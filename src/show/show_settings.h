// The QuickShow settings and the names of the messages it plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glowtype {

inline constexpr int kShowListCapacity = 355;

// How a show repeats, by the number the show file stores for it. A show
// not yet set up holds 0 and plays as CONTINUOUS.
enum class Repeat : int16_t { Continuous = 1, Timed = 2, Counted = 3 };

struct ShowSettings {
  Repeat repeatMode{};
  int16_t displayOrder = 0;      // 1 RANDOM, 2 ALPHABETICAL
  int16_t messageCount = 0;
  int16_t timesToShow = 0;       // COUNTED
  int16_t timedHours = 0;        // TIMED
  int16_t timedMinutes = 0;
  int16_t delayMinutes = 0;
  int16_t delaySeconds = 0;
  int16_t intermissionType = 0;  // 0-8, see RunEffect
};

// ShowList(1..messageCount): bare names without ".MES"; element 0 unused.
using ShowList = std::vector<std::string>;

// The show in force: its settings and its list.
struct ShowState {
  ShowSettings show;
  ShowList showList;
};

}  // namespace glowtype
