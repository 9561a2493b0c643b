// glowtype-sim as the scenario tests use it: the raw capture's size, the
// exit statuses of stop and of the time limit, determinism, and the
// captures of the script.
#include <gtest/gtest.h>

#include "support/sim_run.h"

namespace glowtype {
namespace {

TEST(SimCli, StopWritesARawCaptureOfTheScreenAndItsRegisters) {
  SimFolder folder;
  const SimResult r = folder.run("wait:100 stop");
  EXPECT_EQ(r.status, 0) << r.stderrText;
  ASSERT_EQ(r.pixels.size(), 307200u);
  ASSERT_EQ(r.dac.size(), 48u);
  EXPECT_EQ(r.text.size(), 30u);
  for (const std::string& line : r.text) EXPECT_GE(line.size(), 80u);
}

TEST(SimCli, TheTimeLimitEndsTheRunWithStatus124) {
  SimFolder folder;
  const SimResult r = folder.run("", {"--max-seconds", "2"});
  EXPECT_EQ(r.status, 124);
  EXPECT_EQ(r.pixels.size(), 307200u);
}

TEST(SimCli, TwoRunsOfOneScriptGiveTheSameScreen) {
  SimFolder folder;
  const SimResult a = folder.run("wait:700 Enter wait:300 stop");
  const SimResult b = folder.run("wait:700 Enter wait:300 stop");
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
  EXPECT_EQ(folder.readFile("early.raw").size(), 307248u);
  EXPECT_EQ(folder.readFile("early.png").substr(1, 3), "PNG");
  const std::string text = folder.readFile("early.txt");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 30);
}

TEST(SimCli, AScriptFileHoldsTheSameTokensWithComments) {
  SimFolder folder;
  SimFolder scripts;
  scripts.writeFile("run.txt", "# capture, then stop\nraw:" + folder.path("a.raw") + "  # now\nwait:10\nstop\n");
  const SimResult r = folder.run("", {"--script", scripts.path("run.txt")});
  EXPECT_EQ(r.status, 0) << r.stderrText;
  EXPECT_EQ(folder.readFile("a.raw").size(), 307248u);
}

TEST(SimCli, BadTokensAndOptionsAreRefusedWithStatus2) {
  SimFolder folder;
  EXPECT_EQ(folder.run("Frobnicate").status, 2);
  EXPECT_EQ(folder.run("\"open quote").status, 2);
  EXPECT_EQ(folder.run("stop", {"--start-time", "25:00:00"}).status, 2);
  EXPECT_EQ(folder.run("stop", {"--no-such-option"}).status, 2);
  EXPECT_EQ(folder.run("stop", {"--dir", folder.path("missing")}).status, 2);
  EXPECT_EQ(folder.run("stop", {"--key-gap", "-3"}).status, 2);
  EXPECT_EQ(folder.run("stop", {"--script", folder.path("missing.txt")}).status, 2);
  const SimResult r = folder.run("char:0");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.stderrText.find("char:0"), std::string::npos);
}

}  // namespace
}  // namespace glowtype
