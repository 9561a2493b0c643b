// The sign's display power on the simulated host, whose stand-in says on
// standard error when it sleeps and wakes the display: after the black of
// "off", a minute before the next rule, at a key, and at display.txt's
// word; status.txt tells it all along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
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

// The colour of the first line's band in a raw capture (-1: none).
int BandColour(const std::string& raw) {
  return raw.size() == 640u * 480u + 48u ? static_cast<unsigned char>(raw[20 * 640 + 5]) : -1;
}

// A switch whose tool takes seconds runs beside the show: the messages go
// on while the tool has not answered (its own log says it runs still), and
// status.txt keeps the display as it was, says what is under way, and
// then what the tool did.
TEST(DisplayPower, ASlowSwitchLetsTheShowGoOnAndStatusTxtSaysWhatIsUnderWay) {
  PowerFolder f;
  WriteShowMessage(f.dir(), "B", 2, 1);
  WriteShowMessage(f.dir(), "C", 3, 1);
  WriteShowMessage(f.dir(), "A", 1, 1);
  ShowSettings s;
  s.repeatMode = Repeat::Continuous;
  s.displayOrder = 2;
  s.messageCount = 3;
  ShowList list(1);
  list.insert(list.end(), {"A", "B", "C"});
  f.writeFile("fileconf.dat", FormatQuickShow(s, list));
  f.spare.writeFile("off", "off\n");
  const std::string log = f.spare.path("tool.txt");
  auto logAs = [&](const std::string& name) { return " copy:" + log + "=" + f.spare.path(name); };
  auto capture = [&](const std::string& name) { return " raw:" + f.spare.path(name); };
  // Screen off now at 2 s, taken at the look at display.txt 5 s in; the
  // tool takes 6 seconds.
  std::string keys = " wait:2000 copy:" + f.spare.path("off") + "=" + f.path("signs/t1/display.txt") +
                     f.statusAfter(1000, "before") + " wait:3600";
  for (int i = 0; i < 4; ++i) keys += " wait:600" + capture("during" + std::to_string(i));
  keys += f.statusAfter(0, "during") + logAs("log-during") + f.statusAfter(8000, "after") + " stop";
  SimResult r = f.sign(keys, "12:00:00",
                       {"--display-power", "command", "--display-off-command",
                        "echo start >>" + log + "; sleep 6; echo end >>" + log, "--display-on-command", "true"});
  EXPECT_EQ(r.status, 0) << r.stderrText;
  auto before = ParseSignStatus(f.spare.readFile("before"));
  EXPECT_EQ(before["display"], "on");
  EXPECT_EQ(before["display-switching"], "");
  // The tool runs still, and the show has gone on meanwhile.
  EXPECT_EQ(f.spare.readFile("log-during"), "start\n");
  std::vector<int> colours;
  for (int i = 0; i < 4; ++i) colours.push_back(BandColour(f.spare.readFile("during" + std::to_string(i))));
  EXPECT_GE(std::set<int>(colours.begin(), colours.end()).size(), 2u) << "one message all along";
  auto during = ParseSignStatus(f.spare.readFile("during"));
  EXPECT_EQ(during["display"], "on");  // the tool has not answered yet
  EXPECT_EQ(during["display-switching"], "asleep");
  EXPECT_EQ(during["display-order"], "off");
  auto after = ParseSignStatus(f.spare.readFile("after"));
  EXPECT_EQ(after["display"], "asleep");
  EXPECT_EQ(after["display-switching"], "");
  EXPECT_EQ(after["display-problem"], "");
  EXPECT_EQ(f.spare.readFile("tool.txt"), "start\nend\n");
}

// A wish that comes while a switch runs waits for it, and the last wish
// wins: a key during a slow sleep is read at once (the program goes on),
// and the display is woken as soon as the tool has answered.
TEST(DisplayPower, AWishDuringASlowSwitchWaitsForItAndTheLastWins) {
  PowerFolder f;
  std::filesystem::create_directories(f.path("signs/t1"));
  f.writeFile("signs/t1/display.txt", "off\n");
  const std::string log = f.spare.path("tool.txt");
  SimResult r = f.sign(" wait:1500 Space" + f.statusAfter(1000, "key") + " copy:" + log + "=" + f.spare.path("log-key") +
                           f.statusAfter(8000, "woken") + " stop",
                       "12:00:00",
                       {"--display-power", "command", "--display-off-command",
                        "echo off >>" + log + "; sleep 4; echo off-done >>" + log, "--display-on-command",
                        "echo on >>" + log});
  auto key = ParseSignStatus(f.spare.readFile("key"));
  EXPECT_EQ(key["state"], "stopped by a key");
  EXPECT_EQ(key["display"], "on");  // the sleep's tool has not answered
  EXPECT_EQ(key["display-switching"], "asleep");
  EXPECT_EQ(f.spare.readFile("log-key"), "off\n");
  auto woken = ParseSignStatus(f.spare.readFile("woken"));
  EXPECT_EQ(woken["display"], "on");
  EXPECT_EQ(woken["display-switching"], "");
  EXPECT_EQ(f.spare.readFile("tool.txt"), "off\noff-done\non\n") << r.stderrText;
}

// A few seconds after the switch the sign asks the TV (cec-client's
// "pow 0"): a TV that stayed on is a problem said in words, one that does
// not know is none.
TEST(DisplayPower, TheTvIsAskedWhetherItFollowed) {
  struct Case {
    const char* says;
    const char* display;
    const char* check;
    const char* problem;
  } cases[] = {
      {"on", "on", "the TV says it is on after standby", "the TV says it is on after standby"},
      {"unknown", "asleep", "the TV did not say whether it is asleep", ""},
      {"standby", "asleep", "the TV says it is in standby", ""},
  };
  for (const Case& c : cases) {
    PowerFolder f;
    std::filesystem::create_directories(f.path("signs/t1"));
    f.writeFile("signs/t1/display.txt", "off\n");
    f.spare.writeFile("cec-client", "#!/bin/sh\nread line; echo \"$line\" >>" + f.spare.path("tool-log") +
                                        "\n[ \"$line\" = 'pow 0' ] && echo 'power status: " + c.says + "'\ntrue\n");
    std::filesystem::permissions(f.spare.path("cec-client"), std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH");
    setenv("PATH", (f.spare.dir() + ":" + oldPath).c_str(), 1);
    SimResult r = f.sign(f.statusAfter(4000, "told") + f.statusAfter(12'000, "asked") + " stop", "12:00:00",
                         {"--display-power", "cec"});
    setenv("PATH", oldPath.c_str(), 1);
    auto told = ParseSignStatus(f.spare.readFile("told"));
    EXPECT_EQ(told["display"], "asleep") << c.says;  // before the TV has had its time
    EXPECT_EQ(told["display-check"], "") << c.says;
    auto asked = ParseSignStatus(f.spare.readFile("asked"));
    EXPECT_EQ(asked["display"], c.display) << c.says;
    EXPECT_EQ(asked["display-check"], c.check) << c.says;
    EXPECT_EQ(asked["display-problem"], c.problem) << c.says;
    EXPECT_EQ(f.spare.readFile("tool-log"), "standby 0\npow 0\non 0\n") << c.says;  // woken as the sign ends
    EXPECT_EQ(r.stderrText, *c.problem ? "glowtype: the display did not follow: " + std::string(c.problem) + "\n" : "")
        << c.says;
  }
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
