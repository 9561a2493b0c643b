// Cutting the bytes of a message file into its lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glowtype {

// The lines of a text file. CR LF, a lone LF and a lone CR each end a
// line; a last line without an end still counts; a single end-of-file
// byte (26) at the very end is not part of the text. Lines after the
// first maxLines are left out.
std::vector<std::string> SplitFileLines(std::string_view bytes, size_t maxLines = SIZE_MAX);

}  // namespace glowtype
