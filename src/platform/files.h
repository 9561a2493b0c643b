// Every file operation of the program goes through here. It behaves like
// DOS in the current directory: names are matched without regard to case,
// listings give upper-case 8.3 names, and every failure throws DiskError.
// Writing replaces a file atomically (a temporary file of a random name,
// flush, rename), so a failed save leaves the old file as it was. The shipped data files are
// looked up in the current directory first, then in the data directory.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data_cache.h"
#include "platform/disk_error.h"
#include "platform/folder_index.h"

namespace glowtype {

// One directory entry as the DOS directory search reports it.
struct DirEntry {
  std::string name;   // upper case, NAME.EXT form, at most 12 characters
  uint8_t attribute;  // DOS bits: 1 read-only, 2 hidden, 4 system, 16 directory
};

// What a name of the current directory stands for.
enum class EntryKind {
  None,        // nothing: the file is absent
  File,        // a regular file this user may read
  Unreadable,  // a regular file this user may not read (its permissions)
  Folder,
  Other,       // a FIFO, a device, a socket, a dangling link
};

// Faults a test can inject (simulated host only). Names are compared
// without regard to case.
struct FileFaults {
  std::set<std::string> missing;     // these files look absent
  std::set<std::string> failRead;    // opening works, reading fails
  int64_t diskFullAfterBytes = -1;   // writes fail once this many bytes were written (-1: never)
  int64_t bytesWritten = 0;          // running count for diskFullAfterBytes
};

class Files {
 public:
  // currentDir: the program's current directory. dataDir: the installed
  // data directory ("" for none).
  Files(std::string currentDir, std::string dataDir);

  // Bounds of the files the program reads: a file larger than its format
  // allows is a disk error, so no file can make the program hold more than
  // this.
  static constexpr size_t kDefaultMaxBytes = 1 << 20;

  // The whole contents of a regular file of the current directory, at most
  // maxBytes long.
  std::string read(std::string_view name, size_t maxBytes = kDefaultMaxBytes);
  // The whole contents of a shipped data file (current directory first,
  // then the data directory), at most maxBytes long.
  std::string readData(std::string_view name, size_t maxBytes = kDefaultMaxBytes);
  // Creates or replaces a file of the current directory, atomically; the
  // file is created under the name as given when none matches it, else the
  // existing file (whatever its case) is replaced.
  // newFileMode: the permissions of a file that did not exist before.
  void write(std::string_view name, std::string_view bytes, unsigned newFileMode = 0644);
  // True when the file can be opened for reading (DOS FileExists).
  bool exists(std::string_view name);
  // What stands under the name, so that a file that is there but cannot
  // be read is not taken for one that is absent. A folder or other entry
  // is found under the name as given, in upper or in lower case.
  EntryKind kind(std::string_view name);
  // Deletes a file of the current directory; a read-only one stays.
  void remove(std::string_view name);
  // Deletes the temporary files that a save killed half-way left in the
  // current directory (not those of a save still under way).
  void removeLeftoverTemporaries();
  // The regular files and folders of the current directory matching a DOS pattern such as
  // "*.MES" (? and * in name and extension), in the order of the directory
  // search (sorted by name here, so the order is the same everywhere).
  std::vector<DirEntry> list(std::string_view pattern);

  // True when path names an existing folder (for the hosts' command lines).
  static bool isDirectory(const std::string& path);

  const std::string& currentDir() const { return currentDir_; }
  const std::string& dataDir() const { return dataDir_; }

  FileFaults faults;

 private:
  // The real path of a name in dir, matched without regard to case.
  std::optional<std::string> resolve(const std::string& dir, std::string_view name) {
    return index_.find(dir, name);
  }

  std::string currentDir_;
  std::string dataDir_;
  FolderIndex index_;
  DataCache dataCache_;
};

}  // namespace glowtype
