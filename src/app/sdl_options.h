// The SDL host's options from the front end's: what glowtype starts with.
#pragma once

#include "app/front_end.h"
#include "platform/sdl/sdl_host.h"

namespace glowtype {

inline SdlHostOptions SdlHostOptionsFor(const FrontEndOptions& o) {
  return SdlHostOptions{.fullscreen = o.startFullscreen(),
                        .scaling = o.scaling,
                        .rotation = o.rotation,
                        .display = o.display,
                        .hide_cursor = o.sign,
                        .renderer = o.renderer};
}

}  // namespace glowtype
