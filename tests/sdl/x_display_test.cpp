// The SDL host on a real X server (Xvfb, a 1366x768 screen of its own, with
// the openbox window manager), checked by screenshots of the whole screen:
// --fullscreen shows the picture in the 1024x768 rectangle and black
// elsewhere; a full screen the window manager made is known and one
// Alt+Enter leaves it; --rotate 90 lays the picture's top on the right.
// Skipped where Xvfb, openbox, xwd or wmctrl are missing.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/sdl_host.h"
#include "sdl/key_events.h"
#include "scenarios/startup_fixture.h"
#include "support/sim_run.h"

extern char** environ;

namespace glowtype {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (access((dir + "/" + tool).c_str(), X_OK) == 0) return true;
  return false;
}

// The environment of a program on display :n, with the sound off.
std::vector<std::string> EnvironmentFor(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.starts_with("DISPLAY=") || entry.starts_with("SDL_VIDEODRIVER=") ||
        entry.starts_with("SDL_AUDIODRIVER=") || entry.starts_with("WAYLAND_DISPLAY="))
      continue;
    env.push_back(entry);
  }
  env.push_back("DISPLAY=" + display);
  env.push_back("SDL_AUDIODRIVER=dummy");
  return env;
}

// Starts argv[0] (looked up on PATH); stdout to out_file unless empty, and
// the write end of a pipe as fd 3 when given. Returns the process id.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const std::string& out_file = "", int fd3 = -1) {
  std::vector<std::string> a = args, e = env;
  std::vector<char*> argv, envp;
  for (std::string& s : a) argv.push_back(s.data());
  argv.push_back(nullptr);
  for (std::string& s : e) envp.push_back(s.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.empty() ? "/dev/null" : out_file.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (fd3 >= 0) posix_spawn_file_actions_adddup2(&actions, fd3, 3);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for the process to end. One still there after 30 s fails the test
// rather than hanging it: its threads' stacks go to stderr (where gdb is
// installed) and it is killed.
int Wait(pid_t pid) {
  int status = 0;
  for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);;) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return -1;
    if (std::chrono::steady_clock::now() > until) {
      ADD_FAILURE() << "process " << pid << " did not end";
      if (OnPath("gdb"))
        std::system(("gdb -p " + std::to_string(pid) + " -batch -ex 'thread apply all bt' >&2").c_str());
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  Wait(pid);
}

struct Shot {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * w + x]; }
  // The smallest rectangle holding every pixel that is not black.
  PictureRect lit() const {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (at(x, y) != 0) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    return x1 < 0 ? PictureRect{} : PictureRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  }
};

uint32_t Big32(const std::string& d, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(d[at])) << 24 | static_cast<uint8_t>(d[at + 1]) << 16 |
         static_cast<uint8_t>(d[at + 2]) << 8 | static_cast<uint8_t>(d[at + 3]);
}

