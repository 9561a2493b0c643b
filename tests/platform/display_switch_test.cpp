// The ways of switching the display, against recording stand-ins of
// cec-client, xset, ddcutil and wlr-randr put first on PATH: the argument
// lists and input they get, a tool that fails, one that hangs (cut at its
// limit, with what it started), and the owner's own commands.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/display_switch.h"
#include "platform/run_command.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

// A folder of stand-ins, first on PATH while the fixture lives. Each one
// logs "NAME ARGS" (and its input, when asked for) to log.txt.
struct StandIns : SimFolder {
  StandIns() {
    oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir() + ":" + oldPath_).c_str(), 1);
  }
  ~StandIns() { setenv("PATH", oldPath_.c_str(), 1); }
  void tool(const std::string& name, const std::string& body) {
    writeFile(name, "#!/bin/sh\necho \"" + name + " $*\" >>" + path("log.txt") + "\n" + body + "\n");
    chmod(path(name).c_str(), 0755);
  }
  std::string log() const { return exists("log.txt") ? readFile("log.txt") : ""; }
  std::string oldPath_;
};

TEST(DisplaySwitch, EachWayRunsItsToolWithItsArguments) {
  StandIns s;
  s.tool("cec-client", "while read line; do echo \"  stdin: $line\" >>" + s.path("log.txt") + "; done");
  s.tool("xset", "");
  s.tool("ddcutil", "");
  s.tool("wlr-randr", "[ $# -eq 0 ] && printf 'HDMI-A-1 \"Dell (HDMI-A-1)\"\\n  Enabled: yes\\nDP-2 \"x\"\\n  Modes:\\n'; true");
  struct Way {
    DisplayPower method;
    const char* label;
    const char* log;
  } ways[] = {
      {DisplayPower::Cec, "HDMI-CEC", "cec-client -s -d 1\n  stdin: standby 0\ncec-client -s -d 1\n  stdin: on 0\n"},
      {DisplayPower::Dpms, "DPMS", "xset +dpms\nxset dpms force off\nxset dpms force on\n"},
      {DisplayPower::Ddc, "DDC/CI", "ddcutil setvcp D6 4\nddcutil setvcp D6 1\n"},
      {DisplayPower::Wayland, "Wayland",
       "wlr-randr \nwlr-randr --output HDMI-A-1 --off\nwlr-randr --output DP-2 --off\n"
       "wlr-randr --output HDMI-A-1 --on\nwlr-randr --output DP-2 --on\n"},
  };
  for (const Way& w : ways) {
    std::filesystem::remove(s.path("log.txt"));
    DisplaySwitch sw = MakeDisplaySwitch(w.method, {});
    EXPECT_EQ(sw.label, w.label);
    EXPECT_EQ(sw.set(false), "") << w.label;
    EXPECT_EQ(sw.set(true), "") << w.label;
    EXPECT_EQ(s.log(), w.log) << w.label;
  }
}

TEST(DisplaySwitch, AFailingOrMissingToolIsSaidInOneLine) {
  StandIns s;
  s.tool("ddcutil", "echo 'Display not found' >&2; exit 1");
  EXPECT_EQ(MakeDisplaySwitch(DisplayPower::Ddc, {}).set(false), "ddcutil: exit status 1: Display not found");
  s.tool("wlr-randr", "echo 'failed to connect to display' >&2; exit 1");
  EXPECT_EQ(MakeDisplaySwitch(DisplayPower::Wayland, {}).set(false), "wlr-randr: exit status 1: failed to connect to display");
  // xset says so, and ends with 0, where the server has no DPMS.
  s.tool("xset", "echo 'server does not have extension for dpms option'");
  EXPECT_EQ(MakeDisplaySwitch(DisplayPower::Dpms, {}).set(false), "xset: the X server has no DPMS extension");
  setenv("PATH", s.dir().c_str(), 1);
  EXPECT_EQ(MakeDisplaySwitch(DisplayPower::Cec, {}).set(true), "cec-client: not found");
  EXPECT_FALSE(MakeDisplaySwitch(DisplayPower::None, {}).set);
}

TEST(DisplaySwitch, AHangingToolIsCutAtItsLimitWithWhatItStarted) {
  StandIns s;
  // It starts a child that would outlive it, then hangs.
  s.tool("hang", "(sleep 30; echo late >>" + s.path("log.txt") + ") & echo started; sleep 30");
  const CommandResult r = RunCommand({"hang"}, "", 0.5);
  EXPECT_EQ(r.end, CommandResult::End::TimedOut);
  EXPECT_EQ(r.output, "started\n");
  EXPECT_EQ(CommandProblem("hang", r), "hang: no answer in 0 seconds; stopped");
  // A real method's limit is its own: ten seconds.
  s.tool("ddcutil", "sleep 60");
  EXPECT_EQ(MakeDisplaySwitch(DisplayPower::Ddc, {}).set(false), "ddcutil: no answer in 10 seconds; stopped");
  EXPECT_EQ(s.log(), "hang \nddcutil setvcp D6 4\n");  // the started child was killed too
}

