// Sign mode on the simulated host: the saved show at once, what cannot
// play skipped, black and retried, files taken in between two messages,
// the keyboard's way into the menus and the show again after the quiet,
// the schedule, and status.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scenarios/show_fixture.h"
#include "platform/png.h"
#include "show/quickshow_file.h"
#include "sign/schedule.h"
#include "sign/status_file.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

// A show of the given names: ALPHABETICAL, CONTINUOUS, no delay.
std::string ShowText(const std::vector<std::string>& names, int delaySeconds = 0, int intermission = 0) {
  ShowSettings s;
  s.repeatMode = Repeat::Continuous;
  s.displayOrder = 2;
  s.messageCount = static_cast<int16_t>(names.size());
  s.delayMinutes = static_cast<int16_t>(delaySeconds / 60);
  s.delaySeconds = static_cast<int16_t>(delaySeconds % 60);
  s.intermissionType = static_cast<int16_t>(intermission);
  ShowList list(1);
  list.insert(list.end(), names.begin(), names.end());
  return FormatQuickShow(s, list);
}

// A folder with messages whose screen colours tell them apart: A blue (1),
// B green (2), C cyan (3), each with a pause of 3 seconds.
struct SignFolder : ShowFolder {
  SignFolder() {
    WriteShowMessage(dir(), "A", 1, 3);
    WriteShowMessage(dir(), "B", 2, 3);
    WriteShowMessage(dir(), "C", 3, 3);
  }
  // Where the captures of a run go, by name.
  std::string capture(const std::string& name) const { return spare_.dir() + "/" + name; }
  std::string captured(const std::string& name) const { return spare_.readFile(name); }
  // The colour of the first line's band in a raw capture (-1: none).
  int bandColour(const std::string& name) const {
    const std::string raw = captured(name);
    return raw.size() == 640u * 480u + 48u ? static_cast<unsigned char>(raw[20 * 640 + 5]) : -1;
  }
  // A run of glowtype-sim with simArgs, of the program with --sign and
  // programArgs.
  SimResult sign(const std::string& keys, std::vector<std::string> simArgs = {},
                 const std::vector<std::string>& programArgs = {}) const {
    std::vector<std::string> all = {"--max-seconds", "3600"};
    all.insert(all.end(), simArgs.begin(), simArgs.end());
    all.push_back("--");
    all.push_back("--sign");
    all.push_back("--name=t1");
    all.insert(all.end(), programArgs.begin(), programArgs.end());
    return run(keys, all);
  }
  SimFolder spare_;
};

TEST(SignMode, PlaysTheSavedShowAtOnceAndSaysSoInStatus) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A", "B"}));
  SimResult r = f.sign("wait:1000 raw:" + f.capture("a") + " wait:4000 raw:" + f.capture("b") + " stop",
                       {"--start-time", "10:15:00", "--start-day", "Thu"});
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(f.bandColour("a"), 1);
  EXPECT_EQ(f.bandColour("b"), 2);
  // Thursday 4 January 2024 on the simulated calendar; B began about 3 s in.
  const std::string status = f.readFile("signs/t1/status.txt");
  EXPECT_TRUE(status.starts_with("state: playing\nshow: fileconf.dat\nmessage: B\nsince: 2024-01-04T10:15:0"))
      << status;
  EXPECT_EQ(status.size(), std::string("state: playing\nshow: fileconf.dat\nmessage: B\nsince: 2024-01-04T10:15:03\n"
                                       "updated: 2024-01-04T10:15:03\nscreen: \ndisplay: on\n"
                                       "display-method: sim\ndisplay-until: \ndisplay-problem: \ndisplay-order: \n"
                                       "display-switching: \ndisplay-check: \nsign: t1\nzone: +00:00\n").size());
  EXPECT_TRUE(status.ends_with("\nsign: t1\nzone: +00:00\n")) << status;
  // Only the sign's own folder holds its files: a folder shared by many
  // signs has no status of the whole fleet.
  EXPECT_FALSE(f.exists("status.txt"));
  EXPECT_FALSE(f.exists("screen.png"));
  const auto fields = ParseSignStatus(status);
  EXPECT_EQ(fields.at("updated"), fields.at("since"));
  EXPECT_EQ(r.stderrText, "");
}

