/*
 * Writes the corrected number back to the state before loading.
 */
#include "frame/state.h"

namespace glowtype {

void LoadFont(Glowtype& g) {
  if (g.fontNumber < 1 || g.fontNumber > 5) g.fontNumber = 1;
  LoadFontFile(g.m.files, g.fontNumber, g.strokeFont);
}

}  // namespace glowtype
