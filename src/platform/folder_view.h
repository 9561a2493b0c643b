// The files of a folder that are its own, for the web program, which may
// show only those: a regular file of the folder, or a link whose target is
// a regular file inside the folder. A link that leads out of the folder (or nowhere), a folder or a
// device named like a message is, to the web, no file at all, so that a
// planted link cannot make the page hand out a file from elsewhere on the
// disk. (The sign itself follows links as it always has.)
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace glowtype {

class FolderView {
 public:
  // Looks at the folder once: what it holds now.
  explicit FolderView(const std::string& folder);
  ~FolderView();
  FolderView(const FolderView&) = delete;
  FolderView& operator=(const FolderView&) = delete;

  // True when the entry the program's files module opens for name (of the
  // regular files, after links, the name as given, else in upper case, else
  // in lower case, else the first by name) is a file by the rule above.
  bool visible(std::string_view name) const { return entryFor(name).has_value(); }
  // That entry's name when it is visible.
  std::optional<std::string> entryFor(std::string_view name) const;
  // The upper-case names of the regular files (links followed), sorted.
  std::vector<std::string> upperNames() const;
  // True when an entry of that name is there but is no regular file, links
  // followed (a folder, a broken link, a device): nothing can be saved
  // under the name.
  bool blocks(std::string_view name) const;
  // What shows that an entry changed: when all of it is the same, the file
  // is (links followed).
  struct Stamp {
    uint64_t dev = 0, ino = 0;
    int64_t size = 0, mtimeNs = 0, ctimeNs = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };
  std::optional<Stamp> stamp(const std::string& entry) const;
  // The entries that are files by the rule above and whose names match
  // name without regard to case, sorted.
  std::vector<std::string> filesNamed(std::string_view name) const;

 private:
  std::string path(const std::string& entry) const;
  bool insideFile(const std::string& entry) const;

  std::string folder_;
  int dirFd_ = -1;           // the folder, open for looks at its entries by name alone
  // The folder with every link resolved, found at the first link ("" till then).
  mutable std::string realFolder_;
  // Upper-case name -> the regular files (links followed) of that name, sorted.
  std::map<std::string, std::vector<std::string>, std::less<>> regular_;
  std::set<std::string, std::less<>> others_;  // upper-case names of the other entries
  std::set<std::string, std::less<>> plain_;   // the regular files that are no links
};

}  // namespace glowtype
