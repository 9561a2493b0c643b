// Each sign's own corner of a folder that many signs share: signs/NAME/,
// where it writes status.txt and screen.png and reads screen.request, so
// no two signs ever write the same file. And the .stignore it makes for
// Syncthing, so that what is each machine's own (config.dat, web.key, the
// temporary files of a save, the other signs' folders) stays on it.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace glowtype {

inline constexpr const char* kSignsFolder = "signs";
inline constexpr const char* kIgnoreFile = ".stignore";
inline constexpr size_t kMaxSignNameLength = 64;

// A sign's name: 1 to 64 letters, digits, '-' and '_' (so it is one plain
// folder name on every system and in a URL).
bool IsSignName(std::string_view name);

// This machine's host name reduced to the letters, digits, '-' and '_' it
// holds ("sign" when nothing is left).
std::string DefaultSignName();

// The ignore list of a sign called name, one pattern a line.
std::string IgnoreListFor(const std::string& name);

// Makes signs/NAME/ in the shared folder (and .stignore when there is
// none) and gives the path of signs/NAME. Throws DiskError.
std::string PrepareSignFolder(Files& shared, const std::string& name);

}  // namespace glowtype
