#include "toolkit/keys.h"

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

}  // namespace glowtype
