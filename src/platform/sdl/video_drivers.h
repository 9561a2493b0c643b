// Which of SDL's video drivers the host may run on. A sign that shows
// nothing must not say it is playing: SDL falls back to its offscreen (or
// dummy) driver when no display answers, so those are taken only when
// SDL_VIDEODRIVER names them (as the tests do). SDL_VIDEODRIVER may be a
// list, "wayland,x11": each is tried in turn (SDL 2.26 itself takes only
// one name).
#pragma once

#include <string>
#include <vector>

namespace glowtype {

// The drivers to try, in order, for the value of SDL_VIDEODRIVER (nullptr
// or empty: not set): its names, or without it the two of a desktop.
std::vector<std::string> VideoDriversToTry(const char* videodriver);

// True for a driver that shows nothing on any screen.
bool ShowsNothing(const std::string& driver);

// True when every driver of the list needs a desktop (X11 or Wayland), so
// that none of them starting means there is no display.
bool OnlyDesktopDrivers(const std::vector<std::string>& drivers);

// The line said when no display answers (without the program's name), from
// the values of DISPLAY and WAYLAND_DISPLAY (nullptr: not set).
std::string NoDisplayLine(const char* display, const char* wayland_display);

}  // namespace glowtype
