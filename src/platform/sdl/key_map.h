// SDL keyboard events as the key texts the program reads: one character
// for an ordinary key, or character 0 followed by the BIOS scan code for an
// extended key. Keys that type text (letters, digits, punctuation, accented
// letters) arrive as SDL text input and go through code page 437; the rest
// (Enter, Esc, the function and cursor keys, Ctrl and Alt combinations) are
// taken from the key-down event.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>
#include <vector>

namespace glowtype {

struct KeyDownResult {
  enum class Kind {
    None,              // not a key of its own (its text, if any, follows as text input)
    Key,               // text holds the key text
    ToggleFullscreen,  // Alt+Enter: the host's own, never the program's
  };
  Kind kind = Kind::None;
  std::string text;
};

KeyDownResult MapKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod);

// The key texts of one text-input event: each character that code page 437
// has at codes 32-175 (but 127) gives one one-character key; the others
// give nothing.
std::vector<std::string> MapTextInput(std::string_view utf8);

}  // namespace glowtype