// A synced folder brings a new show file before its messages: the show
// in force goes on (never a black screen) until one of them is here, and
// the new show is taken within a message or two of that.
TEST(SignMode, AShowWhoseMessagesHaveNotArrivedLeavesTheOldOneGoingOn) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A", "B"}));
  WriteShowMessage(f.spare_.dir(), "NEW", 3, 3);
  f.spare_.writeFile("new-show", ShowText({"NEW"}));
  std::string keys = "wait:500 copy:" + f.capture("new-show") + "=" + f.path("fileconf.dat");
  for (int i = 0; i < 16; ++i) keys += " wait:500 raw:" + f.capture("half" + std::to_string(i));
  keys += " copy:" + f.capture("NEW.MES") + "=" + f.path("NEW.MES") + " wait:5000 raw:" + f.capture("new") + " stop";
  SimResult r = f.sign(keys);
  for (int i = 0; i < 16; ++i) EXPECT_NE(f.bandColour("half" + std::to_string(i)), 0) << "black at " << i;
  EXPECT_EQ(f.bandColour("new"), 3);
  EXPECT_NE(r.stderrText.find("fileconf.dat has none of its messages here yet; the show in force goes on"),
            std::string::npos) << r.stderrText;
}

// A synced folder may also bring schedule.txt before the show it names:
// the show in force goes on until that show is here, for a minute at
// most; a show still missing then is a fault to see, and the screen is
// black.
TEST(SignMode, AScheduleAheadOfItsShowLeavesTheOldOneGoingOnForAMinute) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A", "B"}));
  f.writeFile("schedule.txt", "* 00:00 24:00 fileconf.dat\n");
  f.spare_.writeFile("new-schedule", "* 00:00 24:00 NEW.SHW\n");
  f.spare_.writeFile("NEW.SHW", ShowText({"C"}));
  std::string keys = "wait:500 copy:" + f.capture("new-schedule") + "=" + f.path("schedule.txt");
  for (int i = 0; i < 12; ++i) keys += " wait:500 raw:" + f.capture("ahead" + std::to_string(i));
  keys += " copy:" + f.capture("NEW.SHW") + "=" + f.path("NEW.SHW") + " wait:4000 raw:" + f.capture("new") + " stop";
  SimResult r = f.sign(keys, {"--start-time", "10:15:00"});
  for (int i = 0; i < 12; ++i) EXPECT_NE(f.bandColour("ahead" + std::to_string(i)), 0) << "black at " << i;
  EXPECT_EQ(f.bandColour("new"), 3) << r.stderrText;
  EXPECT_NE(r.stderrText.find("NEW.SHW is not here yet; the show in force goes on"), std::string::npos)
      << r.stderrText;

  // A show named and never brought.
  SignFolder g;
  g.writeFile("fileconf.dat", ShowText({"A", "B"}));
  g.writeFile("schedule.txt", "* 00:00 24:00 fileconf.dat\n");
  g.spare_.writeFile("new-schedule", "* 00:00 24:00 NEW.SHW\n");
  SimResult missing = g.sign("wait:500 copy:" + g.capture("new-schedule") + "=" + g.path("schedule.txt") +
                                 " wait:30000 raw:" + g.capture("half-minute") + " wait:40000 raw:" +
                                 g.capture("over") + " copy:" + g.path("signs/t1/status.txt") + "=" +
                                 g.capture("status") + " stop",
                             {"--start-time", "10:15:00"});
  EXPECT_NE(g.bandColour("half-minute"), 0) << missing.stderrText;
  EXPECT_EQ(g.bandColour("over"), 0) << missing.stderrText;
  EXPECT_TRUE(g.captured("status").starts_with("state: waiting for files\nshow: NEW.SHW\n")) << g.captured("status");
  EXPECT_NE(missing.stderrText.find("NEW.SHW is missing; waiting for it"), std::string::npos) << missing.stderrText;
}

// A sign starting with nothing but the show looks again every second
// while the show waits for its messages, not every ten.
TEST(SignMode, AShowWaitingForItsMessagesIsLookedForEverySecond) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"NEW"}));
  WriteShowMessage(f.spare_.dir(), "NEW", 3, 3);
  SimResult r = f.sign("wait:3000 copy:" + f.capture("NEW.MES") + "=" + f.path("NEW.MES") + " wait:1800 raw:" +
                       f.capture("new") + " stop");
  EXPECT_EQ(f.bandColour("new"), 3) << r.stderrText;
}

