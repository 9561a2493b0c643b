/*
 * Tells software renderers from real ones by name, and looks for a graphics card by its device
 * files alone.
 */
#include "platform/sdl/renderer_choice.h"

#include <filesystem>
#include <string>

#include "platform/ascii_case.h"

namespace glowtype {

bool IsSoftwareRenderer(std::string_view sdl_name, std::string_view gl_renderer) {
  if (sdl_name == "software") return true;
  // The names below are lower case and may stand anywhere, so "llvmpipe (LLVM ...)" matches too.
  const std::string gl = AsciiLower(gl_renderer);
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
    if (gl.find(name) != std::string::npos) return true;
  return false;
}

bool MayHaveGpu(const std::string& dev_dir) {
  std::error_code ec;
  if (std::filesystem::exists(dev_dir + "/nvidiactl", ec)) return true;
  // A missing dri directory sets ec and ends the loop: the answer is false, not an exception.
  for (std::filesystem::directory_iterator it(dev_dir + "/dri", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with("renderD")) return true;
  return false;
}

}  // namespace glowtype
