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

// What a copy's name tells: the file it stands beside and where it came from.
struct ConflictName {
  std::string file;     // the file, as the page names it: NAME.MES, NAME.SHW, fileconf.dat, schedule.txt
  std::string kind;     // "message", "show" or "schedule"
  std::string message;  // a message's name (upper case), else ""
  std::string made;     // when the conflict was found, "YYYY-MM-DDTHH:MM:SS"; "" for no real date
  std::string device;   // the short ID of the device whose change the copy holds
};

struct ConflictCopy {
  std::string copy;  // the copy's name
  ConflictName name;
  int64_t bytes = 0;
  int64_t modifiedMs = 0;
};

// What a conflict copy of a message, a show, fileconf.dat or schedule.txt
// names; nullopt for any other name (one with a '/', one whose file is no
// message or show name, another extension).
std::optional<ConflictName> ParseConflictName(const std::string& name);

// The conflict copies among the folder's regular files (no links), by
// file and then by copy: at most kMaxConflictCopies of them, with *more
// (when given) set when the folder holds others besides.
std::vector<ConflictCopy> ConflictCopiesIn(const std::string& folder, bool* more = nullptr);

}  // namespace glowtype