// Each sign has its own folder signs/NAME; a name that would leave it is
// refused, and the ignore list keeps the machine's own files its own.
TEST(SignMode, EachSignWritesInItsOwnFolderAndMakesTheIgnoreList) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A"}));
  SimResult r = f.sign("wait:2500 stop");
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(f.readFile(".stignore"), "/config.dat\n/web.key\n.glowtype-*.tmp\n!/signs/t1\n/signs\n");
  EXPECT_TRUE(f.exists("signs/t1/screen.png"));
  // A second sign keeps the list it finds.
  SimResult other = f.run("wait:1500 stop", {"--max-seconds", "60", "--", "--sign", "--name", "back_room"});
  EXPECT_EQ(other.status, 0) << other.stderrText;
  EXPECT_TRUE(f.readFile("signs/back_room/status.txt").find("\nsign: back_room\n") != std::string::npos);
  EXPECT_EQ(f.readFile(".stignore"), "/config.dat\n/web.key\n.glowtype-*.tmp\n!/signs/t1\n/signs\n");
  for (const char* bad : {"../x", "a/b", "", "a b", "caf\xc3\xa9", ".."}) {
    SimResult refused = f.run("stop", {"--", "--sign", std::string("--name=") + bad});
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_NE(refused.stderrText.find("--name wants 1 to 64 letters, digits, - and _"), std::string::npos)
        << refused.stderrText;
  }
}

TEST(SignMode, MessagesThatCannotPlayAreSkippedWithOneLineEach) {
  SignFolder f;
  f.writeFile("BAD.MES", "junk\r\n");
  f.writeFile("fileconf.dat", ShowText({"A", "GONE", "BAD", "B"}));
  // A, then B at once: twice round the show, each cause said once.
  SimResult r = f.sign("wait:1000 raw:" + f.capture("a") + " wait:3500 raw:" + f.capture("b") + " wait:3500 raw:" +
                       f.capture("a2") + " wait:7000 stop");
  EXPECT_EQ(f.bandColour("a"), 1);
  EXPECT_EQ(f.bandColour("b"), 2);
  EXPECT_EQ(f.bandColour("a2"), 1);
  EXPECT_EQ(r.stderrText,
            "glowtype: skipping message GONE: missing\n"
            "glowtype: skipping message BAD: message file has a bad line count: BAD.MES\n") << r.stderrText;
}

TEST(SignMode, WithoutAShowTheScreenIsBlackUntilAGoodOneIsCopiedIn) {
  SignFolder f;
  f.spare_.writeFile("damaged", ShowText({"A", "B"}).substr(0, 20));
  f.spare_.writeFile("good", ShowText({"A", "B"}));
  f.spare_.writeFile("other", ShowText({"C"}));
  const std::string conf = f.path("fileconf.dat");
  SimResult r = f.sign("wait:1000 raw:" + f.capture("none") + " copy:" + f.path("signs/t1/status.txt") + "=" +
                       f.capture("status1") + " copy:" + f.capture("damaged") + "=" + conf +  // at 1 s
                       " wait:10500 raw:" + f.capture("still-black") +                      // 11.5 s
                       " copy:" + f.capture("good") + "=" + conf +                            // 11.5 s
                       " wait:10000 raw:" + f.capture("good") +                               // by 21.5 s
                       " copy:" + f.capture("damaged") + "=" + conf +                         // half copied
                       " wait:3500 raw:" + f.capture("goes-on") +
                       " copy:" + f.capture("other") + "=" + conf +  // a new show, from the next message on
                       " wait:4000 raw:" + f.capture("other") + " stop");
  EXPECT_EQ(f.bandColour("none"), 0);
  EXPECT_TRUE(f.captured("status1").starts_with("state: waiting for files\nshow: fileconf.dat\nmessage: \nsince: "))
      << f.captured("status1");
  EXPECT_EQ(f.bandColour("still-black"), 0);
  EXPECT_NE(f.bandColour("good"), 0);
  EXPECT_NE(f.bandColour("goes-on"), 0);
  EXPECT_EQ(f.bandColour("other"), 3);
  EXPECT_NE(r.stderrText.find("glowtype: fileconf.dat is missing"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("fileconf.dat does not parse (input past end of file); waiting"), std::string::npos)
      << r.stderrText;
  EXPECT_NE(r.stderrText.find("the show goes on as it was"), std::string::npos) << r.stderrText;
}

TEST(SignMode, AShowOfNothingPlayableIsBlackUntilOneOfItsMessagesComes) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"GONE"}));
  SimResult r = f.sign("wait:3000 raw:" + f.capture("black") + " copy:" + f.path("A.MES") + "=" + f.path("GONE.MES") +
                       " wait:9000 raw:" + f.capture("playing") + " wait:3000 stop");
  EXPECT_EQ(f.bandColour("black"), 0);
  EXPECT_EQ(f.bandColour("playing"), 1);
  // Said once when it begins and once when it is over.
  EXPECT_EQ(r.stderrText, "glowtype: skipping message GONE: missing\nglowtype: GONE.MES plays again\n");
}

