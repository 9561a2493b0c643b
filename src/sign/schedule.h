// schedule.txt: which show the sign plays by day and time. One line a
// rule, "DAYS FROM TO SHOW"; DAYS is Mon..Sun, a range Mon-Fri, a list
// Sat,Sun (items may be ranges) or *; FROM and TO are local HH:MM, FROM
// included, TO excluded (24:00 for the end of the day); a rule whose TO is
// not after its FROM passes midnight and belongs to the day it starts on.
// SHOW is fileconf.dat or NAME.SHW (a saved show under a message name).
// Blank lines and lines starting with # are ignored, as is a # word after
// the show. The first rule that matches wins; outside every rule the sign
// is off. A schedule without a rule (empty, only comments, or only lines
// that do not read) is no schedule: the saved show plays all day. Pure: no
// files, no clock.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glowtype {

// The most of schedule.txt that is read: a week of rules by the minute is
// far less; a larger file is a disk error. The web page writes no more.
inline constexpr size_t kMaxScheduleBytes = 64 << 10;

struct ScheduleRow {
  unsigned days = 0;  // bit 0 = Mon .. bit 6 = Sun
  int from_min = 0;   // minute of day 0..1439
  int to_min = 0;     // 1..1440; not after from_min: the rule passes midnight
  std::string show;   // as written in the file
  int line = 0;       // 1-based line of schedule.txt
};

struct ScheduleError {
  int line = 0;
  std::string reason;
};

struct Schedule {
  std::vector<ScheduleRow> rows;
  std::vector<ScheduleError> errors;
};

inline constexpr const char* kScheduleFile = "schedule.txt";

// Every line that parses becomes a row; every other non-blank, non-comment
// line an error with its line number. Line ends LF or CR LF.
Schedule ParseSchedule(std::string_view text);

// The show in force at weekday (0 = Mon .. 6 = Sun) and minuteOfDay
// (0..1439); nullopt when no rule matches (the sign is off); fileconf.dat
// when the schedule has no rule.
std::optional<std::string> ShowAt(const Schedule& schedule, int weekday, int minuteOfDay);
// The rule that is in force then (the first that matches), or null when
// none is; ShowAt is the show it names.
const ScheduleRow* RuleAt(const Schedule& schedule, int weekday, int minuteOfDay);

// True for the show file names a rule may name: fileconf.dat or NAME.SHW
// with NAME a valid message name, either without regard to case.
bool IsValidShowFileName(std::string_view name);

}  // namespace glowtype
