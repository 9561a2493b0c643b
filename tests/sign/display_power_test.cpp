// The sign's display power on the simulated host, whose stand-in says on
// standard error when it sleeps and wakes the display: after the black of
// "off", a minute before the next rule, at a key, and at display.txt's
// word; status.txt tells it all along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "scenarios/show_fixture.h"
#include "show/quickshow_file.h"
#include "sign/status_file.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

std::string OneMessageShow() {
  ShowSettings s;
  s.repeatMode = Repeat::Continuous;
  s.displayOrder = 2;
  s.messageCount = 1;
  ShowList list(1);
  list.push_back("A");
  return FormatQuickShow(s, list);
}

// The switches the stand-in said, as "asleep 12:03:00"; each at most two
// seconds after `expected` (the sign looks about once a second).
void ExpectSwitches(const std::string& stderrText, const std::vector<std::pair<std::string, int>>& expected) {
  std::vector<std::pair<std::string, int>> said;
  size_t pos = 0;
  for (size_t end; (end = stderrText.find('\n', pos)) != std::string::npos; pos = end + 1) {
    const std::string line = stderrText.substr(pos, end - pos);
    int h = 0, m = 0, sec = 0;
    char word[16] = {};
    if (std::sscanf(line.c_str(), "glowtype-sim: display %15s at %d:%d:%d", word, &h, &m, &sec) == 4)
      said.emplace_back(word, h * 3600 + m * 60 + sec);
    else
      ADD_FAILURE() << "unexpected: " << line;
  }
  ASSERT_EQ(said.size(), expected.size()) << stderrText;
  for (size_t i = 0; i < said.size(); ++i) {
    EXPECT_EQ(said[i].first, expected[i].first) << stderrText;
    EXPECT_GE(said[i].second, expected[i].second) << stderrText;
    EXPECT_LE(said[i].second, expected[i].second + 2) << stderrText;
  }
}

int At(int h, int m, int s = 0) { return h * 3600 + m * 60 + s; }

struct PowerFolder : ShowFolder {
  PowerFolder() {
    WriteShowMessage(dir(), "A", 1, 3);
    writeFile("fileconf.dat", OneMessageShow());
  }
  // " wait:MS" then status.txt kept as NAME.
  std::string statusAfter(int ms, const std::string& name) const {
    return " wait:" + std::to_string(ms) + " copy:" + path("signs/t1/status.txt") + "=" + spare.path(name);
  }
  std::string display(const std::string& name) const { return ParseSignStatus(spare.readFile(name))["display"]; }
  std::string until(const std::string& name) const { return ParseSignStatus(spare.readFile(name))["display-until"]; }
  std::string order(const std::string& name) const { return ParseSignStatus(spare.readFile(name))["display-order"]; }
  SimResult sign(const std::string& keys, const std::string& startTime, std::vector<std::string> programArgs = {}) const {
    std::vector<std::string> all = {"--max-seconds", "3600", "--start-time", startTime, "--start-day", "Sat", "--",
                                    "--sign", "--name=t1"};
    all.insert(all.end(), programArgs.begin(), programArgs.end());
    return run(keys, all);
  }
  SimFolder spare;
};

TEST(DisplayPower, TheDisplaySleepsTwoMinutesIntoOffAndWakesAMinuteBeforeTheNextRule) {
  PowerFolder f;
  f.writeFile("schedule.txt", "Sat 12:00 12:01 fileconf.dat\nSat 12:06 12:07 fileconf.dat\n");
  // From 12:00:50: off at 12:01, asleep at 12:03, awake at 12:05.
  SimResult r = f.sign(f.statusAfter(100'000, "lit") + f.statusAfter(35'000, "asleep") +
                           f.statusAfter(120'000, "woken") + f.statusAfter(60'000, "playing") + " stop",
                       "12:00:50");
  EXPECT_EQ(f.display("lit"), "on");  // 12:02:30
  EXPECT_EQ(f.display("asleep"), "asleep");  // 12:03:05
  EXPECT_EQ(f.until("asleep"), "2024-01-06T12:06");
  EXPECT_EQ(f.order("asleep"), "");  // the schedule's doing, not the page's
  EXPECT_TRUE(f.spare.readFile("asleep").starts_with("state: off\n"));
  EXPECT_EQ(ParseSignStatus(f.spare.readFile("asleep"))["display-method"], "sim");
  EXPECT_EQ(f.display("woken"), "on");  // 12:05:05
  EXPECT_TRUE(f.spare.readFile("woken").starts_with("state: off\n"));  // still black until the rule
  EXPECT_TRUE(f.spare.readFile("playing").starts_with("state: playing\n"));
  ExpectSwitches(r.stderrText, {{"asleep", At(12, 3)}, {"on", At(12, 5)}});
}

