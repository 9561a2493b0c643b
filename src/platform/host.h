// The one seam between the program and the machine it runs on: keyboard,
// clocks, speaker and the cost of drawing. Two hosts implement it: the SDL
// host (a real window, real time) and the simulated host (virtual time,
// scripted keys). Nothing above the platform knows which one it has.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace glowtype {

// Thrown by a host when the machine is switched off under the program: the
// window was closed, or the simulated run reached its end (a "stop" token
// or the time limit). Not an error of the program; only src/app catches it.
// Deliberately not derived from std::exception.
struct HostShutdown {
  int status = 0;
};

// The local calendar date and time of day, for what the program tells
// people (status.txt) and for the sign's schedule.
struct LocalTime {
  int year = 2024, month = 1, day = 1;  // month 1-12, day 1-31
  int weekday = 0;                      // 0 = Monday .. 6 = Sunday
  int secondOfDay = 0;                  // 0-86399
  int utcOffsetMinutes = 0;             // the zone's offset east of UTC (+60 for UTC+01:00)
  friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class Host {
 public:
  virtual ~Host() = default;

  // The next key text without waiting: "" when none is waiting, one
  // character for an ordinary key, or character 0 followed by the scan
  // code for an extended key.
  virtual std::string pollKey() = 0;

  // Waits n scan-line periods of 1/31469 s (n <= 0 returns at once).
  virtual void waitDisplayCycles(int64_t cycles) = 0;

  // Waits until the next vertical retrace (a 1/59.94 s frame boundary).
  virtual void waitVerticalRetrace() = 0;

  // Seconds since midnight, in steps of one BIOS tick (1/18.2 s).
  virtual double timer() = 0;

  // The first key to come while timer() is less than `seconds` past
  // start, or "" once it is not (or has gone back before start: midnight
  // passed). The screen stays as it is. Here: polls a frame at a time; a
  // host may instead sleep until a key or the end, as the SDL host does
  // (a black sign screen waits like this for minutes on end).
  virtual std::string keyWithin(double start, double seconds) {
    for (;;) {
      std::string key = pollKey();
      if (!key.empty()) return key;
      const double now = timer();
      if (now - start >= seconds || now < start) return {};
      waitVerticalRetrace();
    }
  }

  // Sounds the speaker at freq_hz for the given time and returns when it
  // has sounded (freq_hz <= 0 is a rest of that length).
  virtual void tone(double freq_hz, double seconds) = 0;

  // Charges the time the drawing just done would have taken on the
  // machine we stand in for (see platform/draw_cost.h).
  virtual void chargeDrawing(int64_t nanoseconds) = 0;

  // The local date and time now, to the second.
  virtual LocalTime localTime() = 0;

  // Seed material for the random generator: the host's time of day mixed
  // with whatever the host adds (the sim adds its --seed).
  virtual uint32_t randomSeed() = 0;

  virtual Screen& screen() = 0;

  // What the program is doing, in one line, for whoever runs it (the SDL
  // host tells a service manager: systemctl status shows it). Here:
  // nothing.
  virtual void reportStatus(const std::string& line) { (void)line; }
};

}  // namespace glowtype
