// Finds a file of a folder by its name without regard to case, as DOS
// does. A name in the case it was given, in upper case or in lower case is
// tried first; only when those fail is the folder listed, and that listing
// is kept until the folder changes (its modification time, or its change
// time, which a sync that puts the folder's old modification time back,
// as rsync -a does, cannot set): while it holds, it answers every name
// with one look at the folder. So a program that asks for the same files
// again and again does not walk a full folder, or even look at three
// names, every time.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_stamps.h"

namespace glowtype {

class FolderIndex {
 public:
  // The path of the regular file of dir whose name matches name without
  // regard to case, or nullopt. Of several such files, the one whose name
  // is given exactly, else in upper case, else in lower case, else the
  // first by name.
  std::optional<std::string> find(const std::string& dir, std::string_view name);

  // Drops what is known of dir (after the program changed it itself).
  void forget(const std::string& dir) { folders_.erase(dir); }

  // How many times a folder was walked (for tests).
  int walks() const { return walks_; }

 private:
  struct Listing {
    timespec modified{};
    timespec changed{};
    bool stampsOf(const struct stat& st) const { return SameStamp(modified, st.st_mtim) && SameStamp(changed, st.st_ctim); }
    // Whether the listing may be used again: not when the folder changed
    // within the clock tick of the walk, as a later change in that same
    // tick would leave its modification time as it was.
    bool trusted = false;
    // Upper-case name -> the files of that name, sorted.
    std::unordered_map<std::string, std::vector<std::string>> byUpperName;
  };

  static std::optional<std::string> lookUp(const Listing& listing, const std::filesystem::path& folder,
                                           std::string_view name);

  std::map<std::string, Listing, std::less<>> folders_;
  int walks_ = 0;
};

}  // namespace glowtype