TEST(DisplayPower, AKeyWakesItAndWaitingForFilesNeverSleepsIt) {
  PowerFolder f;
  f.writeFile("schedule.txt", "Sun 08:00 09:00 fileconf.dat\n");
  SimResult r = f.sign(f.statusAfter(150'000, "asleep") + " Space" + f.statusAfter(2000, "key") + " stop", "12:00:00");
  EXPECT_EQ(f.display("asleep"), "asleep");
  EXPECT_EQ(f.until("asleep"), "2024-01-07T08:00");
  EXPECT_EQ(f.display("key"), "on");
  // A rule in force that nobody foresaw (schedule.txt changed while the
  // display slept) wakes it as the show begins.
  PowerFolder changed;
  changed.writeFile("schedule.txt", "Sun 08:00 09:00 fileconf.dat\n");
  changed.spare.writeFile("now", "Sat 12:00 13:00 fileconf.dat\n");
  r = changed.sign(" wait:150000 copy:" + changed.spare.path("now") + "=" + changed.path("schedule.txt") +
                       changed.statusAfter(12'000, "changed") + " stop",
                   "12:00:00");
  EXPECT_TRUE(changed.spare.readFile("changed").starts_with("state: playing\n"));
  EXPECT_EQ(changed.display("changed"), "on");
  ASSERT_EQ(std::count(r.stderrText.begin(), r.stderrText.end(), '\n'), 2) << r.stderrText;
  EXPECT_NE(r.stderrText.find("glowtype-sim: display on at 12:02:"), std::string::npos) << r.stderrText;

  // A sign that ends while the display sleeps wakes it.
  PowerFolder ending;
  ending.writeFile("schedule.txt", "Sun 08:00 09:00 fileconf.dat\n");
  SimResult ended = ending.sign(" wait:150000 stop", "12:00:00");
  ExpectSwitches(ended.stderrText, {{"asleep", At(12, 2)}, {"on", At(12, 2, 30)}});
  ExpectSwitches(r.stderrText, {{"asleep", At(12, 2)}, {"on", At(12, 2, 30)}});

  PowerFolder waiting;
  std::filesystem::remove(waiting.path("fileconf.dat"));
  r = waiting.sign(waiting.statusAfter(300'000, "waiting") + " stop", "12:00:00");
  EXPECT_TRUE(waiting.spare.readFile("waiting").starts_with("state: waiting for files\n"));
  EXPECT_EQ(waiting.display("waiting"), "on");
  EXPECT_EQ(r.stderrText.find("display asleep"), std::string::npos) << r.stderrText;
}

TEST(DisplayPower, DisplayTxtPutsItToSleepUntilItsTimeOrUntilOn) {
  PowerFolder f;
  f.spare.writeFile("off", "off until 2024-01-06T12:05\n");
  f.spare.writeFile("on", "on\n");
  f.spare.writeFile("forever", "off\n");
  SimResult r = f.sign(" wait:10000 copy:" + f.spare.path("off") + "=" + f.path("signs/t1/display.txt") +
                           f.statusAfter(10'000, "ordered") + f.statusAfter(290'000, "over") +
                           " copy:" + f.spare.path("forever") + "=" + f.path("signs/t1/display.txt") + " wait:30000" +
                           " copy:" + f.spare.path("on") + "=" + f.path("signs/t1/display.txt") + f.statusAfter(10'000, "on") +
                           " stop",
                       "12:00:00");
  EXPECT_EQ(f.display("ordered"), "asleep");
  EXPECT_EQ(f.until("ordered"), "2024-01-06T12:05");
  EXPECT_EQ(f.order("ordered"), "off until 2024-01-06T12:05");  // why it sleeps
  EXPECT_EQ(f.order("over"), "");
  EXPECT_TRUE(f.spare.readFile("ordered").starts_with("state: playing\n"));
  EXPECT_EQ(f.display("over"), "on");
  EXPECT_EQ(f.display("on"), "on");
  EXPECT_FALSE(f.exists("signs/t1/display.txt"));
  // Each word within the 5 seconds between two looks at display.txt.
  const std::string& e = r.stderrText;
  int h, m, sec;
  ASSERT_EQ(std::sscanf(e.c_str(), "glowtype-sim: display asleep at %d:%d:%d", &h, &m, &sec), 3) << e;
  EXPECT_LE(At(h, m, sec), At(12, 0, 16)) << e;
  ASSERT_EQ(std::count(e.begin(), e.end(), '\n'), 4) << e;
  EXPECT_NE(e.find("glowtype-sim: display on at 12:05:0"), std::string::npos) << e;  // its time
  EXPECT_NE(e.find("glowtype-sim: display asleep at 12:05:1"), std::string::npos) << e;  // "off" at 12:05:10
  EXPECT_NE(e.find("glowtype-sim: display on at 12:05:4"), std::string::npos) << e;  // "on" at 12:05:40
}

// In a folder many signs share, a sign obeys only its own order: not
// another sign's, nor one at the top of the folder (which it names once).
TEST(DisplayPower, OnlyItsOwnDisplayTxtIsObeyed) {
  PowerFolder f;
  f.writeFile("display.txt", "off\n");
  std::filesystem::create_directories(f.path("signs/door"));
  f.writeFile("signs/door/display.txt", "off\n");
  SimResult r = f.sign(f.statusAfter(30'000, "lit") + " stop", "12:00:00");
  EXPECT_EQ(f.display("lit"), "on");
  EXPECT_EQ(r.stderrText,
            "glowtype: display.txt at the top of the folder is not obeyed: each sign obeys its own, "
            "signs/t1/display.txt (what the page's buttons on its card write)\n");
  EXPECT_EQ(f.readFile("display.txt"), "off\n");
  EXPECT_EQ(f.readFile("signs/door/display.txt"), "off\n");
}

TEST(DisplayPower, NoneAndZeroNeverTouchTheDisplay) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--display-power", "none"}, std::vector<std::string>{"--display-off-after", "0"}}) {
    PowerFolder f;
    f.writeFile("schedule.txt", "Sun 08:00 09:00 fileconf.dat\n");
    SimResult r = f.sign(f.statusAfter(200'000, "off") + " stop", "12:00:00", args);
    EXPECT_EQ(f.display("off"), "on");
    EXPECT_EQ(r.stderrText, "");
  }
}

}  // namespace
}  // namespace glowtype
