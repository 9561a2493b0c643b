// Key-down events and typed text become the program's key texts.
#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

namespace glowtype {
namespace {

// These tests pin down the two routes by which keyboard input becomes key texts. MapKeyDown
// handles keys with a text of their own, such as function keys, arrows and Ctrl or Alt chords,
// while plain characters come back as Kind::None there and are covered by MapTextInput. An
// extended key is a two-character text, a NUL followed by its code, so Ext(72) has length 2. Ext
// builds the NUL by count because a "\0" literal would convert to an empty string.
std::string Ext(int code) { return std::string(1, '\0') + static_cast<char>(code); }

// One row of the key-down table; the name is printed when its expectation fails, since all rows
// run in one loop.
struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  SDL_Scancode scancode;
  Uint16 mod;
  std::string text;  // "" when the key gives no key of its own
};

TEST(KeyMap, KeyDownGivesTheKeyTexts) {
  // Rows pair a keycode with a scancode because the two can disagree: with keycode 0x0444 on the A
  // key, Ctrl still has to give "\x01". Shifted function keys sit 25 above the plain ones, so F1
  // goes from 59 to 84 and F10 from 68 to 93.
  const KeyCase cases[] = {
      {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, Ext(59)},
      {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, Ext(68)},
      {"Shift+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LSHIFT, Ext(84)},
      {"Shift+F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_RSHIFT, Ext(93)},
      {"Alt+I", SDLK_i, SDL_SCANCODE_I, KMOD_LALT, Ext(23)},
      {"Alt+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, Ext(16)},
      {"Alt+M", SDLK_m, SDL_SCANCODE_M, KMOD_LALT, Ext(50)},
      {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, "\x01"},
      {"Ctrl+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, "\x1a"},
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, "\r"},
      {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, "\r"},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, "\x1b"},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, "\b"},
      {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, "\t"},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, Ext(71)},
      {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, Ext(72)},
      {"PgUp", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, Ext(73)},
      {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, Ext(75)},
      {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, Ext(77)},
      {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, Ext(79)},
      {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, Ext(80)},
      {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, Ext(81)},
      {"Ins", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, Ext(82)},
      {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, Ext(83)},
      {"Shift+Up is Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, Ext(72)},
      {"keypad 8 without Num Lock", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, Ext(72)},
      {"keypad 8 with Num Lock types", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, ""},
      {"a types", SDLK_a, SDL_SCANCODE_A, KMOD_NONE, ""},
      {"Shift+a types", SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, ""},
      {"AltGr (Ctrl+Alt) types", SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT, ""},
      {"Space types", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, ""},
      {"Ctrl+Up has no BIOS code", SDLK_UP, SDL_SCANCODE_UP, KMOD_LCTRL, ""},
      {"Ctrl+Right is Ctrl+Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_LCTRL, Ext(116)},
      {"Ctrl+F1 is its own key", SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL, Ext(94)},
      {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, Ext(15)},
      // A Cyrillic layout: the key of A gives U+0444, and Ctrl with it is still Ctrl+A.
      {"Ctrl+A on a Cyrillic layout", 0x0444, SDL_SCANCODE_A, KMOD_LCTRL, "\x01"},
      {"Alt+I on a Cyrillic layout", 0x0448, SDL_SCANCODE_I, KMOD_LALT, Ext(23)},
      {"that letter alone types", 0x0444, SDL_SCANCODE_A, KMOD_NONE, ""},
  };
  for (const KeyCase& c : cases) {
    const KeyDownResult r = MapKeyDown(c.sym, c.scancode, c.mod);
    // An extended text starts with NUL but is not empty, so it never lands in this branch.
    if (c.text.empty()) {
      EXPECT_EQ(r.kind, KeyDownResult::Kind::None) << c.name;
    } else {
      EXPECT_EQ(r.kind, KeyDownResult::Kind::Key) << c.name;
      // Both sides are std::string, so the comparison includes the leading NUL and the code after
      // it.
      EXPECT_EQ(r.text, c.text) << c.name;
    }
  }
}

// Either Alt with either Enter gives the fullscreen toggle instead of the "\r" that Enter gives
// without Alt.
TEST(KeyMap, AltEnterIsTheHostsOwn) {
  EXPECT_EQ(MapKeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT).kind, KeyDownResult::Kind::ToggleFullscreen);
  EXPECT_EQ(MapKeyDown(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT).kind,
            KeyDownResult::Kind::ToggleFullscreen);
}

TEST(KeyMap, TypedTextGoesThroughCodePage437) {
  using Keys = std::vector<std::string>;
  EXPECT_EQ(MapTextInput("a"), Keys{"a"});
  EXPECT_EQ(MapTextInput(" "), Keys{" "});
  EXPECT_EQ(MapTextInput("~"), Keys{"~"});
  // The two UTF-8 bytes C3 A9 are one character, U+00E9, and must come out as the single byte
  // 0x82.
  EXPECT_EQ(MapTextInput("\xC3\xA9"), Keys{"\x82"});  // é 130
  EXPECT_EQ(MapTextInput("\xC3\xB1"), Keys{"\xA4"});  // ñ 164
  EXPECT_EQ(MapTextInput("\xC2\xA3"), Keys{"\x9C"});  // £ 156
  EXPECT_EQ(MapTextInput("\xC2\xBB"), Keys{"\xAF"});  // » 175, the last kept
  // Several characters in one event give several keys, in order.
  EXPECT_EQ(MapTextInput("o\xC3\xA9!"), (Keys{"o", "\x82", "!"}));
}

// Rejected input gives an empty list, not a placeholder key.
TEST(KeyMap, TextOutsideTheKeptCodesGivesNothing) {
  EXPECT_TRUE(MapTextInput("\xE2\x82\xAC").empty());      // € is not in code page 437
  EXPECT_TRUE(MapTextInput("\xE2\x96\x91").empty());      // ░ is 176: a drawing character, not typed
  EXPECT_TRUE(MapTextInput("\xF0\x9F\x98\x80").empty());  // an emoji
  // The literal is split because "\xC3a" would be read as one hex escape. C3 needs a continuation
  // byte and 'a' is not one, so only C3 is dropped.
  EXPECT_EQ(MapTextInput("\xC3" "a"), std::vector<std::string>{"a"});  // a broken byte is skipped
}

}  // namespace
}  // namespace glowtype