// An X server of our own, with a window manager on it (the command given;
// none when it is empty).
class XSession {
 public:
  explicit XSession(const std::string& size, std::vector<std::string> window_manager = {"openbox"}) {
    tmp_ = fs::temp_directory_path() / ("glowtype-x-" + std::to_string(getpid()));
    fs::create_directories(tmp_);
    int fds[2];
    if (pipe(fds) != 0) return;
    // -displayfd: the server takes a free display number and says which.
    // -noreset: the server does not start afresh (refusing connections a
    // moment) each time its last client has gone, between two hosts.
    xvfb_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", size, "-nolisten", "tcp", "-noreset"},
                  EnvironmentFor(""), "",
                  fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      char c[16];
      const ssize_t n = read(fds[0], c, sizeof c);
      if (n <= 0) break;
      number.append(c, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) return;
    display_ = ":" + number.substr(0, number.find('\n'));
    if (window_manager.empty()) {
      ready_ = true;
      return;
    }
    wm_ = Spawn(window_manager, EnvironmentFor(display_));
    // Ready once it answers as an EWMH window manager.
    for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
      if (Wait(Spawn({"wmctrl", "-m"}, env())) == 0) {
        ready_ = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  ~XSession() {
    Stop(wm_);
    Stop(xvfb_);
    std::error_code ec;
    fs::remove_all(tmp_, ec);
  }

  bool ready() const { return ready_; }
  const std::string& display() const { return display_; }
  std::vector<std::string> env() const { return EnvironmentFor(display_); }
  fs::path folder() const { return tmp_; }

  // The whole screen through xwd (a ZPixmap of 24 or 32 bits a pixel, as
  // Xvfb at depth 24 gives, depending on the windows shown).
  Shot screenshot() const {
    const std::string file = (tmp_ / "shot.xwd").string();
    Shot shot;
    if (Wait(Spawn({"xwd", "-root", "-silent"}, env(), file)) != 0) return shot;
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string d = bytes.str();
    if (d.size() < 100) return shot;
    const uint32_t header = Big32(d, 0), w = Big32(d, 16), h = Big32(d, 20), byte_order = Big32(d, 28);
    const uint32_t bytes_per_pixel = Big32(d, 44) / 8, line = Big32(d, 48), colours = Big32(d, 76);
    const size_t start = header + static_cast<size_t>(colours) * 12;
    if (bytes_per_pixel < 3 || d.size() < start + static_cast<size_t>(line) * h || line < w * bytes_per_pixel)
      return shot;
    shot.w = static_cast<int>(w);
    shot.h = static_cast<int>(h);
    shot.rgb.resize(static_cast<size_t>(w) * h);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) {
        const auto* p = reinterpret_cast<const uint8_t*>(d.data() + start + y * line + x * bytes_per_pixel);
        const int skip = bytes_per_pixel == 4 ? 1 : 0;  // the unused top byte, first when most significant first
        shot.rgb[y * w + x] =
            byte_order == 0 ? (p[2] << 16 | p[1] << 8 | p[0]) : (p[skip] << 16 | p[skip + 1] << 8 | p[skip + 2]);
      }
    return shot;
  }
  // Screenshots until one shows the lit rectangle wanted (10 s at most).
  Shot waitForLit(const PictureRect& want) const {
    Shot shot;
    for (auto until = Clock::now() + std::chrono::seconds(10); Clock::now() < until;) {
      shot = screenshot();
      if (shot.lit() == want) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return shot;
  }

 private:
  fs::path tmp_;
  pid_t xvfb_ = -1, wm_ = -1;
  std::string display_;
  bool ready_ = false;
};

std::string Rect(const PictureRect& r) {
  return std::to_string(r.w) + "x" + std::to_string(r.h) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

// A host on the X server with a white picture, frames shown until done()
// (at most `seconds`).
std::unique_ptr<SdlHost> WhiteHostOn(const std::string& display, SdlHostOptions options) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  options.open_audio = false;
  auto host = std::make_unique<SdlHost>(options);
  host->screen().setGraphicsMode();
  host->screen().pixels.fill(15);
  return host;
}
template <typename Done>
bool RunUntil(SdlHost& host, Done done, int seconds = 10) {
  for (auto end = Clock::now() + std::chrono::seconds(seconds); Clock::now() < end && !done();) {
    host.pumpEvents();
    host.screen().touch();
    host.waitVerticalRetrace();
  }
  return done();
}

class XDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "openbox", "xwd", "wmctrl"})
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    x = std::make_unique<XSession>("1366x768x24");
    if (!x->ready()) GTEST_SKIP() << "the X server or its window manager did not start";
    std::string sim = GLOWTYPE_SIM_PATH;
    program = sim.substr(0, sim.rfind('/') + 1) + "glowtype";
    dir = (x->folder() / "signs").string();
    fs::create_directories(dir);
    std::ofstream(dir + "/config.dat", std::ios::binary) << startup::kDefaultConfig;
  }
  std::unique_ptr<XSession> x;
  std::string program, dir;
};

TEST_F(XDisplayTest, FullscreenShowsThePictureIn1024x768AndBlackAround) {
  const pid_t glowtype = Spawn({program, "--fullscreen", "--dir", dir}, x->env());
  ASSERT_GT(glowtype, 0);
  const PictureRect want{171, 0, 1024, 768};
  const Shot shot = x->waitForLit(want);
  Stop(glowtype);
  ASSERT_EQ(shot.w, 1366);
  // Nothing lit outside the rectangle, and the title's blue frame along
  // all four of its edges.
  EXPECT_EQ(Rect(shot.lit()), Rect(want));
  for (auto [px, py] : {std::pair{171, 384}, {1194, 384}, {683, 0}, {683, 767}})
    EXPECT_EQ(shot.at(px, py), 0x0000AAu) << px << "," << py;
}

// A kiosk started with nothing but the X server: no window manager to act
// on the request, so the host lays the window over the screen itself.
TEST_F(XDisplayTest, FullscreenWithoutAWindowManagerCoversTheScreenToo) {
  x.reset();
  x = std::make_unique<XSession>("1366x768x24", std::vector<std::string>{});
  ASSERT_TRUE(x->ready());
  fs::create_directories(dir);
  std::ofstream(dir + "/config.dat", std::ios::binary) << startup::kDefaultConfig;
  const pid_t glowtype = Spawn({program, "--fullscreen", "--dir", dir}, x->env());
  ASSERT_GT(glowtype, 0);
  const PictureRect want{171, 0, 1024, 768};
  const Shot shot = x->waitForLit(want);
  Stop(glowtype);
  EXPECT_EQ(Rect(shot.lit()), Rect(want));
}

