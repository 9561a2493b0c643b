// glowtype-sim as the scenario tests use it: the raw capture's size, the
// exit statuses of stop and of the time limit, determinism, and the
// captures of the script.
#include <gtest/gtest.h>

#include "setup/program_config.h"
#include "support/sim_run.h"

namespace glowtype {
namespace {

TEST(SimCli, StopWritesARawCaptureOfTheScreenAndItsRegisters) {
  SimFolder folder;
  const SimResult r = folder.run("wait:100 stop");
  EXPECT_EQ(r.status, 0) << r.stderrText;
  // One byte for each of 640 x 480 pixels, and below it three components for each of 16 registers.
  // The sizes are asserted first because a missing capture makes the other checks pointless.
  ASSERT_EQ(r.pixels.size(), 307200u);
  ASSERT_EQ(r.dac.size(), 48u);
  EXPECT_EQ(r.text.size(), 30u);
  // Lines are UTF-8, so 80 characters can take more than 80 bytes.
  for (const std::string& line : r.text) EXPECT_GE(line.size(), 80u);
}

TEST(SimCli, TheTimeLimitEndsTheRunWithStatus124) {
  SimFolder folder;
  // The script is empty and never says stop, so only the limit can end the run; the screen is
  // captured all the same.
  const SimResult r = folder.run("", {"--max-seconds", "2"});
  EXPECT_EQ(r.status, 124);
  EXPECT_EQ(r.pixels.size(), 307200u);
}

TEST(SimCli, ReportSaysHowTheRunEndedAndWhen) {
  SimFolder folder;
  const SimResult r = folder.run("", {"--max-seconds", "2", "--report"});
  EXPECT_EQ(r.status, 124);
  EXPECT_NE(r.stderrText.find("glowtype-sim: status 124 after 2.000 virtual seconds"), std::string::npos)
      << r.stderrText;
}

TEST(SimCli, TwoRunsOfOneScriptGiveTheSameScreen) {
  SimFolder folder;
  const SimResult a = folder.run("wait:700 Enter wait:300 stop");
  const SimResult b = folder.run("wait:700 Enter wait:300 stop");
  // Without this check two runs that both failed to write a capture would compare as equal.
  ASSERT_EQ(a.pixels.size(), 307200u);
  EXPECT_EQ(a.pixels, b.pixels);
  EXPECT_EQ(a.dac, b.dac);
  EXPECT_EQ(a.text, b.text);
}

TEST(SimCli, CaptureTokensWriteTheScreenOfTheirMoment) {
  SimFolder folder;
  const SimResult r = folder.run("raw:" + folder.path("early.raw") + " text:" + folder.path("early.txt") +
                                 " shot:" + folder.path("early.png") + " wait:50 stop");
  EXPECT_EQ(r.status, 0);
  // The raw file holds the pixels followed by the registers: 307200 + 48 bytes.
  EXPECT_EQ(folder.readFile("early.raw").size(), 307248u);
  // Byte 0 of a PNG is 0x89, so the letters start at 1.
  EXPECT_EQ(folder.readFile("early.png").substr(1, 3), "PNG");
  const std::string text = folder.readFile("early.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
}

TEST(SimCli, ACaptureOrStopAfterAKeyShowsTheProgramsReactionToIt) {
  SimFolder folder;
  folder.writeFile("config.dat", FormatConfig(ProgramConfig{}));
  // Create Messages, past the master format screen, then a typed line.
  const std::string create = "wait:500 Down Down Enter wait:500 Esc ";
  // No wait stands between the typed text and the capture, so the capture itself has to hold back
  // until the program has dealt with the last key.
  const SimResult r = folder.run(create + "\"HELLO\" text:" + folder.path("typed.txt") + " wait:300 stop");
  EXPECT_NE(folder.readFile("typed.txt").find("HELLO"), std::string::npos) << folder.readFile("typed.txt");
  // The same must hold for stop: the final screen includes the letters typed just before it.
  const SimResult stopped = folder.run(create + "\"HELLO\" stop");
  EXPECT_EQ(stopped.status, 0);
  EXPECT_TRUE(stopped.contains("HELLO")) << stopped.screen();
  // A key that ends the program (Esc on the main menu quits): its capture
  // shows the screen the program left.
  const SimResult quit = folder.run("wait:1000 Esc text:" + folder.path("quit.txt"));
  EXPECT_EQ(quit.status, 0);
  const std::string left = folder.readFile("quit.txt");
  // The line count shows that the capture was really written; an empty file would also pass the
  // search for a visible character below.
  EXPECT_EQ(std::count(left.begin(), left.end(), '\n'), 30);
  EXPECT_EQ(left.find_first_not_of(" \n"), std::string::npos) << left;
}

TEST(SimCli, AScriptFileHoldsTheSameTokensWithComments) {
  SimFolder folder;
  // The script lies in a folder of its own, apart from the one the program runs in, and writes its
  // capture into the latter by full path.
  SimFolder scripts;
  // Covers a comment on a line of its own, one after a token, and line breaks as separators.
  scripts.writeFile("run.txt", "# capture, then stop\nraw:" + folder.path("a.raw") + "  # now\nwait:10\nstop\n");
  const SimResult r = folder.run("", {"--script", scripts.path("run.txt")});
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(folder.readFile("a.raw").size(), 307248u);
}

TEST(SimCli, BadTokensAndOptionsAreRefusedWithStatus2) {
  SimFolder folder;
  // Each call below has one thing wrong with it, in a token, an option's value or an option's
  // name, and each must give 2, which sets a refusal apart from the 0 of a normal end and the 124
  // of the limit.
  EXPECT_EQ(folder.run("Frobnicate").status, 2);
  EXPECT_EQ(folder.run("\"open quote").status, 2);
  EXPECT_EQ(folder.run("stop", {"--start-time", "25:00:00"}).status, 2);
  EXPECT_EQ(folder.run("stop", {"--start-day", "Funday"}).status, 2);
  EXPECT_EQ(folder.run("copy:nothing").status, 2);
  EXPECT_EQ(folder.run("stop", {"--no-such-option"}).status, 2);
  EXPECT_EQ(folder.run("stop", {"--dir", folder.path("missing")}).status, 2);
  EXPECT_EQ(folder.run("stop", {"--key-gap", "-3"}).status, 2);
  EXPECT_EQ(folder.run("stop", {"--script", folder.path("missing.txt")}).status, 2);
  // An option that is a plain switch must refuse a value.
  EXPECT_EQ(folder.run("stop", {"--text=yes"}).status, 2);
  EXPECT_EQ(folder.run("stop", {"S"}).status, 2);  // program arguments come after --
  EXPECT_EQ(folder.run("stop", {"--seed"}).status, 2);
  // Character codes start at 1, and the message has to quote the offending token so that it can be
  // found in a long script.
  const SimResult r = folder.run("char:0");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.stderrText.find("char:0"), std::string::npos);
}

TEST(SimCli, OptionsTakeTheirValueAfterAnEqualsSignToo) {
  SimFolder folder;
  const SimResult joined = folder.run("", {"--max-seconds=2", "--start-time=23:59:00"});
  EXPECT_EQ(joined.status, 124) << joined.stderrText;
  const SimResult apart = folder.run("", {"--max-seconds", "2", "--start-time", "23:59:00"});
  // Equal status alone would not show that the start time was understood, so the screens of both
  // spellings are compared too.
  EXPECT_EQ(joined.pixels, apart.pixels);
  EXPECT_EQ(joined.text, apart.text);
  // Words after -- are the program's, even when they look like ours: its
  // own options, or anything after a second "--".
  EXPECT_EQ(folder.run("wait:10 stop", {"--", "--window"}).status, 0);
  EXPECT_EQ(folder.run("wait:10 stop", {"--", "--", "--text"}).status, 0);
}

TEST(SimCli, HelpNamesEveryOptionAndToken) {
  SimFolder folder;
  const SimResult r = folder.run("", {"--help"});
  EXPECT_EQ(r.status, 0);
  // Standard output and the captured screen are searched together, so the test does not fix which
  // of them carries the help.
  const std::string help = r.stdoutText + r.screen();
  for (const char* word : {"--dir", "--data", "--keys", "--script", "--key-gap", "--max-seconds", "--start-time",
                           "--start-day", "--hang-seconds", "--report", "copy:FROM=TO", "remove:FILE", "--seed", "--hang-seconds", "--report", "--shot", "--raw", "--text", "--help", "--version", "Esc", "Enter", "Tab",
                           "Backspace", "Space", "Up", "Down", "Left", "Right", "Home", "End", "PgUp", "PgDn", "Ins",
                           "Del", "F1..F10", "Shift+F1..Shift+F10", "Alt+A..Alt+Z", "Ctrl+A..Ctrl+Z", "\"text\"",
                           "char:N", "wait:MS", "shot:FILE", "raw:FILE", "text:FILE", "stop", "one character"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace glowtype
