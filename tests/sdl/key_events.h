// Keys as the keyboard sends them, into SDL's event queue. True when the
// event was queued.
#pragma once

#include <SDL.h>

namespace glowtype {

inline bool SendKeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = sym;
  e.key.keysym.scancode = scancode;
  e.key.keysym.mod = mod;
  return SDL_PushEvent(&e) == 1;
}

inline bool PushAltEnter() { return SendKeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT); }

}  // namespace glowtype
