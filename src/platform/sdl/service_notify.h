// Word to systemd when the program runs as a service of Type=notify:
// READY=1 once the first frame is on the screen, then WATCHDOG=1 from the
// host's waits and polls, at most once a second, so that a program that
// hangs stops sending it and is restarted. Silent when NOTIFY_SOCKET is
// not set (not started by systemd).
#pragma once

#include <cstdint>
#include <string>

namespace glowtype {

class ServiceNotifier {
 public:
  static constexpr int64_t kWatchdogGapNs = 1'000'000'000;

  ServiceNotifier();

  // A frame was shown (the first one makes the service ready).
  void frameShown(int64_t wall_ns);
  // The host is being called: the program is alive.
  void alive(int64_t wall_ns);
  // STATUS=line, when it is another than the last one sent.
  void status(const std::string& line);

 private:
  bool enabled_ = false;
  bool ready_ = false;
  int64_t last_watchdog_ns_ = 0;
  std::string status_;
};

}  // namespace glowtype
