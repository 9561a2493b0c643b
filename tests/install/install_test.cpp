// The install into a temporary prefix: every file in its place, the unit
// naming the installed program, no path of the build machine in any
// installed program, and the installed programs (the sim, the export and
// the web program), run from another folder, finding their data in
// PREFIX/share/glowtype.
#include <gtest/gtest.h>
#include <httplib.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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
  for (const char* file : {"bin/glowtype", "bin/glowtype-sim", "bin/glowtype-export", "bin/glowtype-web",
                           "share/glowtype/dfont.fnt", "share/glowtype/couriern.FFF", "share/glowtype/vgaintro.png",
                           "share/glowtype/web/index.html", "share/applications/glowtype.desktop",
                           "share/icons/hicolor/64x64/apps/glowtype.png", "share/icons/hicolor/256x256/apps/glowtype.png",
                           "share/man/man1/glowtype.1.gz", "share/doc/glowtype/copyright", "share/doc/glowtype/changelog.gz",
                           "bin/glowtype-sign-session", "lib/systemd/user/glowtype-sign.service",
                           "lib/systemd/user/glowtype-web.service", "bin/glowtype-rsync",
                           "lib/systemd/user/glowtype-rsync@.service", "lib/systemd/user/glowtype-rsync@.timer"})
    EXPECT_TRUE(fs::is_regular_file(prefix() / file)) << file;
  const std::string unit = ReadAll(prefix() / "lib/systemd/user/glowtype-sign.service");
  EXPECT_NE(unit.find("\nExecStart=" + (prefix() / "bin/glowtype").string() + " --sign --dir %h/sign\n"),
            std::string::npos)
      << unit;
  EXPECT_NE(unit.find("\nType=notify\n"), std::string::npos);
  EXPECT_NE(unit.find("\nWatchdogSec=30\n"), std::string::npos);
  EXPECT_NE(unit.find("\nRestart=always\n"), std::string::npos);
  const std::string web = ReadAll(prefix() / "lib/systemd/user/glowtype-web.service");
  EXPECT_NE(web.find("\nExecStart=" + (prefix() / "bin/glowtype-web").string() + " --dir %h/sign --listen 127.0.0.1:8080\n"),
            std::string::npos)
      << web;
  // The icon is a real PNG of its size (drawn by the build's own tool).
  const std::string icon = ReadAll(prefix() / "share/icons/hicolor/128x128/apps/glowtype.png");
  ASSERT_GT(icon.size(), 24u);
  EXPECT_EQ(icon.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(icon[18]) * 256 + static_cast<unsigned char>(icon[19]), 128);  // width
}

TEST_F(InstallTest, TheProgramsHoldNoPathOfTheBuildMachine) {
  ASSERT_EQ(installStatus_, 0) << installLog_;
  // Every program installed, whatever its name: not one byte string of the
  // source tree (a data path compiled in, a file name in the debug
  // information).
  int programs = 0;
  for (const auto& entry : fs::directory_iterator(prefix() / "bin")) {
    ++programs;
    const std::string bytes = ReadAll(entry.path());
    ASSERT_FALSE(bytes.empty()) << entry.path();
    EXPECT_EQ(bytes.find(GLOWTYPE_SOURCE_DIR), std::string::npos) << entry.path();
    EXPECT_EQ(bytes.find(GLOWTYPE_BUILD_DIR), std::string::npos) << entry.path();
  }
  EXPECT_GE(programs, 4);
}

TEST_F(InstallTest, RunFromAnotherFolderTheyFindTheirData) {
  ASSERT_EQ(installStatus_, 0) << installLog_;
  SimFolder work;
  WriteShowMessage(work.dir(), "A", 1, 5);
  ShowSettings s{.repeatMode = Repeat::Continuous, .displayOrder = 2, .messageCount = 1};
  work.writeFile("fileconf.dat", FormatQuickShow(s, {"", "A"}));
  SimFolder elsewhere;
  const std::string raw = elsewhere.path("screen.raw");
  // The sim's own default for --data, from the installed place; the show
  // draws with the shipped stroke font.
  const int status = Shell("cd \"" + elsewhere.dir() + "\" && \"" + (prefix() / "bin/glowtype-sim").string() +
                         "\" --dir \"" + work.dir() + "\" --keys \"wait:1000 stop\" --raw \"" + raw +
                         "\" -- --sign --name t1 > out.txt 2> err.txt");
  EXPECT_EQ(status, 0) << elsewhere.readFile("err.txt");
  EXPECT_EQ(elsewhere.readFile("err.txt"), "");
  const std::string screen = elsewhere.readFile("screen.raw");
  ASSERT_EQ(screen.size(), 640u * 480u + 48u);
  EXPECT_EQ(screen[20 * 640 + 5], 1) << "the message's blue band";
  EXPECT_TRUE(work.readFile("signs/t1/status.txt").starts_with("state: playing\nshow: fileconf.dat\nmessage: A\n"));

  EXPECT_EQ(Shell("\"" + (prefix() / "bin/glowtype").string() + "\" --version > \"" + elsewhere.path("v.txt") + "\""), 0);
  EXPECT_EQ(elsewhere.readFile("v.txt"), "glowtype 0.2.0\nLicense GPL-2.0-or-later\n");
}

