// The SDL host under SDL's dummy drivers: it starts, shows the frame through
// the palette, turns SDL events into key texts and keeps their buffer.
#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "sdl/key_events.h"

namespace glowtype {
namespace {

std::string Ext(int code) { return std::string(1, '\0') + static_cast<char>(code); }

class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    host = std::make_unique<SdlHost>(SdlHostOptions{.open_audio = false});
    host->pumpEvents();  // the driver's own start-up events
    while (!host->pollKey().empty()) {
    }
  }

  static void PushKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
    ASSERT_TRUE(SendKeyDown(sym, scancode, mod));
  }
  static void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  // A typed character as a keyboard sends it: the key, then its text.
  static void Type(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod, const char* utf8) {
    PushKeyDown(sym, scancode, mod);
    PushText(utf8);
  }

  // Waits frame by frame until the host has shown one (at most half a
  // second).
  void LetAFramePass() {
    const int64_t before = host->framesShown();
    for (int i = 0; i < 30 && host->framesShown() == before; ++i) host->waitVerticalRetrace();
  }

  // The next key, polling as a program does for up to 50 ms (the host
  // takes in window events only every few ms while idle); "" when none.
  std::string NextKey() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    std::string key;
    while (key.empty() && std::chrono::steady_clock::now() < until) key = host->pollKey();
    return key;
  }

  // An idle look at the keyboard: the host's clock has caught up with the
  // wall, so a stretch timed from here owes nothing from before.
  void Idle() {
    host->pollKey();
    host->pollKey();
  }

  std::unique_ptr<SdlHost> host;
};

TEST_F(SdlHostTest, StartsWithAnEmptyKeyboardAndABlackFrame) {
  EXPECT_EQ(NextKey(), "");
  EXPECT_EQ(host->shownFrame().size(), static_cast<size_t>(kScreenPixels));
  EXPECT_EQ(host->shownFrame()[0], 0xFF000000u);
  EXPECT_GE(host->framesShown(), 1);
}

TEST_F(SdlHostTest, ShowsTheFrameThroughThePaletteOfTheMoment) {
  Screen& screen = host->screen();
  screen.setGraphicsMode();
  screen.at(0, 0) = 1;
  screen.at(639, 479) = 14;
  screen.at(100, 200) = 7;
  LetAFramePass();
  const std::vector<uint32_t>& frame = host->shownFrame();
  EXPECT_EQ(frame[0], 0xFF0000AAu);
  EXPECT_EQ(frame[kScreenPixels - 1], 0xFFFFFF55u);
  EXPECT_EQ(frame[200 * 640 + 100], 0xFFAAAAAAu);

  // A palette write redraws nothing, yet the next frame shows it.
  screen.dac[1] = {63, 0, 0};
  screen.dac[7] = {0, 63, 32};
  screen.touch();
  LetAFramePass();
  EXPECT_EQ(frame[0], 0xFFFF0000u);
  EXPECT_EQ(frame[200 * 640 + 100], 0xFF00FF81u);
  EXPECT_EQ(frame[kScreenPixels - 1], 0xFFFFFF55u);
}

TEST_F(SdlHostTest, ShowsAFrameOnlyAfterAChange) {
  LetAFramePass();
  const int64_t shown = host->framesShown();
  for (int i = 0; i < 5; ++i) host->waitVerticalRetrace();
  EXPECT_EQ(host->framesShown(), shown);
  host->screen().touch();
  LetAFramePass();
  EXPECT_EQ(host->framesShown(), shown + 1);
}

TEST_F(SdlHostTest, AtMostOneFrameAFrameTime) {
  LetAFramePass();
  const int64_t shown = host->framesShown();
  Idle();
  const auto start = std::chrono::steady_clock::now();
  // Drawing and polling as fast as possible for a while.
  for (int i = 0; i < 2000; ++i) {
    host->screen().touch();
    host->chargeDrawing(50'000);
    host->pollKey();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The 100 ms charged were slept off (up to 1 ms at either end unslept).
  EXPECT_GE(seconds, 0.100 - 0.0025);
  EXPECT_LE(host->framesShown() - shown, static_cast<int64_t>(seconds * 59.94) + 1);
}

TEST_F(SdlHostTest, EventsBecomeKeyTexts) {
  struct Case {
    const char* name;
    SDL_Keycode sym;
    SDL_Scancode scancode;
    Uint16 mod;
    const char* text;  // what the keyboard sends as text after the key, if anything
    std::string want;
  };
  const Case cases[] = {
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, nullptr, Ext(59)},
      {"Shift+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_LSHIFT, nullptr, Ext(93)},
      {"Alt+I", SDLK_i, SDL_SCANCODE_I, KMOD_LALT, "i", Ext(23)},
      {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, nullptr, "\x01"},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, nullptr, "\r"},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, nullptr, "\x1b"},
      {"e acute", SDLK_e, SDL_SCANCODE_E, KMOD_NONE, "\xC3\xA9", "\x82"},
      {"capital A", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, "A", "A"},
  };
  for (const Case& c : cases) {
    if (c.text) {
      Type(c.sym, c.scancode, c.mod, c.text);
    } else {
      PushKeyDown(c.sym, c.scancode, c.mod);
    }
    EXPECT_EQ(NextKey(), c.want) << c.name;
    EXPECT_EQ(NextKey(), "") << c.name << " gave a second key";
  }
}