// Turned 90 degrees clockwise on a landscape screen: the 3:4 picture is
// 576x768 in the middle, and each of its pixels is the setup screen's
// pixel turned: its top rows (the heading) along the right edge.
TEST_F(XDisplayTest, Rotate90PutsTheFirstRowOnTheRightEdge) {
  SimFolder sim;
  sim.writeFile("config.dat", startup::kDefaultConfig);
  const SimResult setup = sim.run("wait:2000 stop", {"--", "S"});
  ASSERT_EQ(setup.pixels.size(), 640u * 480u);
  auto colour = [&](int sx, int sy) {
    const int i = setup.pixel(sx, sy);
    auto level = [&](int c) { return static_cast<uint32_t>(setup.dac[i * 3 + c] & 63) * 255 / 63; };
    return level(0) << 16 | level(1) << 8 | level(2);
  };

  const pid_t glowtype = Spawn({program, "--fullscreen", "--rotate=90", "--dir", dir, "S"}, x->env());
  ASSERT_GT(glowtype, 0);
  const PictureRect want{395, 0, 576, 768};
  const Shot shot = x->waitForLit(want);
  Stop(glowtype);
  ASSERT_EQ(Rect(shot.lit()), Rect(want));
  // Compared where the picture is of one colour round the spot, away from
  // the blended edges of its pixels.
  int compared = 0, matched = 0;
  for (int y = 2; y < 766; y += 3)
    for (int x = 397; x < 969; x += 3) {
      const int sx = y * 640 / 768, sy = 479 - (x - 395) * 480 / 576;
      bool even = true;
      for (int dy = -1; dy <= 1 && even; ++dy)
        for (int dx = -1; dx <= 1 && even; ++dx)
          even = setup.pixel(sx + dx, sy + dy) == setup.pixel(sx, sy);
      if (!even) continue;
      ++compared;
      if (shot.at(x, y) == colour(sx, sy)) ++matched;
    }
  EXPECT_GT(compared, 10000);
  EXPECT_GE(matched, compared * 99 / 100) << matched << " of " << compared;
  // The heading "Glowtype Setup" in yellow, from the picture's rows 20 to
  // 60, is the column of letters 30 to 80 pixels in from the right edge.
  int heading = 0;
  for (int y = 0; y < 768; ++y)
    for (int x = 971 - 80; x < 971 - 30; ++x)
      if (shot.at(x, y) == 0xFFFF55u) ++heading;
  EXPECT_GT(heading, 2000);
}

// The window manager makes the window full screen on its own (as a kiosk
// compositor or wmctrl does): the host sees it, hides the cursor, and the
// first Alt+Enter brings the window back.
TEST_F(XDisplayTest, AFullScreenTheWindowManagerMadeIsLeftWithOneAltEnter) {
  const std::unique_ptr<SdlHost> owned = WhiteHostOn(x->display(), {});
  SdlHost& host = *owned;
  auto until = [&](auto done) { return RunUntil(host, done); };
  // The window (with the window manager's frame round it) shows the white
  // picture on all its 640x480 pixels.
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  auto windowShown = [&] {
    int wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    if (ww != 640 || wh != 480) return false;
    const Shot shot = x->screenshot();
    if (shot.w != 1366 || shot.lit() == PictureRect{171, 0, 1024, 768}) return false;
    for (int py = wy; py < wy + wh; py += 7)
      for (int px = wx; px < wx + ww; px += 7)
        if (px >= shot.w || py >= shot.h || shot.at(px, py) != 0xFFFFFFu) return false;
    return true;
  };
  ASSERT_TRUE(until(windowShown));
  EXPECT_FALSE(host.fullscreen());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  ASSERT_EQ(Wait(Spawn({"wmctrl", "-r", "Glowtype", "-b", "add,fullscreen"}, x->env())), 0);
  ASSERT_TRUE(until([&] { return host.fullscreen(); }));
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_TRUE(until([&] { return x->screenshot().lit() == PictureRect{171, 0, 1024, 768}; }))
      << Rect(x->screenshot().lit());

  PushAltEnter();
  EXPECT_TRUE(until([&] { return !host.fullscreen() && windowShown(); })) << Rect(x->screenshot().lit());
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

}  // namespace
}  // namespace glowtype

