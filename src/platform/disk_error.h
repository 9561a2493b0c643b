// The failure of any file, device or data operation. Thrown by the files
// module, the loaders and every check of damaged data; caught only by the
// program's two error traps.
#pragma once

#include <stdexcept>
#include <string>

namespace glowtype {

struct DiskError : std::runtime_error {
  explicit DiskError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace glowtype