// Only a file that is absent is missing. One that is there but cannot be
// read (a copy with the wrong owner or umask) is taken as one that does
// not parse: the show in force goes on, the schedule in force stays; a
// folder in a message's place says so.
TEST(SignMode, AFileThatCannotBeReadIsNotTakenForMissing) {
  SignFolder f;
  f.runUnprivileged();  // root reads any file
  std::filesystem::permissions(f.spare_.dir(), std::filesystem::perms::all);
  std::filesystem::create_directory(f.path("D.MES"));
  f.writeFile("fileconf.dat", ShowText({"A", "B", "D"}));
  SimResult r = f.sign("chmod:000=" + f.path("B.MES") + " wait:1000 chmod:000=" + f.path("fileconf.dat") +
                       " wait:5000 raw:" + f.capture("unreadable") + " copy:" + f.path("signs/t1/status.txt") + "=" +
                       f.capture("status") + " chmod:644=" + f.path("fileconf.dat") + " chmod:644=" + f.path("B.MES") +
                       " wait:9000 stop");
  EXPECT_EQ(f.bandColour("unreadable"), 1);  // A, the only one left, again
  EXPECT_TRUE(f.captured("status").starts_with("state: playing\nshow: fileconf.dat\nmessage: A\n"))
      << f.captured("status");
  for (const char* line : {"glowtype: skipping message B: cannot read B.MES: permission denied\n",
                           "glowtype: skipping message D: D.MES is a folder\n",
                           "glowtype: cannot read fileconf.dat: permission denied; the show goes on as it was\n",
                           "glowtype: fileconf.dat reads again\n", "glowtype: B.MES plays again\n"})
    EXPECT_NE(r.stderrText.find(line), std::string::npos) << line << "in:\n" << r.stderrText;

  // Off-hours, then the schedule cannot be read: still off.
  SignFolder off;
  off.runUnprivileged();
  std::filesystem::permissions(off.spare_.dir(), std::filesystem::perms::all);
  off.writeFile("fileconf.dat", ShowText({"A"}));
  off.writeFile("schedule.txt", "* 08:00 09:00 fileconf.dat\n");
  r = off.sign("wait:1000 chmod:000=" + off.path("schedule.txt") + " wait:15000 raw:" + off.capture("off") +
               " copy:" + off.path("signs/t1/status.txt") + "=" + off.capture("status") + " stop");
  EXPECT_EQ(off.bandColour("off"), 0);
  EXPECT_TRUE(off.captured("status").starts_with("state: off\n")) << off.captured("status");
  EXPECT_EQ(r.stderrText, "glowtype: cannot read schedule.txt: permission denied; the schedule in force stays\n");
}

// A changed show is taken within a minute even in a long intermission.
TEST(SignMode, AChangedShowEndsALongIntermissionWithinAMinute) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A"}, 999 * 60, 1));  // 999 minutes of black after A
  f.spare_.writeFile("other", ShowText({"C"}));
  SimResult r = f.sign("wait:5000 raw:" + f.capture("intermission") + " copy:" + f.capture("other") + "=" +
                       f.path("fileconf.dat") + " wait:60000 raw:" + f.capture("new") + " stop");
  EXPECT_EQ(f.bandColour("intermission"), 0);
  EXPECT_EQ(f.bandColour("new"), 3);
}

TEST(SignMode, ACountedShowThatIsOverBeginsAgain) {
  SignFolder f;
  ShowSettings s{.repeatMode = Repeat::Counted, .displayOrder = 2, .messageCount = 2, .timesToShow = 1};
  f.writeFile("fileconf.dat", FormatQuickShow(s, {"", "A", "B"}));
  // The menu program's show ends on Step 6 after A; the sign plays A again.
  SimResult r = f.sign("wait:4500 raw:" + f.capture("again") + " stop");
  EXPECT_EQ(f.bandColour("again"), 1);
  EXPECT_FALSE(r.contains("COUNTED")) << r.screen();
}