namespace glowtype {
namespace {

// Xvfb has no graphics card: its OpenGL is Mesa's software one, which SDL
// takes for an accelerated renderer. The automatic choice draws on the
// processor there; --renderer gpu keeps SDL's renderer.
TEST(SoftwareRenderer, XWithoutAGraphicsCardTakesTheProcessorPath) {
  for (const char* tool : {"Xvfb"})
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  XSession x("1366x768x24", {});
  ASSERT_TRUE(x.ready());
  setenv("DISPLAY", x.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  bool glRenderer = false;
  {
    SdlHost gpu(SdlHostOptions{.open_audio = false, .renderer = RendererChoice::Gpu});
    glRenderer = !gpu.onProcessor();
  }
  if (!glRenderer) GTEST_SKIP() << "no OpenGL on this X server";
  // As on a machine with a render node whose OpenGL is still the software
  // one (a GPU without its driver): the renderer is made and looked at.
  const fs::path dev = x.folder() / "dev";
  fs::create_directories(dev / "dri");
  std::ofstream(dev / "dri" / "renderD128");
  {
    SdlHost probed(SdlHostOptions{.open_audio = false, .device_dir = dev.string()});
    EXPECT_TRUE(probed.onProcessor());
  }
  SdlHost automatic(SdlHostOptions{.open_audio = false});
  EXPECT_TRUE(automatic.onProcessor());
  // The processor path shows the picture as the renderer does.
  automatic.screen().setGraphicsMode();
  automatic.screen().pixels.fill(15);
  automatic.screen().touch();
  for (int i = 0; i < 10; ++i) automatic.waitVerticalRetrace();
  int w = 0, h = 0;
  const std::vector<uint32_t> shown = automatic.readWindow(&w, &h);
  ASSERT_EQ(w * h, static_cast<int>(shown.size()));
  ASSERT_GT(w, 0);
  EXPECT_EQ(shown[static_cast<size_t>(h / 2) * w + w / 2], 0xFFFFFFFFu);
}

// matchbox, the kiosk window manager of the README, keeps every window
// full screen and turns down a request to leave it: the picture is
// fitted to the window as it is after each change of state, from a full
// screen of its own (as a sign starts) or one the window manager made.
TEST(MatchboxWindowManager, AltEnterLeavesThePictureFittedToTheWholeScreen) {
  for (const char* tool : {"Xvfb", "matchbox-window-manager", "xwd", "wmctrl"})
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  for (const bool fullscreen : {true, false}) {
    XSession x("1366x768x24", {"matchbox-window-manager", "-use_titlebar", "no", "-use_cursor", "no"});
    ASSERT_TRUE(x.ready());
    const std::unique_ptr<SdlHost> host = WhiteHostOn(x.display(), {.fullscreen = fullscreen});
    const PictureRect whole{171, 0, 1024, 768};
    ASSERT_TRUE(RunUntil(*host, [&] { return x.screenshot().lit() == whole; }, 5)) << Rect(x.screenshot().lit());
    for (int press = 1; press <= 2; ++press) {
      PushAltEnter();
      // Given time to settle, the picture is the whole screen's.
      const auto settle = Clock::now() + std::chrono::seconds(1);
      RunUntil(*host, [&] { return Clock::now() > settle; });
      const std::string when = "after Alt+Enter " + std::to_string(press) + ", full screen at start " +
                               std::to_string(fullscreen);
      EXPECT_EQ(Rect(x.screenshot().lit()), Rect(whole)) << when;
      EXPECT_EQ(host->pictureRect(), whole) << when;
    }
  }
}

TEST(SoftwareRenderer, AGraphicsDeviceIsARenderNodeOrNvidias) {
  const fs::path dev = fs::temp_directory_path() / ("glowtype-dev-" + std::to_string(getpid()));
  fs::remove_all(dev);
  fs::create_directories(dev / "dri");
  EXPECT_FALSE(MayHaveGpu(dev.string()));
  std::ofstream(dev / "dri" / "card0");  // a display only (simpledrm)
  EXPECT_FALSE(MayHaveGpu(dev.string()));
  std::ofstream(dev / "dri" / "renderD128");
  EXPECT_TRUE(MayHaveGpu(dev.string()));
  fs::remove(dev / "dri" / "renderD128");
  std::ofstream(dev / "nvidiactl");
  EXPECT_TRUE(MayHaveGpu(dev.string()));
  fs::remove_all(dev);
  EXPECT_FALSE(MayHaveGpu(dev.string()));
}

TEST(SoftwareRenderer, NamesOfRenderersThatDrawOnTheProcessor) {
  EXPECT_TRUE(IsSoftwareRenderer("opengl", "llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_TRUE(IsSoftwareRenderer("opengles2", "softpipe"));
  EXPECT_TRUE(IsSoftwareRenderer("opengl", "Software Rasterizer"));
  EXPECT_TRUE(IsSoftwareRenderer("opengl", "Mesa swrast"));
  EXPECT_TRUE(IsSoftwareRenderer("software", ""));
  EXPECT_FALSE(IsSoftwareRenderer("opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)"));
  EXPECT_FALSE(IsSoftwareRenderer("opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
  EXPECT_FALSE(IsSoftwareRenderer("opengles2", "V3D 4.2"));
}

}  // namespace
}  // namespace glowtype
