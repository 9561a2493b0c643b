// The SDL host's window under the dummy driver: a full screen hides the
// cursor and Alt+Enter leaves it, a lost render device keeps the program
// going, the picture follows the window's size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/sdl/sdl_host.h"
#include "sdl/key_events.h"

namespace glowtype {
namespace {

class SdlWindowTest : public ::testing::Test {
 protected:
  void Start(SdlHostOptions options) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    options.open_audio = false;
    host = std::make_unique<SdlHost>(options);
    host->pumpEvents();
  }
  static void Push(const SDL_Event& e) { ASSERT_EQ(SDL_PushEvent(const_cast<SDL_Event*>(&e)), 1); }
  static void AltEnter() { ASSERT_TRUE(PushAltEnter()); }
  // Lets the host take in its events and show a frame.
  void Settle() {
    host->pumpEvents();
    host->screen().touch();
    const int64_t before = host->framesShown();
    for (int i = 0; i < 30 && host->framesShown() == before; ++i) host->waitVerticalRetrace();
  }
  static bool CursorShown() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

  std::unique_ptr<SdlHost> host;
};

TEST_F(SdlWindowTest, FullScreenHidesTheCursorAndAltEnterLeavesIt) {
  Start({.fullscreen = true});
  Settle();
  ASSERT_TRUE(host->fullscreen());
  EXPECT_FALSE(CursorShown());
  // The dummy display is 1024x768: the picture fills it.
  EXPECT_EQ(host->pictureRect(), (PictureRect{0, 0, 1024, 768}));

  AltEnter();
  Settle();
  EXPECT_FALSE(host->fullscreen());
  EXPECT_TRUE(CursorShown());
  AltEnter();
  Settle();
  EXPECT_TRUE(host->fullscreen());
  EXPECT_FALSE(CursorShown());
}

TEST_F(SdlWindowTest, ALostDeviceRebuildsAndTheProgramGoesOn) {
  Start({.scaling = Scaling::Stretch});
  host->screen().setGraphicsMode();
  host->screen().pixels.fill(15);
  for (Uint32 type : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
    SDL_Event e{};
    e.type = type;
    Push(e);
    Settle();
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = host->readWindow(&w, &h);
    ASSERT_EQ(shown.size(), static_cast<size_t>(w) * h);
    EXPECT_EQ(shown[static_cast<size_t>(h / 2) * w + w / 2], 0xFFFFFFFFu) << type;
  }
}

TEST_F(SdlWindowTest, AMonitorThatIsNotThereIsTheFirst) {
  testing::internal::CaptureStderr();
  Start({.fullscreen = true, .display = 5});
  const std::string said = testing::internal::GetCapturedStderr();
  // (then the line that says how the picture is drawn)
  EXPECT_TRUE(said.starts_with("glowtype: there is no display 5 (1 found); using the first\nglowtype: drawing ")) << said;
  Settle();
  EXPECT_TRUE(host->fullscreen());
  EXPECT_EQ(host->pictureRect(), (PictureRect{0, 0, 1024, 768}));
}

TEST_F(SdlWindowTest, ThePictureFollowsTheWindowsSize) {
  Start({.scaling = Scaling::Sharp});
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr);
  SDL_SetWindowSize(window, 1366, 768);
  Settle();
  EXPECT_EQ(host->pictureRect(), (PictureRect{171, 0, 1024, 768}));
}

}  // namespace
}  // namespace glowtype