TEST(DisplaySwitch, OutputIsBoundedAndTheOwnersCommandsRunInAShell) {
  StandIns s;
  const CommandResult big = RunCommand({"/bin/sh", "-c", "head -c 1000000 /dev/zero; exit 3"}, "", 10, 1000);
  EXPECT_EQ(big.end, CommandResult::End::Exited);
  EXPECT_EQ(big.status, 3);
  EXPECT_EQ(big.output.size(), 1000u);
  DisplaySwitch own = MakeDisplaySwitch(DisplayPower::Command, {"echo plug off >>" + s.path("log.txt"),
                                                                "echo plug on >>" + s.path("log.txt") + "; exit 2"});
  EXPECT_EQ(own.set(false), "");
  EXPECT_EQ(own.set(true), "/bin/sh: exit status 2");
  EXPECT_EQ(s.log(), "plug off\nplug on\n");
}

// What the display says when asked after a switch, in the words status.txt
// keeps: as told, otherwise (a fault), or nothing (no fault: many TVs say
// "unknown", and a monitor asleep may not answer at all).
TEST(DisplaySwitch, TheDisplaysAnswerIsJudgedAgainstWhatItWasTold) {
  using Says = DisplayAnswer::Says;
  struct Case {
    DisplayAnswer (*judge)(const std::string&, bool);
    const char* output;
    bool toldOn;
    DisplayAnswer answer;
  } cases[] = {
      {JudgeCecPower, "opening a connection to the CEC adapter...\npower status: standby\n", false,
       {Says::AsTold, "the TV says it is in standby"}},
      {JudgeCecPower, "power status: on\r\n", false, {Says::Otherwise, "the TV says it is on after standby"}},
      {JudgeCecPower, "power status: in transition from standby to on\n", false,
       {Says::Otherwise, "the TV says it is in transition from standby to on after standby"}},
      {JudgeCecPower, "power status: in transition from on to standby\n", false,
       {Says::AsTold, "the TV says it is in transition from on to standby"}},
      {JudgeCecPower, "power status: standby\n", true, {Says::Otherwise, "the TV says it is in standby after on"}},
      {JudgeCecPower, "power status: on\n", true, {Says::AsTold, "the TV says it is on"}},
      {JudgeCecPower, "power status: unknown\n", false, {Says::Nothing, "the TV did not say whether it is asleep"}},
      {JudgeCecPower, "", true, {Says::Nothing, "the TV did not say whether it is on"}},
      {JudgeDdcPower, "VCP D6 SNC x04\n", false, {Says::AsTold, "the monitor says it is off"}},
      {JudgeDdcPower, "VCP D6 SNC x02\n", false, {Says::AsTold, "the monitor says it is in standby"}},
      {JudgeDdcPower, "VCP D6 SNC x01\n", false, {Says::Otherwise, "the monitor says it is on after off"}},
      {JudgeDdcPower, "VCP D6 SNC x05\n", true, {Says::Otherwise, "the monitor says it is switched off after on"}},
      {JudgeDdcPower, "VCP D6 ERR\n", false, {Says::Nothing, "the monitor did not say whether it is asleep"}},
      {JudgeDdcPower, "VCP D6 SNC xzz\n", false, {Says::Nothing, "the monitor did not say whether it is asleep"}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.judge(c.output, c.toldOn), c.answer) << c.output;

  // Asked through the tools themselves; a tool that fails is no answer.
  StandIns s;
  s.tool("cec-client", "read line; echo \"  stdin: $line\" >>" + s.path("log.txt") + "; echo 'power status: on'");
  s.tool("ddcutil", "echo 'No monitor detected' >&2; exit 1");
  EXPECT_EQ(MakeDisplaySwitch(DisplayPower::Cec, {}).ask(false),
            (DisplayAnswer{Says::Otherwise, "the TV says it is on after standby"}));
  EXPECT_EQ(MakeDisplaySwitch(DisplayPower::Ddc, {}).ask(false),
            (DisplayAnswer{Says::Nothing, "the monitor could not be asked: ddcutil: exit status 1: No monitor detected"}));
  EXPECT_EQ(s.log(), "cec-client -s -d 1\n  stdin: pow 0\nddcutil getvcp D6 --terse\n");
  EXPECT_FALSE(MakeDisplaySwitch(DisplayPower::Dpms, {}).ask);
}

TEST(DisplaySwitch, WlrRandrListsOutputsAtTheStartOfALine) {
  EXPECT_EQ(WlrOutputNames("HDMI-A-1 \"Foo\"\n  Enabled: yes\n    1920x1080 px\nDP-1 \"Bar\"\r\n"),
            (std::vector<std::string>{"HDMI-A-1", "DP-1"}));
  EXPECT_TRUE(WlrOutputNames("").empty());
}

}  // namespace
}  // namespace glowtype
