// The install into a temporary prefix: every file in its place, the unit
// naming the installed program, no path of the build machine in the
// programs, and the installed programs, run from another folder, finding
// their data in PREFIX/share/glowtype.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "scenarios/show_fixture.h"
#include "show/quickshow_file.h"

namespace glowtype {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a shell command line; its exit status.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class InstallTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new SimFolder;
    const std::string log = prefix_->dir() + "/../glowtype-install-" + std::to_string(getpid()) + ".log";
    const int status = Shell("\"" CMAKE_COMMAND "\" --install \"" GLOWTYPE_BUILD_DIR "\" --prefix \"" + prefix_->dir() +
                           "\" > \"" + log + "\" 2>&1");
    installLog_ = ReadAll(log);
    fs::remove(log);
    installStatus_ = status;
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  fs::path prefix() const { return prefix_->dir(); }

  static SimFolder* prefix_;
  static std::string installLog_;
  static int installStatus_;
};

SimFolder* InstallTest::prefix_ = nullptr;
std::string InstallTest::installLog_;
int InstallTest::installStatus_ = -1;

TEST_F(InstallTest, EveryFileGoesToItsPlace) {
  ASSERT_EQ(installStatus_, 0) << installLog_;
  for (const char* file : {"bin/glowtype", "bin/glowtype-sim", "share/glowtype/dfont.fnt", "share/glowtype/couriern.FFF",
                           "share/glowtype/vgaintro.png", "share/applications/glowtype.desktop",
                           "share/icons/hicolor/64x64/apps/glowtype.png", "share/icons/hicolor/256x256/apps/glowtype.png",
                           "share/man/man1/glowtype.1", "lib/systemd/user/glowtype-sign.service"})
    EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
  const std::string unit = ReadAll(prefix() / "lib/systemd/user/glowtype-sign.service");
  EXPECT_NE(unit.find("\nExecStart=" + (prefix() / "bin/glowtype").string() + " --sign --dir %h/sign\n"),
            std::string::npos)
      << unit;
  EXPECT_NE(unit.find("\nType=notify\n"), std::string::npos);
  EXPECT_NE(unit.find("\nWatchdogSec=30\n"), std::string::npos);
  EXPECT_NE(unit.find("\nRestart=always\n"), std::string::npos);
  // The icon is a real PNG of its size (drawn by the build's own tool).
  const std::string icon = ReadAll(prefix() / "share/icons/hicolor/128x128/apps/glowtype.png");
  ASSERT_GT(icon.size(), 24u);
  EXPECT_EQ(icon.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(icon[18]) * 256 + static_cast<unsigned char>(icon[19]), 128);  // width
}

TEST_F(InstallTest, TheProgramsHoldNoPathOfTheBuildMachine) {
  ASSERT_EQ(installStatus_, 0) << installLog_;
  for (const char* program : {"bin/glowtype", "bin/glowtype-sim"}) {
    const std::string bytes = ReadAll(prefix() / program);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(GLOWTYPE_SOURCE_DIR), std::string::npos) << program;
  }
}

TEST_F(InstallTest, RunFromAnotherFolderTheyFindTheirData) {
  ASSERT_EQ(installStatus_, 0) << installLog_;
  SimFolder work;
  WriteShowMessage(work.dir(), "A", 1, 5);
  ShowSettings s{.repeatMode = 1, .displayOrder = 2, .messageCount = 1};
  work.writeFile("fileconf.dat", FormatQuickShow(s, {"", "A"}));
  SimFolder elsewhere;
  const std::string raw = elsewhere.path("screen.raw");
  // The sim's own default for --data, from the installed place; the show
  // draws with the shipped stroke font.
  const int status = Shell("cd \"" + elsewhere.dir() + "\" && \"" + (prefix() / "bin/glowtype-sim").string() +
                         "\" --dir \"" + work.dir() + "\" --keys \"wait:1000 stop\" --raw \"" + raw +
                         "\" -- --sign > out.txt 2> err.txt");
  EXPECT_EQ(status, 0) << elsewhere.readFile("err.txt");
  EXPECT_EQ(elsewhere.readFile("err.txt"), "");
  const std::string screen = elsewhere.readFile("screen.raw");
  ASSERT_EQ(screen.size(), 640u * 480u + 48u);
  EXPECT_EQ(screen[20 * 640 + 5], 1) << "the message's blue band";
  EXPECT_TRUE(work.readFile("status.txt").starts_with("state: playing\nshow: fileconf.dat\nmessage: A\n"));

  EXPECT_EQ(Shell("\"" + (prefix() / "bin/glowtype").string() + "\" --version > \"" + elsewhere.path("v.txt") + "\""), 0);
  EXPECT_EQ(elsewhere.readFile("v.txt"), "glowtype 0.2.0\nLicense GPL-2.0-or-later\n");
}

}  // namespace
}  // namespace glowtype
