#include "platform/sdl/key_map.h"

#include "platform/scan_codes.h"
#include "platform/screen_text.h"

namespace glowtype {

namespace {


KeyDownResult Key(std::string text) { return {KeyDownResult::Kind::Key, std::move(text)}; }

// The cursor block and its keypad twins (the keypad only with Num Lock
// off; with Num Lock on its digits arrive as text).
int NavigationScanCode(SDL_Keycode sym, SDL_Scancode scancode, bool num_lock) {
  switch (sym) {
    case SDLK_HOME: return scan::kHome;
    case SDLK_UP: return scan::kUp;
    case SDLK_PAGEUP: return scan::kPgUp;
    case SDLK_LEFT: return scan::kLeft;
    case SDLK_RIGHT: return scan::kRight;
    case SDLK_END: return scan::kEnd;
    case SDLK_DOWN: return scan::kDown;
    case SDLK_PAGEDOWN: return scan::kPgDn;
    case SDLK_INSERT: return scan::kIns;
    case SDLK_DELETE: return scan::kDel;
    default: break;
  }
  if (num_lock) return 0;
  switch (scancode) {
    case SDL_SCANCODE_KP_7: return scan::kHome;
    case SDL_SCANCODE_KP_8: return scan::kUp;
    case SDL_SCANCODE_KP_9: return scan::kPgUp;
    case SDL_SCANCODE_KP_4: return scan::kLeft;
    case SDL_SCANCODE_KP_6: return scan::kRight;
    case SDL_SCANCODE_KP_1: return scan::kEnd;
    case SDL_SCANCODE_KP_2: return scan::kDown;
    case SDL_SCANCODE_KP_3: return scan::kPgDn;
    case SDL_SCANCODE_KP_0: return scan::kIns;
    case SDL_SCANCODE_KP_PERIOD: return scan::kDel;
    default: return 0;
  }
}

// Ctrl with a cursor key: the BIOS has codes for six of them.
int CtrlNavigationScanCode(int plain) {
  switch (plain) {
    case scan::kLeft: return scan::kCtrlLeft;
    case scan::kRight: return scan::kCtrlRight;
    case scan::kEnd: return scan::kCtrlEnd;
    case scan::kPgDn: return scan::kCtrlPgDn;
    case scan::kHome: return scan::kCtrlHome;
    case scan::kPgUp: return scan::kCtrlPgUp;
    default: return 0;
  }
}

// Decodes one UTF-8 character at the front of text; its length, or 1 for a
// broken byte (which then maps to nothing).
size_t CharLength(std::string_view text) {
  const size_t length = Utf8Length(static_cast<unsigned char>(text[0]));
  if (length == 0 || length > text.size()) return 1;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 1;
  return length;
}

}  // namespace

KeyDownResult MapKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  const bool shift = mod & KMOD_SHIFT;
  const bool ctrl = mod & KMOD_CTRL;
  const bool alt = mod & KMOD_ALT;

  if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_RETURN2) {
    if (alt) return {KeyDownResult::Kind::ToggleFullscreen, {}};
    return Key(ctrl ? "\n" : "\r");  // Ctrl+Enter is line feed, as on the PC
  }
  if (sym == SDLK_ESCAPE) return Key("\x1b");
  if (sym == SDLK_BACKSPACE) return Key(ctrl ? "\x7f" : "\b");
  if (sym == SDLK_TAB) {
    if (ctrl || alt) return {};
    return Key(shift ? ExtendedKey(scan::kShiftTab) : "\t");
  }

  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    const int n = static_cast<int>(sym - SDLK_F1);
    if (alt) return Key(ExtendedKey(scan::kAltF1 + n));
    if (ctrl) return Key(ExtendedKey(scan::kCtrlF1 + n));
    if (shift) return Key(ExtendedKey(scan::kShiftF1 + n));
    return Key(ExtendedKey(scan::kF1 + n));
  }

  if (int code = NavigationScanCode(sym, scancode, mod & KMOD_NUM)) {
    if (alt) return {};
    if (ctrl) {
      code = CtrlNavigationScanCode(code);
      return code ? Key(ExtendedKey(code)) : KeyDownResult{};
    }
    return Key(ExtendedKey(code));
  }

  // Letters with Ctrl or Alt alone. Both together is how some keyboards
  // type their third-level characters (AltGr), which come as text. On a
  // layout without Latin letters the key's place gives the letter.
  int letter = -1;
  if (sym >= SDLK_a && sym <= SDLK_z) {
    letter = static_cast<int>(sym - SDLK_a);
  } else if (sym > 127 && scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    letter = static_cast<int>(scancode - SDL_SCANCODE_A);
  }
  if (letter >= 0 && ctrl != alt) {
    if (ctrl) return Key(std::string(1, static_cast<char>(letter + 1)));
    return Key(ExtendedKey(scan::kLetters[letter]));
  }
  return {};
}

std::vector<std::string> MapTextInput(std::string_view utf8) {
  std::vector<std::string> keys;
  while (!utf8.empty()) {
    const size_t length = CharLength(utf8);
    const std::string cp437 = Utf8ToCp437(utf8.substr(0, length));
    utf8.remove_prefix(length);
    if (cp437.size() != 1) continue;
    const auto code = static_cast<unsigned char>(cp437[0]);
    if (code >= 32 && code <= 175 && code != 127) keys.push_back(cp437);
  }
  return keys;
}

}  // namespace glowtype
