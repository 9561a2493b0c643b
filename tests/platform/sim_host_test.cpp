// The simulated host: the tokens of a script, when scripted keys arrive,
// the virtual time of every wait, the BIOS clock and the end of a run.
#include "platform/sim/sim_host.h"

#include "platform/draw_cost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace glowtype {
namespace {

std::string Ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

std::vector<std::string> Keys(const std::vector<SimToken>& tokens) {
  std::vector<std::string> keys;
  for (const SimToken& t : tokens) {
    EXPECT_EQ(t.kind, SimToken::Kind::Key);
    keys.push_back(t.key);
  }
  return keys;
}

TEST(SimTokens, KeyNamesGiveTheKeyTextsOfTheKeyConvention) {
  struct Case {
    const char* token;
    std::string key;
  } cases[] = {
      {"Esc", "\x1b"},        {"Enter", "\r"},          {"Tab", "\t"},          {"Backspace", "\b"},
      {"Space", " "},         {"Up", Ext(72)},          {"Down", Ext(80)},      {"Left", Ext(75)},
      {"Right", Ext(77)},     {"Home", Ext(71)},        {"End", Ext(79)},       {"PgUp", Ext(73)},
      {"PgDn", Ext(81)},      {"Ins", Ext(82)},         {"Del", Ext(83)},       {"F1", Ext(59)},
      {"F10", Ext(68)},       {"Shift+F1", Ext(84)},    {"Shift+F10", Ext(93)}, {"Alt+I", Ext(23)},
      {"Alt+X", Ext(45)},
      {"Ctrl+A", "\x01"},     {"Ctrl+Z", "\x1a"},       {"char:130", "\x82"},   {"char:255", "\xff"},
      {"Y", "Y"},             {"n", "n"},               {"enter", "\r"},        {"\xc3\xa9", "\x82"},  // é
  };
  for (const Case& c : cases) EXPECT_EQ(Keys(ParseSimTokens(c.token)), std::vector<std::string>{c.key}) << c.token;
}

TEST(SimTokens, TextsWaitsCapturesCommentsAndStop) {
  const auto tokens = ParseSimTokens("\"a \\\"b\\\"\" # a comment \"not typed\"\n wait:1500 shot:s.png raw:r.raw\ttext:t.txt stop");
  ASSERT_EQ(tokens.size(), 10u);
  EXPECT_EQ(Keys({tokens.begin(), tokens.begin() + 5}), (std::vector<std::string>{"a", " ", "\"", "b", "\""}));
  EXPECT_EQ(tokens[5].kind, SimToken::Kind::Wait);
  EXPECT_EQ(tokens[5].wait_ms, 1500);
  EXPECT_EQ(tokens[6].kind, SimToken::Kind::Shot);
  EXPECT_EQ(tokens[6].file, "s.png");
  EXPECT_EQ(tokens[7].kind, SimToken::Kind::Raw);
  EXPECT_EQ(tokens[8].kind, SimToken::Kind::Text);
  EXPECT_EQ(tokens[9].kind, SimToken::Kind::Stop);
  // Typed texts are code page 437: £ is 156, ñ 164.
  EXPECT_EQ(Keys(ParseSimTokens("\"\xc2\xa3\xc3\xb1\"")), (std::vector<std::string>{"\x9c", "\xa4"}));
}

TEST(SimTokens, BadTokensAreRefused) {
  for (const char* bad : {"F11", "Shift+F0", "Ctrl+1", "char:0", "char:256", "wait:-1", "wait:x", "shot:",
                          "\"unclosed", "Banana", "\"\xe2\x82\xac\""})  // € has no code page 437 code
    EXPECT_THROW(ParseSimTokens(bad), SimScriptError) << bad;
}

TEST(SimTokens, TimeOfDay) {
  EXPECT_EQ(ParseTimeOfDay("00:00:00"), 0);
  EXPECT_EQ(ParseTimeOfDay("23:59:59"), 86399);
  for (const char* bad : {"24:00:00", "12:60:00", "1:00:00", "12-00-00", ""})
    EXPECT_THROW(ParseTimeOfDay(bad), SimScriptError) << bad;
}

// Polls until a key comes (as ReadKey loops do) and says when it came.
struct Arrival {
  std::string key;
  int64_t ns;
};
Arrival NextKey(SimHost& host) {
  for (;;) {
    std::string key = host.pollKey();
    if (!key.empty()) return {key, host.nowNs()};
  }
}

TEST(SimHostKeys, EachKeyComesKeyGapAfterThePreviousOneWasRead) {
  SimOptions o;
  o.keyGap_ms = 100;
  SimHost host(o);
  host.setScript(ParseSimTokens("a b wait:1000 c"));
  const Arrival a = NextKey(host);
  EXPECT_EQ(a.key, "a");
  // An idle poll loop sees a scripted key the moment it is offered.
  EXPECT_EQ(a.ns, 100'000'000);
  // The program takes its time before it reads again: the gap counts from
  // the read.
  host.waitDisplayCycles(31469);  // one second
  const int64_t readAgain = host.nowNs();
  const Arrival b = NextKey(host);
  EXPECT_EQ(b.key, "b");
  EXPECT_EQ(b.ns, readAgain + drawcost::kKeyTestNs);  // already waiting: one key test
  const Arrival c = NextKey(host);
  EXPECT_EQ(c.key, "c");
  // wait:1000 from b's read, then the gap.
  EXPECT_EQ(c.ns - b.ns, 1'100'000'000);
  EXPECT_TRUE(host.scriptDone());
  for (int i = 0; i < 100; ++i) EXPECT_EQ(host.pollKey(), "");
}

TEST(SimHostKeys, AScriptedKeyWaitsForAnEmptyBuffer) {
  SimOptions o;
  o.keyGap_ms = 0;
  SimHost host(o);
  host.typeKey("x");
  host.typeKey("y");
  host.setScript(ParseSimTokens("z"));
  EXPECT_EQ(host.pollKey(), "x");
  EXPECT_EQ(host.pollKey(), "y");
  EXPECT_EQ(host.pollKey(), "z");
}

TEST(SimHostKeys, TheBufferHoldsFifteenKeys) {
  SimHost host;
  for (int i = 0; i < 20; ++i) host.typeKey(std::string(1, static_cast<char>('a' + i)));
  EXPECT_EQ(host.keysWaiting(), 15u);
  std::string got;
  for (std::string k; !(k = host.pollKey()).empty();) got += k;
  EXPECT_EQ(got, "abcdefghijklmno");
}

TEST(SimHostTime, WaitsMoveVirtualTimeByTheirExactLength) {
  SimHost host;
  host.waitDisplayCycles(0);
  host.waitDisplayCycles(-5);
  EXPECT_EQ(host.nowNs(), 0);
  host.waitDisplayCycles(50);
  EXPECT_EQ(host.nowNs(), 1588865);  // 50 / 31469 s
  host.chargeDrawing(2000);
  EXPECT_EQ(host.nowNs(), 1590865);
  host.tone(523.25, 0.25);
  EXPECT_EQ(host.nowNs(), 251590865);
  ASSERT_EQ(host.tones.size(), 1u);
  EXPECT_DOUBLE_EQ(host.tones[0].freq_hz, 523.25);
  EXPECT_DOUBLE_EQ(host.tones[0].seconds, 0.25);
}

TEST(SimHostTime, APollCostsAKeyTestAndOnlyAnIdleLoopStepsFurther) {
  SimHost host;
  // A PAUSE second: 100 waits of 275 display cycles, a key test after each.
  for (int i = 0; i < 100; ++i) {
    host.waitDisplayCycles(275);
    EXPECT_EQ(host.pollKey(), "");
  }
  const int64_t pause = 100 * ((275 * 1'000'000'000LL + 31469 / 2) / 31469 + drawcost::kKeyTestNs);
  EXPECT_EQ(host.nowNs(), pause);
  // Then a key wait (the pause's last poll began the row): the first polls
  // are key tests, then each poll or clock read takes a 1 ms step.
  const int64_t tests = IdlePolls::kIdleAfter - 2;
  for (int i = 0; i < tests; ++i) host.pollKey();
  EXPECT_EQ(host.nowNs(), pause + tests * drawcost::kKeyTestNs);
  host.timer();
  host.pollKey();
  EXPECT_EQ(host.nowNs(), pause + tests * drawcost::kKeyTestNs + 2 * SimHost::kIdleStepNs);
  // Drawing between the polls makes it a busy loop again.
  const int64_t before = host.nowNs();
  host.chargeDrawing(1000);
  host.pollKey();
  host.timer();
  EXPECT_EQ(host.nowNs(), before + 1000 + 2 * drawcost::kKeyTestNs);
}

TEST(SimHostTime, VerticalRetraceWaitsForTheNextFrameBoundary) {
  SimHost host;
  const double frame = 1e9 / 59.94;
  host.waitVerticalRetrace();
  EXPECT_NEAR(host.nowNs(), frame, 1);
  host.waitVerticalRetrace();
  EXPECT_NEAR(host.nowNs(), 2 * frame, 1);
  host.chargeDrawing(static_cast<int64_t>(frame / 2));
  host.waitVerticalRetrace();
  EXPECT_NEAR(host.nowNs(), 3 * frame, 1);
  // 60 frames are a little over a second.
  for (int i = 0; i < 57; ++i) host.waitVerticalRetrace();
  EXPECT_NEAR(host.nowNs(), 60 * frame, 1);
}

TEST(SimHostTime, TheTimerCountsBiosTicksFromTheStartTime) {
  SimOptions o;
  o.startTime_s = 10 * 3600;
  SimHost host(o);
  const double tick = 65536.0 / 1193182.0;
  const double t0 = host.timer();
  EXPECT_NEAR(t0, 36000, tick);
  // Whole ticks only.
  EXPECT_NEAR(std::remainder(t0, tick), 0, 1e-6);
  // A clock read moves time a little, so a loop on the timer ends.
  int reads = 1;
  while (host.timer() == t0) ++reads;
  EXPECT_GT(reads, 10);
  host.waitDisplayCycles(31469 * 10);
  EXPECT_NEAR(host.timer() - t0, 10.0, 2 * tick);
}

TEST(SimHostTime, TheTimeOfDayWrapsAtMidnight) {
  SimOptions o;
  o.startTime_s = 86399;
  SimHost host(o);
  EXPECT_GT(host.timer(), 86398.9);
  host.waitDisplayCycles(31469 * 2);
  EXPECT_LT(host.timer(), 1.1);
}

TEST(SimHostTime, TheCalendarMovesOnWithTheClockAcrossDaysMonthsAndYears) {
  struct Case { int startDay; int64_t startTime; int64_t afterSeconds; LocalTime want; } cases[] = {
      {0, 12 * 3600, 0, {2024, 1, 1, 0, 12 * 3600}},         // Monday 1 January 2024
      {6, 86399, 2, {2024, 1, 8, 0, 1}},                      // Sunday night into Monday
      {3, 0, 56 * 86400, {2024, 2, 29, 3, 0}},                // Thursday 4 January + 8 weeks: a leap day
      {0, 0, 365 * 86400, {2024, 12, 31, 1, 0}},              // the last day of the year
      {0, 3600, 366 * 86400, {2025, 1, 1, 2, 3600}},
  };
  for (const auto& c : cases) {
    SimOptions o;
    o.startDay = c.startDay;
    o.startTime_s = c.startTime;
    o.maxSeconds = std::numeric_limits<double>::infinity();
    SimHost host(o);
    for (int64_t left = c.afterSeconds; left > 0; left -= 86400)  // a day a wait
      host.waitDisplayCycles(31469 * std::min<int64_t>(left, 86400));
    LocalTime t = host.localTime();
    EXPECT_EQ(t, c.want) << c.startDay << " " << c.afterSeconds << ": " << t.year << "-" << t.month << "-" << t.day
                         << " wd " << t.weekday << " s " << t.secondOfDay;
  }
  EXPECT_EQ(ParseWeekday("sun"), 6);
  EXPECT_EQ(ParseWeekday("Mon"), 0);
  EXPECT_THROW(ParseWeekday("Sunday"), SimScriptError);
}

TEST(SimHostEnd, TheTimeLimitShutsTheHostDownWith124) {
  SimOptions o;
  o.maxSeconds = 1;
  SimHost host(o);
  try {
    for (;;) host.pollKey();
  } catch (const HostShutdown& s) {
    EXPECT_EQ(s.status, 124);
  }
  EXPECT_EQ(host.nowNs(), 1'000'000'000);
  // A long wait past the limit ends at the limit too.
  SimHost other(o);
  EXPECT_THROW(other.waitDisplayCycles(31469 * 5), HostShutdown);
  EXPECT_EQ(other.nowNs(), 1'000'000'000);
}

TEST(SimHostEnd, AnInfiniteLimitIsNone) {
  SimOptions o;
  o.maxSeconds = std::numeric_limits<double>::infinity();
  SimHost host(o);
  host.chargeDrawing(int64_t{1} << 62);  // about 146 years
  EXPECT_EQ(host.pollKey(), "");
}

TEST(SimHostEnd, StopEndsTheRunWhenItsTurnComes) {
  SimOptions o;
  o.keyGap_ms = 10;
  SimHost host(o);
  host.setScript(ParseSimTokens("a wait:200 stop"));
  EXPECT_EQ(NextKey(host).key, "a");
  const int64_t read = host.nowNs();
  try {
    for (;;) host.pollKey();
  } catch (const HostShutdown& s) {
    EXPECT_EQ(s.status, 0);
  }
  EXPECT_EQ(host.nowNs() - read, 200'000'000);
  EXPECT_TRUE(host.scriptDone());
}

TEST(SimHostEnd, AScriptedKeyLeftUnreadForTheHangTimeEndsTheRunWith125) {
  SimOptions o;
  o.hangSeconds = 60;
  constexpr int64_t kSecond = 1'000'000'000;
  constexpr int64_t kScanLines = 31469;  // one second of display cycles
  {
    // The key is offered at the key gap; a program that then waits two
    // minutes without looking at the keyboard is stopped a minute later.
    SimHost host(o);
    host.setScript(ParseSimTokens("a"));
    try {
      host.waitDisplayCycles(120 * kScanLines);
      ADD_FAILURE() << "no hang reported";
    } catch (const HostShutdown& s) {
      EXPECT_EQ(s.status, SimHost::kHangStatus);
    }
    EXPECT_EQ(host.nowNs(), 250'000'000 + 60 * kSecond);
  }
  {
    // Keys read within the minute, and long waits with no key offered,
    // are no hang.
    SimHost host(o);
    host.setScript(ParseSimTokens("a b"));
    host.waitDisplayCycles(59 * kScanLines);
    EXPECT_EQ(host.pollKey(), "a");
    host.waitDisplayCycles(59 * kScanLines);
    EXPECT_EQ(host.pollKey(), "b");
    host.waitDisplayCycles(400 * kScanLines);
    EXPECT_EQ(host.pollKey(), "");
  }
}

TEST(SimHostSeed, TheSeedComesFromTheRunsSeedAndTheTimeOfDay) {
  auto seedOf = [](uint32_t seed, int64_t start) {
    SimOptions o;
    o.seed = seed;
    o.startTime_s = start;
    return SimHost(o).randomSeed();
  };
  EXPECT_EQ(seedOf(1, 43200), seedOf(1, 43200));
  EXPECT_NE(seedOf(1, 43200), seedOf(2, 43200));
  EXPECT_NE(seedOf(1, 43200), seedOf(1, 43201));
}

}  // namespace
}  // namespace glowtype
