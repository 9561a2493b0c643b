/*
 * Puts the simulated screen into graphics mode at construction, and again in clear before filling
 * it.
 */
#include "canvas.h"

#include "toolkit/draw.h"

namespace glowtype::pictures {

Canvas::Canvas(const std::string& dataDir) : files(dataDir, dataDir), m(host, files) {
  host.screen().setGraphicsMode();
}

void Canvas::clear(int color) {
  m.screen.setGraphicsMode();
  FillBox(m, 0, 0, 639, 479, color);
}

}  // namespace glowtype::pictures
