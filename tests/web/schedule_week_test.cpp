// The week view's stretches, as the sign reads schedule.txt.
#include <gtest/gtest.h>

#include "web/schedule_week.h"

namespace glowtype {
namespace {

using nlohmann::json;

// The line is the rule's place in the text, counted from 1; 0 stands for the saved show, which no
// rule names.
json Block(const char* from, const char* to, const char* show, int line) {
  return {{"from", from}, {"to", to}, {"show", show}, {"line", line}};
}

TEST(ScheduleWeek, FirstMatchMidnightAnd2400ReadAsTheSignReadsThem) {
  const json week = ScheduleWeekJson(
      "# shop\n"
      "Mon-Fri 08:00 18:00 fileconf.dat\n"
      "Mon 12:00 14:00 LUNCH.SHW\n"  // under the first rule: never in force
      "Fri 22:00 02:00 NIGHT.SHW\n"  // passes midnight into Saturday
      "Sun 20:00 24:00 LATE.SHW\n"
      "Sun 08:00 12:00 A.SHW\n"
      "Sun 12:00 14:00 A.SHW\n");  // the same show, another rule: its own block
  ASSERT_EQ(week["days"].size(), 7u);
  EXPECT_EQ(week["noRules"], false);
  EXPECT_EQ(week["days"][0], json::array({Block("08:00", "18:00", "fileconf.dat", 2)}));
  EXPECT_EQ(week["days"][4],
            json::array({Block("08:00", "18:00", "fileconf.dat", 2), Block("22:00", "24:00", "NIGHT.SHW", 4)}));
  EXPECT_EQ(week["days"][5], json::array({Block("00:00", "02:00", "NIGHT.SHW", 4)}));
  EXPECT_EQ(week["days"][6], json::array({Block("08:00", "12:00", "A.SHW", 6), Block("12:00", "14:00", "A.SHW", 7),
                                          Block("20:00", "24:00", "LATE.SHW", 5)}));
}

TEST(ScheduleWeek, NoRuleIsTheSavedShowAllWeek) {
  // The third text has a line, but its day is misspelt, so it counts as no rule.
  for (const char* text : {"", "# nothing yet\n", "Mon-Fry 08:00 09:00 fileconf.dat\n"}) {
    const json week = ScheduleWeekJson(text);
    EXPECT_EQ(week["noRules"], true) << text;
    for (const json& day : week["days"]) EXPECT_EQ(day, json::array({Block("00:00", "24:00", "fileconf.dat", 0)})) << text;
  }
}

}  // namespace
}  // namespace glowtype