TEST(SignMode, AKeyGivesStepSixAndTheQuietBringsTheShowBack) {
  struct Case { const char* resumeAfter; bool resumes; } cases[] = {{"1", true}, {"0", false}};
  for (const auto& c : cases) {
    SignFolder f;
    f.writeFile("fileconf.dat", ShowText({"A", "B"}));
    SimResult r = f.sign("wait:1000 Space wait:1000 text:" + f.capture("step6") + " wait:55000 raw:" +
                             f.capture("quiet") + " wait:5500 raw:" + f.capture("after") + " stop",
                         {}, {"--resume-after", c.resumeAfter});
    EXPECT_NE(f.captured("step6").find("ALPHABETICAL"), std::string::npos) << f.captured("step6");
    EXPECT_EQ(f.bandColour("quiet"), 0) << c.resumeAfter;  // Step 6 below its top rows is black
    if (c.resumes) {
      EXPECT_EQ(f.bandColour("after"), 1) << "the show begins again with A";
      EXPECT_TRUE(f.readFile("signs/t1/status.txt").starts_with("state: playing\nshow: fileconf.dat\nmessage: A\n"));
    } else {
      EXPECT_TRUE(r.contains("ALPHABETICAL")) << r.screen();
    }
  }
}

// Enter on Step 6 (and F10 on Step 1) starts the sign's own show: a new
// fileconf.dat is taken, as status.txt says.
TEST(SignMode, AShowStartedFromTheStepsIsTheSignsOwn) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A"}));
  f.spare_.writeFile("other", ShowText({"C"}));
  for (const std::string keys : {"Space wait:1000 Enter", "Space wait:1000 Esc wait:1000 Enter wait:1000 F10"}) {
    f.writeFile("fileconf.dat", ShowText({"A"}));
    SimResult r = f.sign("wait:1000 " + keys + " wait:2000 copy:" + f.capture("other") + "=" + f.path("fileconf.dat") +
                         " wait:8000 raw:" + f.capture("after") + " stop");
    EXPECT_EQ(f.bandColour("after"), 3) << keys << "\n" << r.screen();
    EXPECT_TRUE(f.readFile("signs/t1/status.txt").starts_with("state: playing\nshow: fileconf.dat\nmessage: C\n"))
        << keys << "\n" << f.readFile("signs/t1/status.txt");
  }
}

TEST(SignMode, TheEditorNeverGivesWayToTheShow) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A", "B"}));
  // Space stops the show, Esc leaves Step 6 for the main menu, item 2 and
  // Enter open message A in the editor; then three quiet minutes.
  SimResult r = f.sign("wait:1000 Space wait:500 Esc wait:1000 Down Enter wait:500 Enter wait:2000 text:" +
                           f.capture("editor") + " wait:180000 stop",
                       {}, {"--resume-after", "1"});
  EXPECT_EQ(r.screen(), f.captured("editor"));
  // What status.txt says is true, and it was written within the last
  // minute of the run (12:00:00 to 12:03:05).
  const auto fields = ParseSignStatus(f.readFile("signs/t1/status.txt"));
  EXPECT_EQ(fields.at("state"), "stopped by a key");
  EXPECT_EQ(fields.at("screen"), "editor");
  EXPECT_EQ(fields.at("show"), "fileconf.dat");
  EXPECT_GE(fields.at("updated"), "2024-01-01T12:02:05");
  EXPECT_EQ(fields.at("since").substr(0, 17), "2024-01-01T12:00:");
}

