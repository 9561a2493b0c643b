// The days of the week by name, Monday first as LocalTime::weekday counts
// them: as schedule.txt, the sim's --start-day and the web page write
// them, and read back in any case.
#pragma once

#include <array>
#include <string_view>

#include "platform/ascii_case.h"

namespace glowtype {

inline constexpr std::array<const char*, 7> kDayNames = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

// The weekday 0 (Mon) .. 6 (Sun) a name stands for, in any case; -1 for
// a word that names no day.
inline int DayOfName(std::string_view name) {
  const std::string lower = AsciiLower(name);
  for (int d = 0; d < 7; ++d)
    if (lower == AsciiLower(kDayNames[d])) return d;
  return -1;
}

}  // namespace glowtype
