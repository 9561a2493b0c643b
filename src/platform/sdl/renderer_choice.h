// Which way the picture reaches the window: through SDL's renderer (the
// graphics card scales and turns it) or scaled on the processor straight
// into the window's pixels. A renderer that itself draws on the processor
// (Mesa's llvmpipe, softpipe or swrast where there is no GPU driver, or
// SDL's own software renderer) costs several times what the processor
// path does for the same picture, so the automatic choice passes it by.
#pragma once

#include <string>
#include <string_view>

#include "platform/window_options.h"

namespace glowtype {

// sdl_name: SDL's name of the renderer ("opengl", "software", ...);
// gl_renderer: OpenGL's GL_RENDERER string ("" when not OpenGL).
bool IsSoftwareRenderer(std::string_view sdl_name, std::string_view gl_renderer);

// False where no graphics card can draw for this program: no render node
// in dev_dir/dri (renderD128, ...) and no NVIDIA device (whose own driver
// needs none). Any OpenGL there is a software one, so the automatic choice
// takes the processor path without making a renderer to look at: Mesa's
// libraries would stay loaded (some 70 MB) for nothing.
bool MayHaveGpu(const std::string& dev_dir);

}  // namespace glowtype
