// glowtype with no display to show on says so in one line and stops with
// status 1 (so that a service is started again), rather than playing to
// nobody on SDL's offscreen driver; a driver that shows nothing runs only
// when SDL_VIDEODRIVER names it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/video_drivers.h"

namespace glowtype {
namespace {

namespace fs = std::filesystem;

// Runs the real glowtype with no display configured and checks its output and exit status, finding
// the program beside the simulator.
std::string ProgramPath() {
  std::string sim = GLOWTYPE_SIM_PATH;
  // "/b/glowtype-sim" becomes "/b/glowtype"; without a slash, npos + 1 wraps to 0 and leaves just
  // "glowtype".
  return sim.substr(0, sim.rfind('/') + 1) + "glowtype";
}

struct Outcome {
  bool stillRunning = false;  // after the time given it
  int status = -1;
  std::string stderrText;
};

// Runs glowtype in an empty folder with only the environment given (and
// the sound off, and the sanitizers' options of a sanitized build), for
// at most `seconds`.
Outcome RunWith(const std::vector<std::string>& environment, double seconds = 5) {
  const fs::path dir = fs::temp_directory_path() / ("glowtype-nodisplay-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string err = (dir / "stderr.txt").string();
  std::vector<std::string> args = {ProgramPath(), "--dir", dir.string(), "S"};
  std::vector<std::string> env = environment;
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("XDG_RUNTIME_DIR=" + dir.string());
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) env.push_back(std::string(name) + "=" + value);
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  Outcome out;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pid < 0) return out;
  int wstatus = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (waitpid(pid, &wstatus, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      out.stillRunning = true;
      kill(pid, SIGKILL);
      waitpid(pid, &wstatus, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!out.stillRunning) out.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  out.stderrText = text.str();
  fs::remove_all(dir);
  return out;
}

TEST(NoDisplay, WithoutAReachableDisplayOneLineAndStatusOne) {
  if (access(ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << ProgramPath() << " is not built";
  const std::string advice = "; run it on a desktop, or try glowtype-sim\n";
  struct Case {
    std::vector<std::string> env;
    std::string line;
  } cases[] = {
      {{}, "glowtype: no display (DISPLAY and WAYLAND_DISPLAY are not set)" + advice},
      // An X server that is not (or no longer) there, a compositor gone.
      {{"DISPLAY=:917"}, "glowtype: no display (DISPLAY :917 does not answer and WAYLAND_DISPLAY is not set)" + advice},
      {{"DISPLAY=:917", "WAYLAND_DISPLAY=wayland-gone"},
       "glowtype: no display (DISPLAY :917 and WAYLAND_DISPLAY wayland-gone do not answer)" + advice},
      // As the service unit starts it.
      {{"WAYLAND_DISPLAY=wayland-gone", "SDL_VIDEODRIVER=wayland,x11"},
       "glowtype: no display (WAYLAND_DISPLAY wayland-gone does not answer and DISPLAY is not set)" + advice},
  };
  for (const Case& c : cases) {
    const Outcome out = RunWith(c.env);
    EXPECT_FALSE(out.stillRunning) << c.line;
    EXPECT_EQ(out.status, 1) << c.line;
    EXPECT_EQ(out.stderrText, c.line);
  }
}

TEST(NoDisplay, ADriverThatShowsNothingRunsWhenNamed) {
  if (access(ProgramPath().c_str(), X_OK) != 0) GTEST_SKIP() << ProgramPath() << " is not built";
  for (const std::string driver : {"dummy", "x11,dummy"}) {
    const Outcome out = RunWith({"DISPLAY=:917", "SDL_VIDEODRIVER=" + driver}, 1.5);
    EXPECT_TRUE(out.stillRunning) << driver << ": " << out.stderrText;
  }
}

TEST(NoDisplay, TheDriverList) {
  using List = std::vector<std::string>;
  EXPECT_EQ(VideoDriversToTry(nullptr), (List{"x11", "wayland"}));
  EXPECT_EQ(VideoDriversToTry(""), (List{"x11", "wayland"}));
  EXPECT_EQ(VideoDriversToTry("wayland,x11"), (List{"wayland", "x11"}));
  EXPECT_EQ(VideoDriversToTry(" dummy , ,x11"), (List{"dummy", "x11"}));
  EXPECT_TRUE(OnlyDesktopDrivers({"wayland", "x11"}));
  EXPECT_FALSE(OnlyDesktopDrivers({"x11", "kmsdrm"}));
  EXPECT_TRUE(ShowsNothing("offscreen"));
  EXPECT_FALSE(ShowsNothing("x11"));
}

}  // namespace
}  // namespace glowtype
