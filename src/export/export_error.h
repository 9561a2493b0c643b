// A failure of the export itself (an output that cannot be written, an
// encoder that refuses). Not a DiskError: the program filmed must not take
// it for one of its own and carry on.
#pragma once

#include <stdexcept>
#include <string>

namespace glowtype {

struct ExportError : std::runtime_error {
  explicit ExportError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace glowtype
