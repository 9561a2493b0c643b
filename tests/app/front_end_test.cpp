// The "--" options of the programs: what they set, what is left for the
// program as its command tail, and the refusals; then the programs
// themselves answering --help, --version and an unknown option.
#include "app/front_end.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/command_run.h"
#include "scenarios/startup_fixture.h"

namespace glowtype {
namespace {

using Args = std::vector<std::string>;
using Action = FrontEndOptions::Action;

// Options may stand anywhere among the words. What is left is joined with single spaces, so "a
// --scale integer b" leaves "a b". When an option is repeated or contradicted the later one wins:
// --rotate 270 followed by --rotate=90 gives 90.
TEST(FrontEnd, OptionsAreTakenOutAndTheRestIsTheTail) {
  struct Case {
    Args args;
    // A row names only the fields that differ from the struct's defaults. The loop compares the
    // others too, so an option that disturbs a neighbouring field fails its row. Designated
    // initializers must follow the order in which the fields are declared.
    FrontEndOptions want;
  };
  const Case cases[] = {
      {{}, {}},
      {{"S"}, {.commandTail = "S"}},
      {{"/s"}, {.commandTail = "/s"}},
      {{"-s"}, {.commandTail = "-s"}},  // one dash is the program's, as under DOS
      {{"--fullscreen"}, {.fullscreen = true}},
      {{"--fullscreen", "s", "--window"}, {.commandTail = "s"}},
      {{"a", "--scale", "integer", "b"}, {.scaling = Scaling::Integer, .commandTail = "a b"}},
      {{"--scale=stretch"}, {.scaling = Scaling::Stretch}},
      {{"--rotate", "270", "--rotate=90", "/S"}, {.rotation = 90, .commandTail = "/S"}},
      {{"--display=1", "--dir", "/tmp/signs"}, {.display = 1, .dir = "/tmp/signs"}},
      {{"--renderer", "cpu"}, {.renderer = RendererChoice::Cpu}},
      {{"--renderer=gpu", "--renderer=auto"}, {.renderer = RendererChoice::Auto}},
      {{"--dir", "-odd", "x"}, {.dir = "-odd", .commandTail = "x"}},  // a value is taken as it stands
      {{"--dir=/a=b"}, {.dir = "/a=b"}},
      {{"--full", "--sc", "integer"}, {.fullscreen = true, .scaling = Scaling::Integer}},  // abbreviations
      {{"x", "--", "--fullscreen", "y"}, {.commandTail = "x --fullscreen y"}},  // after a bare "--" all is the tail
  };
  for (const Case& c : cases) {
    // The row's arguments joined into one text, which tells the rows apart when an EXPECT fails,
    // since the loop then goes on.
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    const FrontEndOptions o = ParseFrontEnd(c.args);
    EXPECT_EQ(o.action, Action::Run) << shown;
    EXPECT_EQ(o.commandTail, c.want.commandTail) << shown;
    EXPECT_EQ(o.fullscreen, c.want.fullscreen) << shown;
    EXPECT_EQ(o.scaling, c.want.scaling) << shown;
    EXPECT_EQ(o.rotation, c.want.rotation) << shown;
    EXPECT_EQ(o.display, c.want.display) << shown;
    EXPECT_EQ(o.renderer, c.want.renderer) << shown;
    EXPECT_EQ(o.dir, c.want.dir) << shown;
  }
  // These stay out of the table because its loop demands Action::Run. A tail word before --help
  // does not hinder it.
  EXPECT_EQ(ParseFrontEnd({"S", "--help"}).action, Action::Help);
  EXPECT_EQ(ParseFrontEnd({"--version"}).action, Action::Version);
}

// startFullscreen() combines --sign with the window options: --sign alone gives full screen, a
// --window beside it gives a window, and a later --fullscreen overrides an earlier --window.
// --resume-after does not switch sign mode on by itself; without it the value is 5, and 0 is
// accepted while -1 is refused.
TEST(FrontEnd, SignModeIsFullScreenUnlessAWindowIsAskedFor) {
  struct Case {
    Args args;
    bool sign, fullscreen;
    int resumeAfter;
  } cases[] = {
      {{}, false, false, 5},
      {{"--sign"}, true, true, 5},
      {{"--sign", "--window"}, true, false, 5},
      {{"--window", "--sign", "--fullscreen"}, true, true, 5},
      {{"--sign", "--resume-after", "0"}, true, true, 0},
      {{"--resume-after=30"}, false, false, 30},
  };
  for (const Case& c : cases) {
    const FrontEndOptions o = ParseFrontEnd(c.args);
    EXPECT_EQ(o.sign, c.sign) << c.args.size();
    EXPECT_EQ(o.startFullscreen(), c.fullscreen) << c.args.size();
    EXPECT_EQ(o.resumeAfterMinutes, c.resumeAfter) << c.args.size();
  }
  EXPECT_THROW(ParseFrontEnd({"--resume-after", "-1"}), FrontEndUsageError);
  EXPECT_THROW(ParseFrontEnd({"--resume-after", "soon"}), FrontEndUsageError);
}

TEST(FrontEnd, TheDisplaysPowerOptions) {
  FrontEndOptions o = ParseFrontEnd({"--sign"});
  EXPECT_EQ(o.displayOffAfterMinutes, 2);
  EXPECT_EQ(o.displayPower, DisplayPower::Auto);
  // Each command is a single argument, so its spaces and semicolon reach the option unchanged.
  o = ParseFrontEnd({"--display-power", "command", "--display-off-command", "plug off; sleep 1",
                     "--display-on-command=plug on", "--display-off-after", "0"});
  EXPECT_EQ(o.displayPower, DisplayPower::Command);
  EXPECT_EQ(o.displayCommands.off, "plug off; sleep 1");
  EXPECT_EQ(o.displayCommands.on, "plug on");
  EXPECT_EQ(o.displayOffAfterMinutes, 0);
  EXPECT_EQ(ParseFrontEnd({"--display-power", "ddc"}).displayPower, DisplayPower::Ddc);
  // The "command" method needs both commands: none at all is refused, and so is an off command
  // without an on command. The other two rows are an unknown method and a negative number of
  // minutes.
  for (const Args& bad : {Args{"--display-power", "hdmi"}, Args{"--display-power", "command"},
                          Args{"--display-power", "command", "--display-off-command", "x"},
                          Args{"--display-off-after", "-1"}})
    EXPECT_THROW(ParseFrontEnd(bad), FrontEndUsageError) << bad[1];
}

TEST(FrontEnd, BadWordsAreNamedInOneLine) {
  // The whole message is compared, so rewording one in the parser means changing it here too. An
  // unknown option is named without its value: --colour=red is reported as --colour.
  const std::pair<Args, std::string> cases[] = {
      {{"--frobnicate"}, "unknown option --frobnicate"},
      {{"S", "--colour=red"}, "unknown option --colour"},
      {{"--d"}, "unknown option --d"},  // --dir or --display
      {{"--scale"}, "--scale wants a value"},
      {{"--scale", "blurry"}, "--scale wants sharp, integer or stretch, not \"blurry\""},
      {{"--rotate=45"}, "--rotate wants 0, 90, 180 or 270, not \"45\""},
      {{"--renderer", "vulkan"}, "--renderer wants auto, gpu or cpu, not \"vulkan\""},
      {{"--display", "-1"}, "--display wants a whole number from 0 to 63, not \"-1\""},
      {{"--display", "two"}, "--display wants a whole number from 0 to 63, not \"two\""},
      {{"--display", "99"}, "--display wants a whole number from 0 to 63, not \"99\""},
      {{"--fullscreen=yes"}, "--fullscreen takes no value"},
      {{"--dir="}, "--dir wants a folder"},
  };
  for (const auto& [args, what] : cases) {
    // EXPECT_THROW would check only the type, so the error is caught here to compare its text.
    // ADD_FAILURE does not end the test, and the remaining rows still run.
    try {
      ParseFrontEnd(args);
      ADD_FAILURE() << args[0] << " was taken";
    } catch (const FrontEndUsageError& error) {
      EXPECT_EQ(error.what, what);
    }
  }
}

TEST(FrontEnd, HelpNamesEveryOptionAndTheSRule) {
  const std::string help = FrontEndHelp("glowtype");
  EXPECT_TRUE(help.starts_with("usage: glowtype [options] [S]\n"));
  for (const char* word : {"--fullscreen", "--window", "--scale MODE", "sharp", "integer", "stretch",
                           "--rotate DEGREES", "--display N", "--dir DIR", "--help", "--version", "/S"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  // The exact version text is expected again from the built program below, and its first line from
  // the simulator, so a new version number must be changed in all three places.
  EXPECT_EQ(FrontEndVersion(), "glowtype 0.2.0\nLicense GPL-2.0-or-later\n");
}

// Without a display, as in a terminal on a server: --help and --version
// need none.
TEST(FrontEnd, GlowtypeAnswersHelpVersionAndUnknownOptionsWithoutADisplay) {
  // The program is looked for beside the simulator: everything after the last slash is replaced by
  // "glowtype". The path has to be absolute, since the command changes to /tmp before it starts
  // the program.
  std::string program = GLOWTYPE_SIM_PATH;
  program = program.substr(0, program.rfind('/') + 1) + "glowtype";
  if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << program << " is not built";
  // The single quotes keep a path with spaces in one piece, and the trailing space lets each call
  // append its arguments. RunCommand merges stderr into the output, so refusals are compared the
  // same way as answers.
  const std::string run = "cd /tmp && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + program + "' ";

  CommandRun r = RunCommand(run + "--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "glowtype 0.2.0\nLicense GPL-2.0-or-later\n");
  r = RunCommand(run + "S --help");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, FrontEndHelp("glowtype"));
  r = RunCommand(run + "--sparkle");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, "glowtype: unknown option --sparkle (glowtype --help lists the options)\n");
  // The option itself is well formed here; it is the folder that is refused, with the same status
  // 2 but without the hint about --help.
  r = RunCommand(run + "--dir /nonexistent/signs");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.output, "glowtype: --dir /nonexistent/signs is not a folder\n");
}

// glowtype-sim reads its program arguments the same way: the setup screen
// comes from an S among them, never from an option.
TEST(FrontEnd, TheSimulatedProgramSeesOnlyTheTail) {
  SimFolder folder;
  folder.writeFile("config.dat", startup::kDefaultConfig);
  // The leading "--" ends the simulator's own arguments and is not passed on as the parser's bare
  // "--"; otherwise --rotate 45 below would land in the tail instead of being refused.
  SimResult r = folder.run("wait:300 stop", {"--", "--fullscreen", "--scale=integer"});
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_FALSE(startup::ShowsSetup(r));
  // The folder and its config.dat are the same as in the run before, which showed no setup, so the
  // "/s" makes the difference.
  r = folder.run("wait:300 stop", {"--", "--window", "/s"});
  EXPECT_TRUE(startup::ShowsSetup(r));

  r = folder.run("stop", {"--", "--rotate", "45"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.stderrText, "glowtype-sim: --rotate wants 0, 90, 180 or 270, not \"45\"\n");
  r = folder.run("stop", {"--", "--version"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.stdoutText.find("glowtype 0.2.0"), std::string::npos);
}

}  // namespace
}  // namespace glowtype
