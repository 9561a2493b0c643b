// An X server without a window manager (a kiosk started with xinit and
// nothing else): nobody acts on SDL's request for a full screen there, so
// the window would stay a window while SDL draws for the whole screen. On
// such a server the window is moved and sized over its display by hand.
#pragma once

struct SDL_Window;

namespace glowtype {

// True when the window is on X11 and no window manager runs there.
bool WithoutWindowManager(SDL_Window* window);
// Lays the window over the display's bounds (x, y, w, h) and raises it.
void CoverDisplay(SDL_Window* window, int x, int y, int w, int h);
// The window's size as the X server has it (a window manager may have
// turned down the size SDL asked for, and SDL then keeps the size it
// asked for). False when the window is not on X11.
bool XWindowSize(SDL_Window* window, int* w, int* h);

}  // namespace glowtype
