// glowtype: the whole program in an SDL window, working in the current
// directory, with the shipped data files found there or in the build's
// data folder.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "frame/program.h"
#include "platform/files.h"
#include "platform/sdl/sdl_host.h"
#include "toolkit/machine.h"

namespace {

// On a Linux machine without a desktop SDL's error says little; say what
// is wrong and what to do instead.
bool DisplayMissing() {
#ifdef __linux__
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(x11 && *x11) && !(wayland && *wayland);
#else
  return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (DisplayMissing()) {
    std::fprintf(stderr,
                 "glowtype: no display found (DISPLAY is not set); run it on a desktop, or try glowtype-sim\n");
    return 1;
  }
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  try {
    glowtype::SdlHost host;
    glowtype::Files files(".", GLOWTYPE_DATA_DIR);
    glowtype::Machine machine(host, files);
    machine.random.seed(host.randomSeed());
    return glowtype::RunProgram(machine, tail);
  } catch (const glowtype::HostShutdown& shutdown) {
    return shutdown.status;
  } catch (const glowtype::SdlUnavailable& error) {
    std::fprintf(stderr, "glowtype: %s\n", error.what());
    return 1;
  }
}
