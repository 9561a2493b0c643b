/*
 * Builds a switch that logs each change; its callback keeps a reference to host, which must
 * outlive it.
 */
#include "platform/sim/sim_display.h"

#include <cstdio>

namespace glowtype {

DisplaySwitch SimDisplaySwitch(SimHost& host) {
  return {.name = "sim", .label = "simulated", .set = [&host](bool on) {
            const int s = host.localTime().secondOfDay;
            // For example, 43380 seconds print as 12:03:00.
            std::fprintf(stderr, "glowtype-sim: display %s at %02d:%02d:%02d\n", on ? "on" : "asleep", s / 3600,
                         s / 60 % 60, s % 60);
            return std::string();
          },
          .instant = true};
}

}  // namespace glowtype
