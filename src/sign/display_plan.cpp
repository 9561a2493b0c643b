/*
 * Decides when a display sleeps or wakes, from an order, an idle time and a schedule, all handed
 * in by the caller. ParseDisplayOrder and FormatDisplayOrder turn an order's text into a
 * DisplayOrder and back. DecideDisplay lets an order outrank the idle time, and compares times as
 * the text that MinuteStamp makes.
 */
#include "sign/display_plan.h"

#include <cstdio>

#include "toolkit/strings.h"

namespace glowtype {

namespace {

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

bool Digits(std::string_view s, size_t at, size_t n) {
  if (at + n > s.size()) return false;
  for (size_t i = at; i < at + n; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Does not check its characters, so Digits must have accepted the same range first.
int Number(std::string_view s, size_t at, size_t n) {
  int v = 0;
  for (size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
  return v;
}

// "YYYY-MM-DDTHH:MM" with a real date and time.
bool IsMinuteStamp(std::string_view s) {
  // The length is tested first, so the fixed positions after it can be read.
  if (s.size() != 16 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':') return false;
  if (!Digits(s, 0, 4) || !Digits(s, 5, 2) || !Digits(s, 8, 2) || !Digits(s, 11, 2) || !Digits(s, 14, 2)) return false;
  const int year = Number(s, 0, 4), month = Number(s, 5, 2), day = Number(s, 8, 2);
  return month >= 1 && month <= 12 && day >= 1 && day <= DaysIn(year, month) && Number(s, 11, 2) < 24 &&
         Number(s, 14, 2) < 60;
}

}  // namespace

std::optional<DisplayOrder> ParseDisplayOrder(std::string_view text) {
  // One line: its end (LF or CR LF) and blanks around it aside.
  if (text.ends_with('\n')) text.remove_suffix(1);
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
  const std::string line = TrimBlanks(text);
  if (line == "on") return DisplayOrder{false, ""};
  if (line == "off") return DisplayOrder{true, ""};
  constexpr std::string_view kOffUntil = "off until ";
  if (line.starts_with(kOffUntil)) {
    const std::string until = TrimBlanks(line.substr(kOffUntil.size()));
    // An impossible date such as 2023-02-29 makes the whole order invalid; it does not become a
    // plain "off".
    if (IsMinuteStamp(until)) return DisplayOrder{true, until};
  }
  return std::nullopt;
}

std::string FormatDisplayOrder(const DisplayOrder& order) {
  if (!order.off) return "on\n";
  return order.until.empty() ? "off\n" : "off until " + order.until + "\n";
}

std::string MinuteStamp(const LocalTime& t) {
  char text[32];
  // Zero-padded fields from year down to minute make text order equal time order, which
  // DecideDisplay relies on.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", t.year, t.month, t.day, t.secondOfDay / 3600,
                t.secondOfDay / 60 % 60);
  return text;
}

LocalTime TimeAfter(const LocalTime& t, int seconds) {
  LocalTime r = t;
  long long second = static_cast<long long>(r.secondOfDay) + seconds;
  // Carries day by day: 31 December 23:59 plus 120 seconds gives 1 January 00:01 of the next year.
  while (second >= 86400) {
    second -= 86400;
    r.weekday = (r.weekday + 1) % 7;
    if (++r.day > DaysIn(r.year, r.month)) {
      r.day = 1;
      if (++r.month > 12) {
        r.month = 1;
        ++r.year;
      }
    }
  }
  r.secondOfDay = static_cast<int>(second);
  return r;
}

std::optional<LocalTime> NextRuleStart(const Schedule* schedule, const LocalTime& now) {
  if (!schedule || schedule->rows.empty()) return std::nullopt;
  const int minute = now.secondOfDay / 60;
  // A start needs a minute without a rule before it, so neither a rule already in force nor one
  // following directly on another counts.
  bool before = ShowAt(*schedule, now.weekday, minute).has_value();
  for (int k = 1; k <= 7 * 1440; ++k) {
    const int at = minute + k;
    const auto show = ShowAt(*schedule, (now.weekday + at / 1440) % 7, at % 1440);
    // Lands on the start of the minute: from 10:00:20 with k = 5, 300 - 20 = 280 seconds lead to
    // 10:05:00.
    if (show && !before) return TimeAfter(now, k * 60 - now.secondOfDay % 60);
    before = show.has_value();
  }
  return std::nullopt;
}

DisplayStep DecideDisplay(const DisplayFacts& f) {
  bool sleep = false;
  if (f.order && f.order->off) {
    // Sleep ends when the named minute begins. While that order is still present, the idle time
    // below is not consulted.
    sleep = f.order->until.empty() || MinuteStamp(f.now) < f.order->until;
  } else if (!f.order && f.offAfterMinutes > 0 && f.offSeconds >= f.offAfterMinutes * 60.0) {
    // A rule in force (a schedule changed under the black screen), or one
    // that starts within a minute, wakes the display.
    const bool ruleNow = f.schedule && !f.schedule->rows.empty() &&
                         ShowAt(*f.schedule, f.now.weekday, f.now.secondOfDay / 60).has_value();
    // Looking ahead can cross midnight, so the weekday also comes from TimeAfter.
    const bool ruleSoon = f.schedule && !f.schedule->rows.empty() &&
                          ShowAt(*f.schedule, TimeAfter(f.now, kWakeAheadSeconds).weekday,
                                 TimeAfter(f.now, kWakeAheadSeconds).secondOfDay / 60).has_value();
    sleep = !ruleNow && !ruleSoon;
  }
  // A step is given only on a change, so repeated calls with the same facts give Stay once asleep
  // matches.
  if (sleep == f.asleep) return DisplayStep::Stay;
  return sleep ? DisplayStep::Sleep : DisplayStep::Wake;
}

}  // namespace glowtype
