// The one command-line option: an S anywhere selects the setup-only start.
#pragma once

#include <string_view>

namespace glowtype {

// The tail with leading blanks dropped and a-z upper-cased holds an "S".
bool WantsSetupOnly(std::string_view commandTail);

}  // namespace glowtype