// A loopback port that was free a moment ago.
int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
                  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0;
  ::close(fd);
  return ok ? ntohs(a.sin_port) : 0;
}

// A folder with message A (a blue band) in the saved show, for the
// programs to read.
struct SignWork {
  SignWork() {
    WriteShowMessage(work.dir(), "A", 1, 5);
    ShowSettings s{.repeatMode = Repeat::Continuous, .displayOrder = 2, .messageCount = 1};
    work.writeFile("fileconf.dat", FormatQuickShow(s, {"", "A"}));
  }
  SimFolder work;
};

TEST_F(InstallTest, TheExportRunFromAnotherFolderDrawsWithTheShippedFont) {
  ASSERT_EQ(installStatus_, 0) << installLog_;
  SignWork sign;
  SimFolder elsewhere;
  // Its own default for the data; without the stroke font the film fails.
  const int status = Shell("cd \"" + elsewhere.dir() + "\" && \"" + (prefix() / "bin/glowtype-export").string() +
                           "\" --quiet --dir \"" + sign.work.dir() + "\" --fps 2 --seconds 1 A.MES -o frames/ 2> err.txt");
  EXPECT_EQ(status, 0) << elsewhere.readFile("err.txt");
  EXPECT_EQ(elsewhere.readFile("err.txt"), "");
  EXPECT_TRUE(elsewhere.readFile("frames/frame-000000.png").starts_with("\x89PNG")) << "the first frame";
}

TEST_F(InstallTest, TheWebProgramRunFromAnotherFolderServesItsPageAndPreviews) {
  ASSERT_EQ(installStatus_, 0) << installLog_;
  SignWork sign;
  SimFolder elsewhere;
  const int port = FreePort();
  ASSERT_NE(port, 0);
  const std::string program = (prefix() / "bin/glowtype-web").string();
  const std::string listen = "127.0.0.1:" + std::to_string(port);
  const pid_t pid = ::fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    if (::chdir(elsewhere.dir().c_str()) != 0) ::_exit(127);
    ::execl(program.c_str(), program.c_str(), "--dir", sign.work.dir().c_str(), "--listen", listen.c_str(), nullptr);
    ::_exit(127);
  }
  httplib::Client client("127.0.0.1", port);
  struct Answer {
    int status = -1;
    std::string body;
  } page, preview;
  auto get = [&](const std::string& path, const httplib::Headers& headers, Answer& into) {
    auto res = client.Get(path, headers);
    if (res) into = {res->status, res->body};
    return res;
  };
  for (int tries = 0; tries < 200 && page.status == -1; ++tries)
    if (!get("/", {}, page)) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The page comes from share/glowtype/web, the preview draws A with the
  // shipped stroke font (without it the preview is refused).
  if (page.status != -1) {
    httplib::Headers cookie;
    Answer session;
    if (auto res = get("/api/session", {}, session); res && res->has_header("Set-Cookie")) {
      const std::string c = res->get_header_value("Set-Cookie");
      cookie.emplace("Cookie", c.substr(0, c.find(';')));
    }
    get("/api/messages/A/thumbnail.png", cookie, preview);
  }
  ::kill(pid, SIGTERM);
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  ASSERT_NE(page.status, -1) << "glowtype-web did not answer on " << listen;
  EXPECT_EQ(page.status, 200);
  EXPECT_NE(page.body.find("<html"), std::string::npos) << page.body.substr(0, 200);
  EXPECT_EQ(preview.status, 200) << preview.body;
  EXPECT_TRUE(preview.body.starts_with("\x89PNG"));
}

}  // namespace
}  // namespace glowtype
