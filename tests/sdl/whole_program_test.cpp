// The whole program on the SDL host (dummy drivers), keys typed from
// another thread as a person would: the first start shows the setup
// screen, F10 saves config.dat, Esc at the title screen quits.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "program/program.h"
#include "platform/files.h"
#include "platform/sdl/sdl_host.h"
#include "toolkit/machine.h"

namespace glowtype {
namespace {

void PushKeyDown(SDL_Keycode sym, SDL_Scancode scancode) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  SDL_PushEvent(&e);
}

TEST(WholeProgram, FirstStartSetupThenQuitFromTheTitleScreen) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("glowtype-sdl-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);

  SdlHost host(SdlHostOptions{.open_audio = false});
  Files files(dir.string(), GLOWTYPE_DATA_DIR);
  Machine machine(host, files);
  std::atomic<bool> ended{false};
  std::thread typist([&ended] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    PushKeyDown(SDLK_F10, SDL_SCANCODE_F10);
    std::this_thread::sleep_for(std::chrono::milliseconds(3000));
    PushKeyDown(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    // A program that did not end closes its window rather than hang.
    for (int i = 0; i < 100 && !ended; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!ended) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  });
  int status = -1;
  try {
    status = RunProgram(machine, "");
  } catch (const HostShutdown&) {
    ADD_FAILURE() << "the program did not quit on Esc";
  }
  ended = true;
  typist.join();

  EXPECT_EQ(status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "config.dat"));
  EXPECT_EQ(host.screen().mode, VideoMode::Text);  // quit leaves the text mode
  EXPECT_GT(host.framesShown(), 10);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace glowtype
