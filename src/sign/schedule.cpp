/*
 * Turns the text of a schedule into rows and errors, and answers which row is in force at a given
 * weekday and minute. ParseSchedule cuts the text into lines and words, has each field checked by
 * its own helper, and keeps a row only when all four fields pass. RuleAt then scans the rows in
 * file order, so their order is their priority, and ShowAt turns its answer into a show name. The
 * parser and the lookup share the day bits and minutes of ScheduleRow, where a row with from_min
 * above to_min passes midnight.
 */
#include "sign/schedule.h"

#include <array>

#include "platform/day_names.h"
#include "show/quickshow_file.h"
#include "toolkit/strings.h"

namespace glowtype {
namespace {

// The words are views into line, so they last only as long as its text; ParseSchedule copies what
// it keeps.
std::vector<std::string_view> SplitBlanks(std::string_view line) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

// The days bitmask of a DAYS word, or 0 when it does not parse. A range may
// pass the week end (Sat-Mon is Sat, Sun, Mon).
unsigned ParseDays(std::string_view word) {
  if (word == "*") return 0x7f;
  unsigned days = 0;
  size_t start = 0;
  // With <=, the empty item after a trailing comma is looked up too, not silently dropped.
  while (start <= word.size()) {
    size_t comma = word.find(',', start);
    std::string_view item = word.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      int d = DayOfName(item);
      if (d < 0) return 0;
      days |= 1u << d;
    } else {
      int a = DayOfName(item.substr(0, dash));
      int b = DayOfName(item.substr(dash + 1));
      if (a < 0 || b < 0) return 0;
      // The end is tested after the bit is set, so Mon-Mon gives one day and Sat-Mon runs 5, 6, 0,
      // giving 0x61.
      for (int d = a;; d = (d + 1) % 7) {
        days |= 1u << d;
        if (d == b) break;
      }
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return days;
}

// Minutes of the day of an HH:MM word (one or two hour digits), or -1.
// 24:00 only when allowEnd.
int ParseTime(std::string_view word, bool allowEnd) {
  size_t colon = word.find(':');
  // Exactly two characters must follow the colon, which keeps the digit indexes below in range:
  // 9:05 has its colon at 1 and size 4.
  if (colon == std::string_view::npos || colon < 1 || colon > 2 || word.size() != colon + 3) return -1;
  for (size_t i = 0; i < word.size(); ++i)
    if (i != colon && (word[i] < '0' || word[i] > '9')) return -1;
  int h = (colon == 2 ? (word[0] - '0') * 10 + (word[1] - '0') : word[0] - '0');
  int m = (word[colon + 1] - '0') * 10 + (word[colon + 2] - '0');
  if (m > 59) return -1;
  // As an end, 1440 lies above every minute of the day, so 18:00 to 24:00 still matches at 23:59.
  // 24:30 falls through to the hour check and is refused.
  if (h == 24 && m == 0 && allowEnd) return 1440;
  if (h > 23) return -1;
  return h * 60 + m;
}

}  // namespace

bool IsValidShowFileName(std::string_view name) {
  std::string upper = UpperCase(name);
  if (upper == UpperCase(kQuickShowFile)) return true;
  if (upper.size() < 5 || upper.substr(upper.size() - 4) != ".SHW") return false;
  return IsValidMessageName(std::string_view(upper).substr(0, upper.size() - 4));
}

Schedule ParseSchedule(std::string_view text) {
  Schedule schedule;
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = (end == std::string_view::npos) ? text.size() : end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    auto words = SplitBlanks(line);
    if (words.empty() || words[0][0] == '#') continue;
    // Only a fifth word can begin a comment; a # word earlier counts as a field.
    if (words.size() > 4 && words[4][0] == '#') words.resize(4);
    auto fail = [&](std::string reason) { schedule.errors.push_back({lineNumber, std::move(reason)}); };
    if (words.size() != 4) {
      fail("expected four fields: days, from, to, show");
      continue;
    }
    ScheduleRow row;
    row.line = lineNumber;
    row.days = ParseDays(words[0]);
    row.from_min = ParseTime(words[1], false);
    row.to_min = ParseTime(words[2], true);
    if (row.days == 0) {
      fail("bad days \"" + std::string(words[0]) + "\" (Mon..Sun, Mon-Fri, Sat,Sun or *)");
    } else if (row.from_min < 0) {
      fail("bad time \"" + std::string(words[1]) + "\" (HH:MM, 00:00 to 23:59)");
    } else if (row.to_min < 0) {
      // Equal times must not become a row: RuleAt would take 08:00 to 08:00 as passing midnight
      // and match around the clock.
      fail("bad time \"" + std::string(words[2]) + "\" (HH:MM, 00:00 to 24:00)");
    } else if (row.from_min == row.to_min) {
      fail("empty time range " + std::string(words[1]) + " to " + std::string(words[2]));
    } else if (!IsValidShowFileName(words[3])) {
      fail("bad show file \"" + std::string(words[3]) + "\" (fileconf.dat or NAME.SHW)");
    } else {
      row.show = std::string(words[3]);
      schedule.rows.push_back(std::move(row));
    }
  }
  return schedule;
}

// The pointer is into schedule.rows, so it holds only while those rows stay unchanged.
const ScheduleRow* RuleAt(const Schedule& schedule, int weekday, int minuteOfDay) {
  int yesterday = (weekday + 6) % 7;
  for (const auto& row : schedule.rows) {
    bool today = (row.days >> weekday) & 1u;
    bool match;
    if (row.from_min < row.to_min) {
      match = today && minuteOfDay >= row.from_min && minuteOfDay < row.to_min;
    } else {  // passes midnight: the evening on its own days, the morning after
      // For Fri 22:00 to 02:00, Saturday 01:00 is minute 60: Friday's bit is set and 60 < 120, so
      // it matches.
      match = (today && minuteOfDay >= row.from_min) || (((row.days >> yesterday) & 1u) && minuteOfDay < row.to_min);
    }
    if (match) return &row;
  }
  return nullptr;
}

std::optional<std::string> ShowAt(const Schedule& schedule, int weekday, int minuteOfDay) {
  // Nothing says when to be off: a file emptied or only begun must not
  // leave the sign black for good.
  if (schedule.rows.empty()) return std::string(kQuickShowFile);
  if (const ScheduleRow* row = RuleAt(schedule, weekday, minuteOfDay)) return row->show;
  return std::nullopt;
}

}  // namespace glowtype
