// Alt+Enter as the keyboard sends it, into SDL's event queue.
#pragma once

#include <SDL.h>

namespace glowtype {

inline bool PushAltEnter() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_RETURN;
  e.key.keysym.scancode = SDL_SCANCODE_RETURN;
  e.key.keysym.mod = KMOD_LALT;
  return SDL_PushEvent(&e) == 1;
}

}  // namespace glowtype
