#include "toolkit/keys.h"

#include "toolkit/timing.h"

namespace glowtype {

std::string ReadKey(Machine& m) { return m.host.pollKey(); }

std::string WaitKey(Machine& m) {
  // Each empty poll moves the host's clock on, so this loop always ends
  // on a host that delivers keys (or shuts the machine down).
  for (;;) {
    std::string key = m.host.pollKey();
    if (!key.empty()) return key;
  }
}

bool HoldUnlessKey(Machine& m, double seconds, const std::function<bool(const std::string&)>& stops) {
  const double start = Timer(m);
  for (;;) {
    const std::string key = m.host.keyWithin(start, seconds);
    if (key.empty()) return true;
    if (!stops || stops(key)) return false;
  }
}

}  // namespace glowtype
