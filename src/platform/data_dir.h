// Where the shipped data files are, found from the program's own place so
// that an installed program can be moved with its prefix and holds no
// path of the machine it was built on: PREFIX/share/glowtype beside an
// installed PREFIX/bin/glowtype; for a program in the build tree, the
// folder that the build's marker file next to it names (the source tree's
// data/).
#pragma once

#include <string>

namespace glowtype {

// The name of the build tree's marker file, beside the programs.
inline constexpr const char* kDataDirMarker = "glowtype-data-dir";

// For the running program (/proc/self/exe); "" when no data folder is found.
std::string FindShippedDataDir();
// For a program at exePath.
std::string ShippedDataDirFor(const std::string& exePath);

}  // namespace glowtype
