#include "platform/sdl/key_map.h"

#include "platform/screen_text.h"

namespace glowtype {

namespace {

std::string Extended(int scan_code) { return std::string(1, '\0') + static_cast<char>(scan_code); }

KeyDownResult Key(std::string text) { return {KeyDownResult::Kind::Key, std::move(text)}; }

// BIOS scan codes of the letter keys, a to z, as on a US keyboard: Alt
// with a letter gives character 0 and the letter key's scan code.
constexpr unsigned char kLetterScanCodes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a-m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n-z
};

// The cursor block and its keypad twins (the keypad only with Num Lock
// off; with Num Lock on its digits arrive as text).
int NavigationScanCode(SDL_Keycode sym, SDL_Scancode scancode, bool num_lock) {
  switch (sym) {
    case SDLK_HOME: return 71;
    case SDLK_UP: return 72;
    case SDLK_PAGEUP: return 73;
    case SDLK_LEFT: return 75;
    case SDLK_RIGHT: return 77;
    case SDLK_END: return 79;
    case SDLK_DOWN: return 80;
    case SDLK_PAGEDOWN: return 81;
    case SDLK_INSERT: return 82;
    case SDLK_DELETE: return 83;
    default: break;
  }
  if (num_lock) return 0;
  switch (scancode) {
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    default: return 0;
  }
}

// Ctrl with a cursor key: the BIOS has codes for six of them.
int CtrlNavigationScanCode(int plain) {
  switch (plain) {
    case 75: return 115;  // Ctrl+Left
    case 77: return 116;  // Ctrl+Right
    case 79: return 117;  // Ctrl+End
    case 81: return 118;  // Ctrl+PgDn
    case 71: return 119;  // Ctrl+Home
    case 73: return 132;  // Ctrl+PgUp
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
    return Key(shift ? Extended(15) : "\t");
  }

  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    const int n = static_cast<int>(sym - SDLK_F1);
    if (alt) return Key(Extended(104 + n));
    if (ctrl) return Key(Extended(94 + n));
    if (shift) return Key(Extended(84 + n));
    return Key(Extended(59 + n));
  }

  if (int code = NavigationScanCode(sym, scancode, mod & KMOD_NUM)) {
    if (alt) return {};
    if (ctrl) {
      code = CtrlNavigationScanCode(code);
      return code ? Key(Extended(code)) : KeyDownResult{};
    }
    return Key(Extended(code));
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
    return Key(Extended(kLetterScanCodes[letter]));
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
