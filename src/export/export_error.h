// A failure of the export itself (an output that cannot be written, an
// encoder that refuses). Not a DiskError: the program filmed must not take
// it for one of its own and carry on.
#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

namespace glowtype {

struct ExportError : std::runtime_error {
  explicit ExportError(const std::string& what) : std::runtime_error(what) {}
};

// A library's or the system's reason as the end of an error line: its
// first letter small unless it starts a capitalised word ("I/O", "EOF").
inline std::string ReasonText(std::string reason) {
  if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z' && (reason.size() < 2 || !(reason[1] >= 'A' && reason[1] <= 'Z')))
    reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
  return reason;
}

// The system's reason for a failed call: "read-only file system", "no
// space left on device".
inline std::string SystemReason(int error) { return ReasonText(std::strerror(error)); }

}  // namespace glowtype
