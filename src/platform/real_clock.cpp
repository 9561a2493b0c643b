/*
 * Wraps the steady clock and the kernel's random source.
 */
#include "platform/real_clock.h"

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
    // A call may return fewer bytes than asked for, so the loop requests the rest; one interrupted
    // by a signal is simply repeated.
    const ssize_t r = ::getrandom(out.data() + done, n - done, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random source");
    }
    done += static_cast<size_t>(r);
  }
  return out;
}

}  // namespace glowtype
