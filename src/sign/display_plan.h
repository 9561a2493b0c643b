// When the display sleeps: after the screen has been black for the
// schedule ("off") for a while, until a minute before the next rule
// starts; never while the sign waits for files (that is a fault to see).
// And display.txt in the sign's own folder signs/NAME, the page's
// "screen off now" / "screen on now" for that sign:
//   off until 2027-01-04T08:00   (asleep until then)
//   off                          (asleep until "on")
//   on                           (awake now; the schedule takes over again)
// Pure: no files, no clock.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host.h"
#include "sign/schedule.h"

namespace glowtype {

inline constexpr const char* kDisplayOrderFile = "display.txt";
inline constexpr size_t kMaxDisplayOrderBytes = 256;
// The display wakes this long before a rule starts, so that the screen is
// lit when the show begins.
inline constexpr int kWakeAheadSeconds = 60;

struct DisplayOrder {
  bool off = false;
  std::string until;  // off: "YYYY-MM-DDTHH:MM" local time, "" for until "on"
  friend bool operator==(const DisplayOrder&, const DisplayOrder&) = default;
};

// nullopt for a text that is no order.
std::optional<DisplayOrder> ParseDisplayOrder(std::string_view text);
std::string FormatDisplayOrder(const DisplayOrder& order);

// "YYYY-MM-DDTHH:MM" of a local time.
std::string MinuteStamp(const LocalTime& t);
// The local time `seconds` on from t (across days, months and years).
LocalTime TimeAfter(const LocalTime& t, int seconds);

// When the next rule starts after now (a minute at which a show is in
// force that was not a minute before), within a week; nullopt when none
// does, or there is no schedule (schedule nullptr or without rules).
std::optional<LocalTime> NextRuleStart(const Schedule* schedule, const LocalTime& now);

struct DisplayFacts {
  const Schedule* schedule = nullptr;  // nullptr: no schedule.txt
  LocalTime now;
  double offSeconds = -1;  // how long the screen has been black for the schedule; < 0: it is not
  int offAfterMinutes = 2; // 0: the schedule never sleeps the display
  std::optional<DisplayOrder> order;  // display.txt, when it is in force
  bool asleep = false;     // what the display was last told
};

enum class DisplayStep { Stay, Sleep, Wake };

DisplayStep DecideDisplay(const DisplayFacts& facts);

}  // namespace glowtype
