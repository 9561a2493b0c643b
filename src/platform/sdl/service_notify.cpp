/*
 * Filters the host's calls down to the few messages systemd needs: alive sends nothing until
 * frameShown has sent READY=1, while status needs no frame first.
 */
#include "platform/sdl/service_notify.h"

#include <systemd/sd-daemon.h>

#include <cstdlib>

namespace glowtype {

ServiceNotifier::ServiceNotifier() {
  const char* socket = std::getenv("NOTIFY_SOCKET");
  enabled_ = socket && *socket;
}

void ServiceNotifier::frameShown(int64_t wall_ns) {
  if (!enabled_ || ready_) return;
  ready_ = true;
  sd_notify(0, "READY=1");
  // The gap is counted from READY=1, so the first WATCHDOG=1 comes a second later at the earliest.
  last_watchdog_ns_ = wall_ns;
}

void ServiceNotifier::alive(int64_t wall_ns) {
  // Before READY=1 the watchdog is not yet armed; after it, once a second.
  if (!enabled_ || !ready_ || wall_ns - last_watchdog_ns_ < kWatchdogGapNs) return;
  last_watchdog_ns_ = wall_ns;
  sd_notify(0, "WATCHDOG=1");
}

void ServiceNotifier::status(const std::string& line) {
  if (!enabled_ || line == status_) return;
  status_ = line;
  sd_notifyf(0, "STATUS=%s", line.c_str());
}

}  // namespace glowtype
