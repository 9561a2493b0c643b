// Sign mode on the SDL host (dummy drivers): --sign opens full screen with
// the cursor hidden and the show drawing; and the word to systemd: READY=1
// once the program drew its first frame, then WATCHDOG=1 no more than
// once a second, and STATUS= with what the sign shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/sdl_options.h"
#include "platform/files.h"
#include "program/program.h"
#include "scenarios/show_fixture.h"
#include "show/quickshow_file.h"
#include "toolkit/machine.h"

namespace glowtype {
namespace {

namespace fs = std::filesystem;

// A folder of its own with message A (blue, then a long pause) and the
// saved show of it.
fs::path SignFolderWithA(const std::string& stem) {
  const fs::path dir = fs::temp_directory_path() / (stem + "-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  WriteShowMessage(dir.string(), "A", 1, 5);
  ShowSettings s{.repeatMode = Repeat::Continuous, .displayOrder = 2, .messageCount = 1};
  std::ofstream(dir / "fileconf.dat") << FormatQuickShow(s, {"", "A"});
  return dir;
}

// Runs the sign in dir on the host until its first message has begun
// (status.txt is there; at most 10 s) and after_ms more, then closes the
// window.
void RunSignAWhile(SdlHost& host, const fs::path& dir, int after_ms) {
  Files files(dir.string(), GLOWTYPE_DATA_DIR);
  Machine machine(host, files);
  std::thread closer([&dir, after_ms] {
    for (int i = 0; i < 100 && !fs::exists(dir / "signs/t1/status.txt"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(after_ms));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  EXPECT_THROW(RunProgram(machine, "", SignOptions{.on = true, .name = "t1"}), HostShutdown);
  closer.join();
}

// Stands in for systemd: a datagram socket that NOTIFY_SOCKET names while
// it lives.
class NotifyListener {
 public:
  explicit NotifyListener(const fs::path& path) : path_(path.string()) {
    fs::remove(path_);
    sock_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path_.c_str());
    bound_ = sock_ >= 0 && bind(sock_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    setenv("NOTIFY_SOCKET", path_.c_str(), 1);
  }
  ~NotifyListener() {
    unsetenv("NOTIFY_SOCKET");
    if (sock_ >= 0) close(sock_);
    fs::remove(path_);
  }
  bool bound() const { return bound_; }
  // NOTIFY_SOCKET no longer names it (a program not started by systemd).
  void unname() { unsetenv("NOTIFY_SOCKET"); }
  // The words sent since the last call.
  std::vector<std::string> received() {
    std::vector<std::string> words;
    char buf[256];
    for (ssize_t n; (n = recv(sock_, buf, sizeof buf, 0)) > 0;) words.emplace_back(buf, static_cast<size_t>(n));
    return words;
  }

 private:
  std::string path_;
  int sock_ = -1;
  bool bound_ = false;
};

TEST(SignOnSdl, OpensFullScreenWithoutCursorAndPlaysTheShow) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path dir = SignFolderWithA("glowtype-sdl-sign");
  FrontEndOptions options;
  options.sign = true;
  SdlHostOptions hostOptions = SdlHostOptionsFor(options);
  hostOptions.open_audio = false;
  SdlHost host(hostOptions);
  RunSignAWhile(host, dir, 700);  // time to draw the first message

  EXPECT_TRUE(host.fullscreen());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  // The first line's band in VGA blue (0, 0, 42 of 63), shown in the window.
  EXPECT_EQ(host.shownFrame()[20 * 640 + 5], 0xFF0000AAu);
  Files files((dir / "signs/t1").string(), "");
  EXPECT_EQ(files.read("status.txt").substr(0, 15), "state: playing\n");
  fs::remove_all(dir);
}

TEST(SignOnSdl, TellsSystemdReadyAfterTheFirstFrameThenWatchdogOnceASecond) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto runFor = [](SdlHost& host, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) host.waitVerticalRetrace();
  };
  NotifyListener systemd(fs::temp_directory_path() / ("glowtype-notify-" + std::to_string(getpid())));
  ASSERT_TRUE(systemd.bound());
  {
    SdlHost host(SdlHostOptions{.open_audio = false});
    runFor(host, 300);
    EXPECT_TRUE(systemd.received().empty()) << "nothing drawn yet, so not ready";
    host.screen().setGraphicsMode();
    host.screen().touch();
    runFor(host, 2500);
    const std::vector<std::string> words = systemd.received();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words[0], "READY=1");
    const auto watchdogs = std::count(words.begin(), words.end(), "WATCHDOG=1");
    EXPECT_GE(watchdogs, 2);
    EXPECT_LE(watchdogs, 3);
    EXPECT_EQ(static_cast<size_t>(watchdogs) + 1, words.size());
  }
  systemd.unname();
  {
    SdlHost host(SdlHostOptions{.open_audio = false});
    host.screen().setGraphicsMode();
    host.screen().touch();
    runFor(host, 1200);
    EXPECT_TRUE(systemd.received().empty()) << "without NOTIFY_SOCKET the host says nothing";
  }
}

// systemctl status shows what the sign shows: STATUS= with the line of
// status.txt's state.
TEST(SignOnSdl, TellsSystemdWhatItShows) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const fs::path dir = SignFolderWithA("glowtype-sdl-status");
  NotifyListener systemd(dir / "notify");
  ASSERT_TRUE(systemd.bound());
  {
    SdlHost host(SdlHostOptions{.open_audio = false});
    RunSignAWhile(host, dir, 300);
  }
  const std::vector<std::string> words = systemd.received();
  EXPECT_NE(std::find(words.begin(), words.end(), "STATUS=playing A (fileconf.dat)"), words.end())
      << (words.empty() ? "nothing" : words.back());
  fs::remove_all(dir);
}

}  // namespace
}  // namespace glowtype
