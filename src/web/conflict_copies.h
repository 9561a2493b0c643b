// The copies Syncthing keeps of a file two machines changed at once
// ("HELLO.sync-conflict-20270101-101500-ABCDEF1.MES" beside HELLO.MES):
// the page lists them beside their file, so that neither edit is lost
// unseen, and keeps one (it replaces the file) or deletes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glowtype {

// At most this many copies are listed.
inline constexpr size_t kMaxConflictCopies = 1000;

struct ConflictCopy {
  std::string copy;  // the copy's name
  std::string file;  // the file it is a copy of
  int64_t bytes = 0;
  int64_t modifiedMs = 0;
};

// The file a conflict copy of a message, a show, fileconf.dat or
// schedule.txt stands beside; nullopt for any other name.
std::optional<std::string> ConflictOriginal(const std::string& name);

// The conflict copies among the folder's regular files (no links), by
// file and then by copy.
std::vector<ConflictCopy> ConflictCopiesIn(const std::string& folder);

}  // namespace glowtype
