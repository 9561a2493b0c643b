/*
 * Reads the configuration only for its errors, then blanks the screen; a throw skips the blanking.
 */
#include "frame/start_steps.h"

#include "setup/program_config.h"
#include "toolkit/draw.h"

namespace glowtype {

void ConfigurationCheck(Machine& m) {
  (void)ReadConfig(m.files);
  ClearScreen(m);
}

void ClearScreen(Machine& m) {
  if (m.screen.mode == VideoMode::Graphics)
    FillBox(m, 0, 0, 639, 479, 0);
  else
    m.screen.setTextMode();
}

}  // namespace glowtype