// status.txt says where a key has left the sign, screen by screen, within
// a second, and is written again at least once a minute while nothing
// changes (here black, off-hours, for five minutes).
TEST(SignMode, TheStatusIsTrueOnEveryScreenAndNeverOld) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A"}));
  auto status = [&](const std::string& name, int ms) {
    return " wait:" + std::to_string(ms) + " copy:" + f.path("signs/t1/status.txt") + "=" + f.capture(name);
  };
  SimResult r = f.sign("wait:1000 Space" + status("steps", 1500) + " Esc" + status("menu", 1500) + " Down Enter" +
                       status("picker", 1500) + " Enter" + status("editor", 1500) + " stop");
  const std::vector<std::pair<std::string, std::string>> screens = {
      {"steps", "show steps"}, {"menu", "menu"}, {"picker", "picker"}, {"editor", "editor"}};
  for (const auto& [capture, screen] : screens) {
    const auto fields = ParseSignStatus(f.captured(capture));
    EXPECT_EQ(fields.at("state"), "stopped by a key") << capture;
    EXPECT_EQ(fields.at("screen"), screen) << capture;
  }

  SignFolder off;
  off.writeFile("fileconf.dat", ShowText({"A"}));
  off.writeFile("schedule.txt", "* 08:00 09:00 fileconf.dat\n");
  std::string keys;
  for (int minute = 1; minute <= 5; ++minute) keys += " wait:60000 copy:" + off.path("signs/t1/status.txt") + "=" + off.capture(std::to_string(minute));
  off.sign(keys + " stop");
  std::string last;
  for (int minute = 1; minute <= 5; ++minute) {
    const auto fields = ParseSignStatus(off.captured(std::to_string(minute)));
    EXPECT_EQ(fields.at("state"), "off");
    EXPECT_EQ(fields.at("since"), "2024-01-01T12:00:00");
    EXPECT_GT(fields.at("updated"), last) << minute;  // a new time each minute
    last = fields.at("updated");
  }
}

// screen.png is the screen as it is: taken as a message starts (at most
// once a minute by itself) and within a second of a request.
TEST(SignMode, TheScreenPictureIsTakenByItselfAndOnRequest) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A", "B"}));
  f.spare_.writeFile("request", "");
  // A from 0 s, B from about 2.5 s.
  SimResult r = f.sign("wait:2000 copy:" + f.path("signs/t1/screen.png") + "=" + f.capture("a.png") + " wait:1500 copy:" +
                       f.path("signs/t1/screen.png") + "=" + f.capture("still-a.png") + " copy:" + f.capture("request") + "=" +
                       f.path("signs/t1/screen.request") + " wait:1000 raw:" + f.capture("b") + " stop");
  auto band = [&](const std::string& png) {
    const RgbImage image = DecodePng(f.captured(png));
    const size_t at = (20 * 640 + 5) * 3;
    return image.rgb.size() > at ? (image.rgb[at] << 16 | image.rgb[at + 1] << 8 | image.rgb[at + 2]) : -1;
  };
  EXPECT_EQ(band("a.png"), 0x0000AA);       // A: blue
  EXPECT_EQ(band("still-a.png"), 0x0000AA); // B began, but a minute has not passed
  EXPECT_EQ(f.bandColour("b"), 2);
  EXPECT_EQ(DecodePng(f.readFile("signs/t1/screen.png")).rgb[(20 * 640 + 5) * 3 + 1], 0xAA);  // B: green, on request
  EXPECT_FALSE(f.exists("signs/t1/screen.request"));
  EXPECT_LT(f.readFile("signs/t1/screen.png").size(), 16000u);
}

TEST(SignMode, TheScheduleSwitchesShowsAtItsBoundariesAndIsBlackOutside) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A"}, 100, 1));  // a long blank intermission after A
  f.writeFile("OTHER.SHW", ShowText({"C"}));
  f.writeFile("schedule.txt",
              "# days from to show\n"
              "Sat 12:00 12:01 fileconf.dat\n"
              "Sat 12:01 12:02 OTHER.SHW\n"
              "Sat 12:02 12:03 NOTHERE.SHW\n"
              "Sat 12:03 12:04 ../fileconf.dat\n");
  auto at = [&](const std::string& name, int ms) {
    return " wait:" + std::to_string(ms) + " raw:" + f.capture(name) + " copy:" + f.path("signs/t1/status.txt") + "=" +
           f.capture(name + ".txt");
  };
  SimResult r = f.sign(at("before", 5000) + at("first", 7000) + at("second", 63000) + at("missing", 60000) +
                           at("after", 60000) + " stop",
                       {"--start-time", "11:59:50", "--start-day", "Sat"});
  EXPECT_EQ(f.bandColour("before"), 0);  // 11:59:55: off
  EXPECT_TRUE(f.captured("before.txt").starts_with("state: off\nshow: \nmessage: \nsince: 2024-01-06T11:59:50"))
      << f.captured("before.txt");
  EXPECT_EQ(f.bandColour("first"), 1);  // 12:00:02
  EXPECT_TRUE(f.captured("first.txt").starts_with("state: playing\nshow: fileconf.dat\nmessage: A\n"));
  EXPECT_EQ(f.bandColour("second"), 3);  // 12:01:05: the intermission gave way at 12:01
  EXPECT_TRUE(f.captured("second.txt").starts_with("state: playing\nshow: OTHER.SHW\nmessage: C\n"));
  EXPECT_EQ(f.bandColour("missing"), 0);  // 12:02:05
  EXPECT_TRUE(f.captured("missing.txt").starts_with("state: waiting for files\nshow: NOTHERE.SHW\n"));
  EXPECT_EQ(f.bandColour("after"), 0);  // 12:03:05: the bad line counts for nothing
  EXPECT_TRUE(f.captured("after.txt").starts_with("state: off\n"));
  EXPECT_NE(r.stderrText.find("glowtype: schedule.txt line 5: bad show file \"../fileconf.dat\""), std::string::npos)
      << r.stderrText;
}

