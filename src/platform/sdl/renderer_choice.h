// Which way the picture reaches the window: through SDL's renderer (the
// graphics card scales and turns it) or scaled on the processor straight
// into the window's pixels. A renderer that itself draws on the processor
// (Mesa's llvmpipe, softpipe or swrast where there is no GPU driver, or
// SDL's own software renderer) costs several times what the processor
// path does for the same picture, so the automatic choice passes it by.
#pragma once

#include <string_view>

#include "platform/window_options.h"

namespace glowtype {

// sdl_name: SDL's name of the renderer ("opengl", "software", ...);
// gl_renderer: OpenGL's GL_RENDERER string ("" when not OpenGL).
bool IsSoftwareRenderer(std::string_view sdl_name, std::string_view gl_renderer);

}  // namespace glowtype
