#include "platform/sdl/renderer_choice.h"

#include <string>

#include "platform/ascii_case.h"

namespace glowtype {

bool IsSoftwareRenderer(std::string_view sdl_name, std::string_view gl_renderer) {
  if (sdl_name == "software") return true;
  const std::string gl = AsciiLower(gl_renderer);
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (gl.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace glowtype
