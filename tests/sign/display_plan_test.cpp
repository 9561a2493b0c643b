// When the sign puts the display to sleep and wakes it, moment by moment,
// and what display.txt may say.
#include <gtest/gtest.h>

#include "sign/display_plan.h"

namespace glowtype {
namespace {

// Saturday 6 January 2024 at hh:mm:ss.
LocalTime Sat(int hh, int mm, int ss = 0) { return LocalTime{2024, 1, 6, 5, hh * 3600 + mm * 60 + ss}; }

TEST(DisplayPlan, SleepsAfterTheBlackOfOffAndWakesAMinuteBeforeTheNextRule) {
  const Schedule schedule = ParseSchedule("Sat 08:00 09:00 fileconf.dat\nSat 12:00 13:00 OTHER.SHW\n");
  // Here the rule runs to 10:00, so at 9:30 a show is due although the display has been black for
  // 1800 seconds: it must wake.
  const Schedule changed = ParseSchedule("Sat 08:00 10:00 fileconf.dat\n");
  // An order outranks the schedule: at 11:59:30 the schedule alone would have the display awake
  // for the noon rule, but the order holds it asleep until 12:00.
  const DisplayOrder offUntilNoon{true, "2024-01-06T12:00"};
  struct Moment {
    const char* what;
    // Null means no schedule, hence no rule ahead to wake for; the display still sleeps once the
    // wait is over.
    const Schedule* schedule;
    LocalTime now;
    // Seconds of black so far; -1 when the sign is not off, as when it plays, waits for files or
    // was woken by a key.
    double offSeconds;
    // The state before the decision. The step names only a change, so Stay is the answer both for
    // a lit display that should stay lit and for a sleeping one that should sleep on.
    bool asleep;
    std::optional<DisplayOrder> order;
    // Minutes of black before sleep: 120 seconds are enough for 2 but not for 10. With 0 the
    // schedule never causes sleep, yet an order of off still does.
    int offAfter;
    DisplayStep step;
  };
  const Moment moments[] = {
      {"a rule's end: black, still lit", &schedule, Sat(9, 0), 0, false, {}, 2, DisplayStep::Stay},
      {"a minute later, still lit", &schedule, Sat(9, 1), 60, false, {}, 2, DisplayStep::Stay},
      {"2 minutes black: asleep", &schedule, Sat(9, 2), 120, false, {}, 2, DisplayStep::Sleep},
      {"asleep stays asleep", &schedule, Sat(11, 0), 7080, true, {}, 2, DisplayStep::Stay},
      {"a minute and a second before the rule: asleep", &schedule, Sat(11, 58, 59), 10739, true, {}, 2,
       DisplayStep::Stay},
      {"a minute before the next rule: awake", &schedule, Sat(11, 59), 10740, true, {}, 2, DisplayStep::Wake},
      {"woken before the rule stays awake", &schedule, Sat(11, 59, 30), 10770, false, {}, 2, DisplayStep::Stay},
      {"a key while asleep: no longer off", &schedule, Sat(10, 0), -1, true, {}, 2, DisplayStep::Wake},
      {"a schedule changed while asleep: a rule in force", &changed, Sat(9, 30), 1800, true, {}, 2,
       DisplayStep::Wake},
      {"waiting for files is never asleep", &schedule, Sat(8, 30), -1, false, {}, 2, DisplayStep::Stay},
      {"a longer wait asked for", &schedule, Sat(9, 2), 120, false, {}, 10, DisplayStep::Stay},
      {"0: the schedule never sleeps it", &schedule, Sat(11, 0), 7200, false, {}, 0, DisplayStep::Stay},
      {"no rule all week ahead: asleep", nullptr, Sat(9, 5), 300, false, {}, 2, DisplayStep::Sleep},
      {"off now while playing", &schedule, Sat(8, 30), -1, false, offUntilNoon, 2, DisplayStep::Sleep},
      {"off now holds to its time", &schedule, Sat(11, 59, 30), 10770, true, offUntilNoon, 2, DisplayStep::Stay},
      {"off now is over at its time", &schedule, Sat(12, 0), -1, true, offUntilNoon, 2, DisplayStep::Wake},
      {"off until on", &schedule, Sat(8, 30), -1, false, DisplayOrder{true, ""}, 0, DisplayStep::Sleep},
      {"on wakes it while the schedule is off", &schedule, Sat(10, 0), 4000, true, DisplayOrder{false, ""}, 2,
       DisplayStep::Wake},
  };
  for (const Moment& m : moments) {
    // The facts are filled by place, in another order than the table's fields: offAfter comes
    // before order and asleep.
    DisplayFacts facts{m.schedule, m.now, m.offSeconds, m.offAfter, m.order, m.asleep};
    EXPECT_EQ(DecideDisplay(facts), m.step) << m.what;
  }
}

// The search crosses month ends by the real calendar: from Monday 26 February 2024, seven days on
// is 4 March, because that February has 29 days.
TEST(DisplayPlan, TheNextRuleStartIsFoundAcrossDaysAndTheYearsEnd) {
  const Schedule schedule = ParseSchedule("Mon 08:00 09:00 fileconf.dat\n");
  // Sunday 31 December 2023, 20:00: the rule on Monday 1 January 2024.
  const auto next = NextRuleStart(&schedule, LocalTime{2023, 12, 31, 6, 20 * 3600 + 15});
  // Stops the test here if nothing was found, since the next line reads the value.
  ASSERT_TRUE(next);
  EXPECT_EQ(MinuteStamp(*next), "2024-01-01T08:00");
  // Within a rule, the next start is next week's.
  EXPECT_EQ(MinuteStamp(*NextRuleStart(&schedule, LocalTime{2024, 2, 26, 0, 8 * 3600 + 30 * 60})),
            "2024-03-04T08:00");  // 2024 is a leap year
  EXPECT_FALSE(NextRuleStart(nullptr, Sat(9, 0)));
  const Schedule empty = ParseSchedule("# nothing\n");
  EXPECT_FALSE(NextRuleStart(&empty, Sat(9, 0)));
}

TEST(DisplayPlan, DisplayTxtIsOnOffOrOffUntilAMinute) {
  EXPECT_EQ(ParseDisplayOrder("on\n"), (DisplayOrder{false, ""}));
  EXPECT_EQ(ParseDisplayOrder(" off\r\n"), (DisplayOrder{true, ""}));
  EXPECT_EQ(ParseDisplayOrder("off until 2027-01-04T08:00\n"), (DisplayOrder{true, "2027-01-04T08:00"}));
  // Near misses, each refused whole: a day that February lacks, hour 24, seconds after the minute,
  // a second line.
  for (const char* bad : {"", "of", "off until", "off until tomorrow", "off until 2027-02-30T08:00",
                          "off until 2027-01-04T24:00", "off until 2027-01-04T08:00:00", "on\non"})
    EXPECT_FALSE(ParseDisplayOrder(bad)) << bad;
  // Compares orders and not texts, since several spellings, such as " off\r\n" and "off", mean the
  // same order.
  for (const DisplayOrder& order : {DisplayOrder{false, ""}, DisplayOrder{true, ""}, DisplayOrder{true, "2027-01-04T08:00"}})
    EXPECT_EQ(ParseDisplayOrder(FormatDisplayOrder(order)), order);
}

}  // namespace
}  // namespace glowtype