// A schedule of 3000 bad lines names ten of them at each change,
// then how many more there are; the good lines among them still count.
TEST(SignMode, ADamagedScheduleNamesTenBadLinesAndCountsTheRest) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A"}));
  std::string bad = "* 00:00 24:00 fileconf.dat\n";
  for (int i = 0; i < 3000; ++i) bad += "Someday 25:00 bad\n";  // 54 KB
  f.spare_.writeFile("bad", bad);
  f.spare_.writeFile("bad2", bad + "# changed\n");
  SimResult r = f.sign("copy:" + f.capture("bad") + "=" + f.path("schedule.txt") + " wait:4000 copy:" +
                       f.capture("bad2") + "=" + f.path("schedule.txt") + " wait:4000 raw:" + f.capture("a") + " stop");
  EXPECT_EQ(f.bandColour("a"), 1);
  std::string once;
  for (int line = 2; line <= 11; ++line)
    once += "glowtype: schedule.txt line " + std::to_string(line) + ": expected four fields: days, from, to, show; line ignored\n";
  once += "glowtype: schedule.txt: ... and 2990 more lines that do not read\n";
  EXPECT_EQ(r.stderrText, once + once);
}

// A schedule.txt with no rule says nothing about when to be off: the saved
// show plays, from the start or as soon as the last rule is taken out.
TEST(SignMode, AScheduleWithoutRulesLetsTheSavedShowPlayAllDay) {
  for (const char* empty : {"", "# days from to show\n\n# (none yet)\n"}) {
    SignFolder f;
    f.writeFile("fileconf.dat", ShowText({"A"}));
    f.writeFile("schedule.txt", "Mon 08:00 09:00 fileconf.dat\n");
    f.spare_.writeFile("empty.txt", empty);
    SimResult r = f.sign("wait:3000 raw:" + f.capture("off") + " copy:" + f.capture("empty.txt") + "=" +
                             f.path("schedule.txt") + " wait:12000 raw:" + f.capture("emptied") + " stop",
                         {"--start-time", "12:00:00", "--start-day", "Sat"});
    EXPECT_EQ(f.bandColour("off"), 0) << empty;
    EXPECT_EQ(f.bandColour("emptied"), 1) << empty;
    EXPECT_TRUE(f.readFile("signs/t1/status.txt").starts_with("state: playing\nshow: fileconf.dat\nmessage: A\n"))
        << f.readFile("signs/t1/status.txt");
    EXPECT_NE(r.stderrText.find("glowtype: schedule.txt has no rules; the saved show plays all day\n"),
              std::string::npos)
        << r.stderrText;

    f.writeFile("schedule.txt", empty);
    f.sign("wait:2000 raw:" + f.capture("start") + " stop", {"--start-time", "03:00:00", "--start-day", "Sun"});
    EXPECT_EQ(f.bandColour("start"), 1) << empty;
  }
}

