/*
 * Turns driver names and display settings, all passed in as strings, into the list to try,
 * yes-or-no answers about it and the message for a missing display; nothing here calls SDL or
 * reads the environment.
 */
#include "platform/sdl/video_drivers.h"

#include <algorithm>

namespace glowtype {

std::vector<std::string> VideoDriversToTry(const char* videodriver) {
  std::vector<std::string> drivers;
  const std::string list = videodriver ? videodriver : "";
  size_t start = 0;
  while (start <= list.size()) {
    // With no comma left, find gives npos, which min cuts to the list's end; start then passes the
    // end and the loop stops.
    const size_t comma = std::min(list.find(',', start), list.size());
    std::string name = list.substr(start, comma - start);
    // For a name of spaces only, npos erases it all here, and npos + 1 below wraps to 0, a valid
    // position in an empty string.
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) drivers.push_back(name);
    start = comma + 1;
  }
  // SDL's own order of the two.
  if (drivers.empty()) drivers = {"x11", "wayland"};
  return drivers;
}

bool ShowsNothing(const std::string& driver) { return driver == "offscreen" || driver == "dummy"; }

bool OnlyDesktopDrivers(const std::vector<std::string>& drivers) {
  // An empty list would give true, but VideoDriversToTry never returns one.
  return std::all_of(drivers.begin(), drivers.end(),
                     [](const std::string& d) { return d == "x11" || d == "wayland"; });
}

std::string NoDisplayLine(const char* display, const char* wayland_display) {
  const bool x = display && *display, w = wayland_display && *wayland_display;
  std::string why;
  if (!x && !w) {
    why = "DISPLAY and WAYLAND_DISPLAY are not set";
  } else if (x && w) {
    why = std::string("DISPLAY ") + display + " and WAYLAND_DISPLAY " + wayland_display + " do not answer";
  } else if (x) {
    why = std::string("DISPLAY ") + display + " does not answer and WAYLAND_DISPLAY is not set";
  } else {
    why = std::string("WAYLAND_DISPLAY ") + wayland_display + " does not answer and DISPLAY is not set";
  }
  return "no display (" + why + "); run it on a desktop, or try glowtype-sim";
}

}  // namespace glowtype