TEST_F(SdlHostTest, TextOnItsOwnIsTyped) {
  PushText("\xC3\xB1");  // an input method may send text without a key
  EXPECT_EQ(NextKey(), "\xA4");
}

TEST_F(SdlHostTest, AltEnterTogglesFullScreenAndNeverReachesTheProgram) {
  const bool before = host->fullscreen();
  PushKeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
  Type(SDLK_x, SDL_SCANCODE_X, KMOD_NONE, "x");
  EXPECT_EQ(NextKey(), "x");
  EXPECT_EQ(NextKey(), "");
  // The dummy driver may refuse full screen; when it takes it, a second
  // Alt+Enter goes back.
  if (host->fullscreen() != before) {
    PushKeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_RALT);
    EXPECT_EQ(NextKey(), "");
    EXPECT_EQ(host->fullscreen(), before);
  }
}

TEST_F(SdlHostTest, TheBufferHoldsFifteenKeysAndDropsTheRest) {
  const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                           "k", "l", "m", "n", "o", "p", "q", "r", "s", "t"};
  for (const char* letter : letters) PushText(letter);
  host->pumpEvents();
  for (int i = 0; i < 15; ++i) EXPECT_EQ(NextKey(), letters[i]) << i;
  EXPECT_EQ(NextKey(), "");
  // Room again once the program has read them.
  PushText("z");
  EXPECT_EQ(NextKey(), "z");
}

TEST_F(SdlHostTest, ClosingTheWindowSwitchesTheMachineOff) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  host->pumpEvents();  // the host's next look at the window
  try {
    host->pollKey();
    FAIL() << "no HostShutdown";
  } catch (const HostShutdown& shutdown) {
    EXPECT_EQ(shutdown.status, 0);
  }
  // And from every call after it.
  EXPECT_THROW(host->waitVerticalRetrace(), HostShutdown);
  EXPECT_THROW(host->timer(), HostShutdown);
}

TEST_F(SdlHostTest, WaitsTakeTheirTime) {
  Idle();
  const auto start = std::chrono::steady_clock::now();
  host->waitDisplayCycles(31469 / 10);  // 100 ms
  host->tone(440, 0.05);                // no sound device: a silent 50 ms
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The host may leave up to 1 ms unslept at either end of a stretch.
  EXPECT_GE(seconds, 0.150 - 0.0025);
}

// A hold sleeps until its end or a key, and shows what was drawn before
// it; a key typed meanwhile ends it at once and is the one given.
TEST_F(SdlHostTest, AHoldLastsItsTimeUnlessAKeyComes) {
  host->screen().setGraphicsMode();
  host->screen().pixels.fill(4);
  host->screen().touch();
  const double start = host->timer();
  const auto wall = std::chrono::steady_clock::now();
  EXPECT_EQ(host->keyWithin(start, 0.3), "");
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(), 0.3 - 1 / 18.2);
  EXPECT_GE(host->timer() - start, 0.3);
  EXPECT_EQ(host->shownFrame()[0], 0xFFAA0000u);  // red

  std::thread typist([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Type(SDLK_a, SDL_SCANCODE_A, KMOD_NONE, "a");
  });
  const auto typed = std::chrono::steady_clock::now();
  EXPECT_EQ(host->keyWithin(host->timer(), 30), "a");
  typist.join();
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count(), 5.0);
}

TEST_F(SdlHostTest, TimerIsTheTimeOfDayInTicks) {
  const double t = host->timer();
  EXPECT_GE(t, 0.0);
  EXPECT_LT(t, 86400.0);
  const double ticks = t * 1193182.0 / 65536.0;
  EXPECT_NEAR(ticks, std::round(ticks), 1e-6);
}

TEST(SdlHostAudio, TonesPlayOnTheDummySoundCard) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlHost host;
  EXPECT_TRUE(host.hasAudio());
  host.pollKey();
  host.pollKey();
  const auto start = std::chrono::steady_clock::now();
  host.tone(523.25, 0.04);
  host.tone(0, 0.02);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.060 - 0.0025);
}

}  // namespace
}  // namespace glowtype
