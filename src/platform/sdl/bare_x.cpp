#include "platform/sdl/bare_x.h"

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef GLOWTYPE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace glowtype {

#ifdef GLOWTYPE_X11
namespace {

bool X11Of(SDL_Window* window, SDL_SysWMinfo* info) {
  // SDL checks this version to know the struct's layout, so it must be set before the call.
  SDL_VERSION(&info->version);
  return SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool WithoutWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  if (!X11Of(window, &info)) return false;
  Display* display = info.info.x11.display;
  // An EWMH window manager names its check window on the root.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // True above means look up only: None says no client has made this atom, so the property cannot
  // be set.
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &data);
  // A missing property also returns Success, but with type None and count 0, so the status alone
  // proves nothing.
  const bool found = status == Success && type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return !found;
}

void CoverDisplay(SDL_Window* window, int x, int y, int w, int h) {
  SDL_SysWMinfo info;
  if (!X11Of(window, &info)) return;
  XMoveResizeWindow(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(w),
                    static_cast<unsigned>(h));
  XRaiseWindow(info.info.x11.display, info.info.x11.window);
  XFlush(info.info.x11.display);
}

bool XWindowSize(SDL_Window* window, int* w, int* h) {
  SDL_SysWMinfo info;
  if (!X11Of(window, &info)) return false;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
  *w = attributes.width;
  *h = attributes.height;
  return true;
}
#else
bool WithoutWindowManager(SDL_Window*) { return false; }
bool XWindowSize(SDL_Window*, int*, int*) { return false; }
void CoverDisplay(SDL_Window*, int, int, int, int) {}
#endif

}  // namespace glowtype
