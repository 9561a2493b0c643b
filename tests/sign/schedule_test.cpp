#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sign/schedule.h"

namespace glowtype {
namespace {

// Monday is 0 and Sunday 6, the day numbers ShowAt takes.
enum Day { Mon, Tue, Wed, Thu, Fri, Sat, Sun };
// Minutes since midnight: At(18, 30) is 1110.
int At(int h, int m) { return h * 60 + m; }

// Mixes CRLF and LF endings, a blank line, a trailing comment, and day ranges, lists and the star,
// so one text covers the accepted forms.
constexpr const char* kWeek =
    "# days        from   to     show\r\n"
    "Mon-Fri       08:00  12:00  MORNING.SHW\r\n"
    "Mon-Fri       12:00  18:30  fileconf.dat\r\n"
    "\r\n"
    "Sat,Sun       10:00  16:00  WEEKEND.SHW   # weekends\r\n"
    "*             22:00  02:00  NIGHT.SHW\r\n"
    "Fri-Mon       06:00  24:00  LONG.SHW\n"
    "Wed           00:00  24:00  NEVER.SHW\n";

TEST(Schedule, WhichShowByDayAndTime) {
  Schedule s = ParseSchedule(kWeek);
  // The streamed errors[0] is evaluated only when the assertion fails, so an empty list is never
  // indexed.
  ASSERT_TRUE(s.errors.empty()) << s.errors[0].line << ": " << s.errors[0].reason;
  ASSERT_EQ(s.rows.size(), 6u);
  EXPECT_EQ(s.rows[2].line, 5);

  struct Case { int day, minute; std::optional<std::string> show; } cases[] = {
      {Mon, At(8, 0), "MORNING.SHW"},     // from included
      {Mon, At(11, 59), "MORNING.SHW"},
      {Mon, At(12, 0), "fileconf.dat"},   // to excluded, the next rule takes over
      {Fri, At(18, 29), "fileconf.dat"},
      {Tue, At(18, 30), std::nullopt},    // between rules: off
      {Tue, At(7, 59), std::nullopt},
      {Sat, At(10, 0), "WEEKEND.SHW"},    // first match wins over LONG
      {Sat, At(9, 0), "LONG.SHW"},        // a range passing the week end
      {Mon, At(6, 0), "LONG.SHW"},
      {Tue, At(6, 0), std::nullopt},
      {Sun, At(23, 59), "NIGHT.SHW"},     // first match wins over LONG
      {Mon, At(0, 0), "NIGHT.SHW"},       // Sunday's night goes on into Monday
      {Mon, At(1, 59), "NIGHT.SHW"},
      {Mon, At(2, 0), std::nullopt},
      {Wed, At(1, 0), "NIGHT.SHW"},       // Tuesday's night before Wednesday's own rule
      {Wed, At(2, 0), "NEVER.SHW"},
      {Wed, At(23, 59), "NIGHT.SHW"},     // NIGHT is the earlier line
      {Thu, At(0, 0), "NIGHT.SHW"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowAt(s, c.day, c.minute), c.show) << c.day << " " << c.minute;
}

TEST(Schedule, MidnightRuleBelongsToTheDayItStarts) {
  Schedule s = ParseSchedule("Sat 23:00 01:00 LATE.SHW\n");
  ASSERT_EQ(s.rows.size(), 1u);
  EXPECT_EQ(ShowAt(s, Sat, At(23, 0)), "LATE.SHW");
  EXPECT_EQ(ShowAt(s, Sun, At(0, 59)), "LATE.SHW");
  EXPECT_EQ(ShowAt(s, Sun, At(23, 30)), std::nullopt);  // Sunday evening is not in it
  EXPECT_EQ(ShowAt(s, Sat, At(0, 30)), std::nullopt);   // nor Saturday's early morning (Friday night)
  // Day names match in lower case and a one-digit hour is accepted, while the show name comes back
  // in the case it was written.
  Schedule sunday = ParseSchedule("sun 23:00 1:00 late.shw\n");  // the week wraps to Monday
  EXPECT_EQ(ShowAt(sunday, Mon, At(0, 30)), "late.shw");
  EXPECT_EQ(ShowAt(sunday, Sat, At(0, 30)), std::nullopt);
}

TEST(Schedule, BadLinesAreReportedWithTheirNumbersAndTheRestHolds) {
  Schedule s = ParseSchedule(
      "Mon-Fry 08:00 12:00 A.SHW\n"       // 1
      "Mon 8:00 12:60 A.SHW\n"            // 2
      "Mon 24:00 12:00 A.SHW\n"           // 3
      "Mon 08:00 08:00 A.SHW\n"           // 4
      "Mon 08:00 09:00 ../etc/passwd\n"   // 5
      "Mon 08:00 09:00 TOOLONGNAME.SHW\n" // 6
      "Mon 08:00 09:00\n"                 // 7
      "Mon 08:00 09:00 A.SHW extra\n"     // 8
      "  # an indented comment\n"         // 9
      "Tue 08:00 09:00 GOOD.SHW\n"        // 10
      "Mon,,Tue 08:00 09:00 A.SHW\n"      // 11
      "Mon 0800 09:00 A.SHW\n");          // 12
  ASSERT_EQ(s.rows.size(), 1u);
  EXPECT_EQ(s.rows[0].line, 10);
  EXPECT_EQ(ShowAt(s, Tue, At(8, 30)), "GOOD.SHW");
  std::vector<int> lines;
  for (const auto& e : s.errors) {
    lines.push_back(e.line);
    EXPECT_FALSE(e.reason.empty());
  }
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12}));
  EXPECT_NE(s.errors[0].reason.find("Mon-Fry"), std::string::npos);
  EXPECT_NE(s.errors[4].reason.find("../etc/passwd"), std::string::npos);
}

// Without a rule nothing says when to be off: the saved show all day.
TEST(Schedule, ATextWithoutRulesIsNoScheduleSoTheSavedShowPlaysAllDay) {
  for (const char* text : {"", "\n\r\n", "# to be written\n# days from to show\n", "Mon-Fry 08:00 18:00 A.SHW\n"}) {
    Schedule s = ParseSchedule(text);
    EXPECT_TRUE(s.rows.empty()) << text;
    for (int day : {Mon, Sun})
      for (int minute : {0, At(12, 0), At(23, 59)}) EXPECT_EQ(ShowAt(s, day, minute), "fileconf.dat") << text;
  }
  EXPECT_EQ(ShowAt(ParseSchedule("Mon 08:00 09:00 A.SHW\n"), Mon, At(12, 0)), std::nullopt);
}

}  // namespace
}  // namespace glowtype
