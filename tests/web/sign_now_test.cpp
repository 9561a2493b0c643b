// The Now tab's facts: the state as the sign wrote it, how long since it
// was heard from, and why it is off by its own schedule rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "web/sign_now.h"

namespace glowtype {
namespace {

// A fixed zone, so that local times read the same on every machine.
class SignNow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  // Friday 2027-01-01 22:10:00 UTC.
  static constexpr std::time_t kNow = 1798841400;
};

TEST_F(SignNow, NoStatusFileIsNoSignRunning) {
  const auto j = SignNowJson({}, kNow);
  EXPECT_EQ(j["running"], false);
  EXPECT_FALSE(j.contains("state"));
}

// "Last seen" is by this machine's clock: since the status arrived here,
// whatever the sign's clock wrote in it; without an arrival time, from
// updated:, else from the file's time.
TEST_F(SignNow, TheAgeIsSinceTheStatusArrivedHereWhateverTheSignsClock) {
  struct Case {
    const char* text;
    std::optional<int64_t> arrived, mtime;
    int64_t ago;
    bool silent;
  };
  const Case cases[] = {
      {"state: playing\nupdated: 2027-01-01T22:03:00\n", kNow - 30, kNow - 420, 30, false},  // a clock 7 min slow
      {"state: playing\nupdated: 2027-01-01T22:30:00\n", kNow - 600, kNow, 600, true},       // a fast one, gone quiet
      {"state: playing\nupdated: 2027-01-01T22:03:00\n", kNow - 420, kNow - 420, 420, true},
      {"state: playing\n", kNow - 120, kNow, 120, false},  // two minutes is not yet silent
      {"state: playing\n", kNow + 5, kNow, 0, false},      // never a negative age
      {"state: playing\nupdated: 2027-01-01T22:09:30\n", std::nullopt, kNow - 3600, 30, false},
      {"state: playing\nupdated: yesterday\n", std::nullopt, kNow - 5, 5, false},  // a time that does not read
      {"state: playing\n", std::nullopt, kNow - 600, 600, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto j = SignNowJson({.status = c.text, .statusMtime = c.mtime, .screenMtimeMs = {}, .screenRequested = false,
                                .schedule = {}, .statusArrived = c.arrived},
                               kNow);
    EXPECT_EQ(j["running"], true);
    EXPECT_EQ(j["heardSecondsAgo"], c.ago);
    EXPECT_EQ(j["silent"], c.silent);
  }
}

TEST_F(SignNow, EveryFieldTheSignWroteIsPassedOn) {
  const auto j = SignNowJson({.status = "state: stopped by a key\nscreen: editor\nshow: fileconf.dat\nmessage: \n",
                              .statusMtime = kNow, .screenMtimeMs = kNow * 1000 - 250, .screenRequested = true, .schedule = {}},
                             kNow);
  EXPECT_EQ(j["state"], "stopped by a key");
  EXPECT_EQ(j["screen"], "editor");
  EXPECT_EQ(j["show"], "fileconf.dat");
  EXPECT_EQ(j["screenTimeMs"], kNow * 1000 - 250);
  EXPECT_EQ(j["screenRequested"], true);
  EXPECT_FALSE(j.contains("offReason"));
  EXPECT_EQ(SignNowJson({.status = "garbage", .statusMtime = kNow, .screenMtimeMs = {}, .screenRequested = false, .schedule = {}}, kNow)["state"], "unknown");
}

TEST_F(SignNow, AClockOffMoreThanThirtySecondsIsFlagged) {
  for (const auto& [offset, warning] : std::vector<std::pair<int64_t, std::string>>{
           {-150, "clock 2 min 30 s slow: check NTP"}, {31, "clock 31 s fast: check NTP"},
           {-3720, "clock 1 h 2 min slow: check NTP"}, {120, "clock 2 min fast: check NTP"}})
    EXPECT_EQ(ClockWarning(offset), warning);
  // Written at 10:00:00 in UTC-05:00, arrived at 15:02:30 UTC: 150 s slow.
  const auto arrived = ParseSignTimeInZone("2027-01-01T15:02:30", "+00:00");
  ASSERT_TRUE(arrived);
  const auto j = SignNowJson({.status = "state: off\nupdated: 2027-01-01T10:00:00\nzone: -05:00\n", .statusMtime = {},
                              .screenMtimeMs = {}, .screenRequested = false, .schedule = {}, .statusArrived = arrived},
                             *arrived + 10);
  EXPECT_EQ(j["clockOffsetSeconds"], -150);
  EXPECT_EQ(j["clockWarning"], "clock 2 min 30 s slow: check NTP");
  EXPECT_EQ(j["heardSecondsAgo"], 10);
  for (const char* zone : {"", "+1", "05:00", "+25:00", "+01:00x"})
    EXPECT_FALSE(ParseSignTimeInZone("2027-01-01T10:00:00", zone)) << zone;
}

TEST_F(SignNow, OffSaysWhyByTheSchedulesOwnRules) {
  struct Case {
    std::optional<std::string> schedule;
    const char* reason;
  };
  const Case cases[] = {
      {"Mon-Fri 08:00 18:00 fileconf.dat\n",
       "no rule of schedule.txt covers Friday 22:10; fileconf.dat starts Monday 08:00"},
      // A rule that passes midnight and belongs to the day it starts on.
      {"Mon-Thu 08:00 18:00 fileconf.dat\nFri 23:00 02:00 NIGHT.SHW\n",
       "no rule of schedule.txt covers Friday 22:10; NIGHT.SHW starts Friday 23:00"},
      {"Fri 22:00 24:00 LATE.SHW\n", "schedule.txt now names LATE.SHW: the sign takes it up within a minute"},
      {"# nothing yet\n", "schedule.txt has no rule, so the saved show should play: the sign will take it up"},
      {std::nullopt, "the sign has no show to play"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const auto j = SignNowJson({.status = "state: off\n", .statusMtime = kNow, .screenMtimeMs = {}, .screenRequested = false, .schedule = c.schedule}, kNow);
    EXPECT_EQ(j["offReason"], c.reason);
  }
}

}  // namespace
}  // namespace glowtype
