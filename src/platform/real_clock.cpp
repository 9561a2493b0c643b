/*
 * Reads the machine's steady clock, local time and random source afresh on each call and converts
 * them to the program's own units.
 */
#include "platform/real_clock.h"

#include <algorithm>
#include <ctime>

#include <sys/random.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace glowtype {

int64_t MonotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string SystemRandomBytes(size_t n) {
  std::string out(n, '\0');
  size_t done = 0;
  while (done < n) {
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop goes on
    // from done until n are there.
    const ssize_t r = ::getrandom(out.data() + done, n - done, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source");
    }
    done += static_cast<size_t>(r);
  }
  return out;
}

LocalTime RealLocalTime() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  LocalTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  // Sunday, 0 in tm, becomes 6; Monday, 1, becomes 0.
  t.weekday = (local.tm_wday + 6) % 7;  // tm counts from Sunday
  t.secondOfDay = std::min(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 86'399);  // a leap second
  t.utcOffsetMinutes = static_cast<int>(local.tm_gmtoff / 60);
  return t;
}

}  // namespace glowtype
