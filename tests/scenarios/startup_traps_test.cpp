// The two error traps on the simulated host: a missing or short config.dat
// brings the setup screen until one is saved; a failure after the menu
// choice shows the disk error message until Enter.
#include <gtest/gtest.h>

#include <filesystem>

#include "scenarios/startup_fixture.h"

namespace glowtype {
namespace {

class StartupTraps : public startup::StartupTest {};

TEST_F(StartupTraps, NoConfigShowsTheSetupScreenUntilF10) {
  auto r = folder.run("wait:300 stop");
  EXPECT_TRUE(startup::ShowsSetup(r));
  // Esc leaves without a file, so the setup screen comes straight back.
  r = folder.run("Esc wait:300 stop");
  EXPECT_TRUE(startup::ShowsSetup(r));
  EXPECT_FALSE(folder.exists("config.dat"));
  // F10 saves; the title screen follows with item 1 highlighted.
  r = folder.run("Esc F10 wait:400 stop");
  EXPECT_FALSE(startup::ShowsSetup(r));
  EXPECT_EQ(startup::HighlightedItem(r), 1);
  EXPECT_EQ(folder.readFile("config.dat"), startup::kDefaultConfig);
}

TEST_F(StartupTraps, AShortConfigGivesTheDefaultsThenStartsNormally) {
  folder.writeFile("config.dat", " 1  4  14 \r\n");
  auto r = folder.run("wait:300 stop");
  ASSERT_TRUE(startup::ShowsSetup(r));
  EXPECT_NE(r.textRow(25).find("Justify: Center"), std::string::npos);
  EXPECT_NE(r.textRow(26).find("Text: Lt-White"), std::string::npos);
  r = folder.run("F10 wait:400 stop");
  EXPECT_EQ(startup::HighlightedItem(r), 1);
  EXPECT_EQ(folder.readFile("config.dat"), startup::kDefaultConfig);
}

TEST_F(StartupTraps, AFailureAfterTheMenuChoiceShowsTheDiskErrorUntilEnter) {
  folder.writeFile("config.dat", startup::kDefaultConfig);
  const auto data = shippedDataWithout("dfont.fnt");
  for (const char* choose : {"Enter", "Down Enter", "Up Up Enter"}) {
    const auto r = folder.run(std::string(choose) + " Esc Space \"a\" F1 wait:300 stop", {"--data", data});
    EXPECT_EQ(r.textRow(8), startup::Row("    There has been a disk error.  There may not be enough disk space, a file"))
        << choose;
    EXPECT_EQ(r.textRow(9), startup::Row("      may be missing or corrupted, or a drive may not be ready to be used."))
        << choose;
    EXPECT_EQ(r.textRow(11), startup::Row("                            Press Enter To Continue")) << choose;
    EXPECT_GT(startup::CountColor(r, 32, 112, 639, 143, 12), 0) << "the two lines in light red";
    EXPECT_GT(startup::CountColor(r, 224, 160, 407, 175, 11), 0) << "the prompt in light cyan";
  }
  // Enter goes back to the title screen, drawn anew with item 1.
  const auto r = folder.run("Down Enter Esc Enter wait:400 stop", {"--data", data});
  EXPECT_EQ(startup::HighlightedItem(r), 1);
  EXPECT_FALSE(r.contains("Press Enter To Continue"));
}

TEST_F(StartupTraps, AFailureInTheTitleScreenGoesToTheSetupScreen) {
  folder.writeFile("config.dat", startup::kDefaultConfig);
  const auto data = shippedDataWithout("titlelin.bit");
  auto r = folder.run("wait:300 stop", {"--data", data});
  EXPECT_TRUE(startup::ShowsSetup(r));
  // Each try of the title screen fails again and brings the setup back.
  r = folder.run("Esc wait:300 stop", {"--data", data});
  EXPECT_TRUE(startup::ShowsSetup(r));
  r = folder.run("F10 wait:300 stop", {"--data", data});
  EXPECT_TRUE(startup::ShowsSetup(r));
}

// A save that fails is handled like any failure before the menu choice:
// the setup screen comes back, and the old config.dat is left as it was.
TEST_F(StartupTraps, AFailedSaveBringsTheSetupScreenBack) {
  // A folder where config.dat should be: it can be neither read nor
  // replaced.
  std::filesystem::create_directory(folder.path("config.dat"));
  const auto r = folder.run("F1 F10 wait:300 stop");
  EXPECT_TRUE(startup::ShowsSetup(r));
  EXPECT_NE(r.textRow(25).find("Justify: Center"), std::string::npos);  // shown anew from the defaults
  EXPECT_TRUE(std::filesystem::is_directory(folder.path("config.dat")));
}

// When the setup screen of the start trap cannot be shown at all (its font
// file is missing), no trap is left: the program ends with a message
// instead of trying again for ever.
TEST_F(StartupTraps, ASetupScreenThatCannotBeShownEndsTheProgram) {
  const auto data = shippedDataWithout("couriern.FFF");
  for (const std::vector<std::string>& tail : {std::vector<std::string>{}, std::vector<std::string>{"--", "s"}}) {
    std::vector<std::string> args = {"--data", data, "--max-seconds", "60"};
    args.insert(args.end(), tail.begin(), tail.end());
    const auto r = folder.run("", args);
    EXPECT_EQ(r.status, 1);
    // The missing file, and every folder it was looked for in.
    EXPECT_NE(r.stderrText.find("glowtype: data file couriern.FFF not found in " + folder.dir() + " or " + data + "\n"),
              std::string::npos)
        << r.stderrText;
    EXPECT_TRUE(startup::AllBlack(r));
  }
}

}  // namespace
}  // namespace glowtype
