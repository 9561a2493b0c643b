// The bytes of the shipped data files read before (fonts, pictures), kept
// while the file is as it was: the player loads a font at every change of
// font, and a look at the file costs far less than reading it again.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <map>
#include <string>

namespace glowtype {

class DataCache {
 public:
  // Files larger than this are read every time.
  static constexpr size_t kMaxFileBytes = 256 * 1024;

  // The bytes of the file at path: those kept from an earlier read while
  // the file is unchanged (same file, size, modification and change time),
  // else what readWhole returns (which reports every failure itself).
  std::string read(const std::string& path, size_t maxBytes, const std::function<std::string()>& readWhole);

 private:
  struct Kept {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified, changed;
    std::string bytes;
  };
  std::map<std::string, Kept, std::less<>> files_;
};

}  // namespace glowtype