// A file padded to its bound is read; one byte more and it is refused as
// a disk error: the sign goes on without it.
TEST(SignMode, AScheduleOrShowLargerThanItsFormatAllowsIsNotRead) {
  // Lines of comment (schedule) or blank lines after the names (show) up
  // to the size wanted; both parse whole at any size.
  auto padded = [](std::string text, size_t size, const std::string& filler) {
    while (text.size() + filler.size() <= size) text += filler;
    return text + std::string(size - text.size(), '\n');
  };
  struct Case {
    const char* file;
    size_t size;
    int band;  // of the screen at 2 s: C (cyan) by the schedule, A (blue) by the saved show, black when waiting
    const char* error;
  } cases[] = {
      {"schedule.txt", kMaxScheduleBytes, 3, nullptr},
      {"schedule.txt", kMaxScheduleBytes + 1, 1, "glowtype: cannot read schedule.txt: file too large"},
      {"fileconf.dat", kMaxQuickShowBytes, 1, nullptr},
      {"fileconf.dat", kMaxQuickShowBytes + 1, 0, "glowtype: cannot read fileconf.dat: file too large"},
  };
  for (const Case& c : cases) {
    SignFolder f;
    f.writeFile("OTHER.SHW", ShowText({"C"}));
    if (std::string(c.file) == "schedule.txt") {
      f.writeFile("fileconf.dat", ShowText({"A"}));
      f.writeFile("schedule.txt", padded("* 00:00 24:00 OTHER.SHW\n", c.size, "# a comment of the schedule\n"));
    } else {
      f.writeFile("fileconf.dat", padded(ShowText({"A"}), c.size, "\r\n"));
    }
    ASSERT_EQ(f.readFile(c.file).size(), c.size);
    SimResult r = f.sign("wait:2000 raw:" + f.capture("screen") + " stop");
    EXPECT_EQ(f.bandColour("screen"), c.band) << c.file << " of " << c.size << " bytes";
    if (c.error)
      EXPECT_TRUE(r.stderrText.starts_with(c.error)) << r.stderrText;
    else
      EXPECT_EQ(r.stderrText, "") << c.file << " of " << c.size << " bytes";
  }
}

// A damaged data file found only as a message or an intermission plays (a
// cut font in the sign's folder, found before the shipped one; a cut
// picture) passes over that message or intermission, said once; the show
// goes on with the next, and each comes back once the file is mended.
TEST(SignMode, ADamagedDataFilePassesOverWhatNeedsIt) {
  SignFolder f;
  WriteShowMessage(f.dir(), "B", 2, 3, 2);  // in font 2, century.FFF
  const std::string data = std::string(GLOWTYPE_SOURCE_DIR) + "/data/";
  auto cut = [&](const std::string& file) {
    std::ifstream in(data + file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    f.writeFile(file, bytes.str().substr(0, bytes.str().size() / 2));
  };
  cut("century.FFF");
  cut("vgaintro.png");
  f.writeFile("fileconf.dat", ShowText({"A", "B", "C"}, 1, 9));  // the picture for a second between
  SimResult r = f.sign("wait:4500 raw:" + f.capture("c") + " wait:30000 copy:" + data + "century.FFF=" +
                       f.path("century.FFF") + " copy:" + data + "vgaintro.png=" + f.path("vgaintro.png") +
                       " wait:20000 stop");
  EXPECT_EQ(f.bandColour("c"), 3);  // A, then C at once
  EXPECT_EQ(r.stderrText,
            "glowtype: skipping the intermission: vgaintro.png: damaged PNG picture\n"
            "glowtype: skipping message B: BSAVE image shorter than its length\n"
            "glowtype: the intermission plays again\n"
            "glowtype: B.MES plays again\n");
  EXPECT_EQ(r.stderrText.find("disk error"), std::string::npos) << r.stderrText;
}

// A disk error outside the show (Step 6 after a key, without its font)
// shows its message for 10 seconds, then the show again.
TEST(SignMode, ADiskErrorOutsideTheShowShowsItsMessageForTenSecondsThenTheShowAgain) {
  SignFolder f;
  f.writeFile("fileconf.dat", ShowText({"A"}));
  std::ifstream font(std::string(GLOWTYPE_SOURCE_DIR) + "/data/couriern.FFF", std::ios::binary);
  std::stringstream bytes;
  bytes << font.rdbuf();
  f.writeFile("couriern.FFF", bytes.str());
  // Without the data folder the interface font of Step 6 is missing.
  SimResult r = f.sign("wait:1000 Space wait:1000 text:" + f.capture("error") + " copy:" + f.path("signs/t1/status.txt") + "=" +
                           f.capture("error-status") + " wait:11000 raw:" +
                           f.capture("again") + " wait:1000 stop",
                       {"--data", "none"});
  EXPECT_NE(f.captured("error").find("There has been a disk error."), std::string::npos) << f.captured("error");
  EXPECT_EQ(ParseSignStatus(f.captured("error-status")).at("state"), "disk error");
  EXPECT_EQ(f.bandColour("again"), 1);
  EXPECT_NE(r.stderrText.find("the show starts again in 10 seconds"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("glowtype: the show plays again\n"), std::string::npos) << r.stderrText;
}

}  // namespace
}  // namespace glowtype
