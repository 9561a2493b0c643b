// Whether the window is full screen, read from what the window system
// says of it rather than from what we last asked: a window manager or a
// kiosk compositor may make it full screen (or leave it) on its own.
#pragma once

#include "platform/letterbox.h"

namespace glowtype {

// flagged: SDL made it full screen. Otherwise a window that covers its
// whole display is full screen too (one the window manager made so).
inline bool IsFullscreen(bool flagged, const PictureRect& window, const PictureRect& display) {
  if (flagged) return true;
  return display.w > 0 && window.x <= display.x && window.y <= display.y &&
         window.x + window.w >= display.x + display.w && window.y + window.h >= display.y + display.h;
}

}  // namespace glowtype
