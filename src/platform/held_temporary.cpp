#include "platform/held_temporary.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <stdexcept>

#include "platform/disk_error.h"
#include "platform/real_clock.h"

namespace glowtype {

namespace {

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Locks what fd (just made at path) names. Between the making and the lock
// a clean-up may have taken it: then its lock is held or the name is gone
// or names another file, and the caller tries another name.
int Held(int fd, const std::string& path) {
  struct stat mine {}, named {};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &named) == 0 &&
      SameFile(mine, named))
    return fd;
  ::close(fd);
  errno = EEXIST;
  return -1;
}

}  // namespace

std::string RandomLetters(int count) {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string bytes;
  try {
    bytes = SystemRandomBytes(static_cast<size_t>(std::max(count, 0)));
  } catch (const std::runtime_error&) {
    throw DiskError("no random numbers for a temporary file name");
  }
  std::string out;
  for (unsigned char b : bytes) out += kChars[b % (sizeof kChars - 1)];
  return out;
}

int CreateHeldFile(const std::string& path, unsigned mode) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  return fd < 0 ? -1 : Held(fd, path);
}

int CreateHeldFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    ::rmdir(path.c_str());
    return -1;
  }
  return Held(fd, path);
}

bool RemoveUnlessHeld(const std::string& path, HeldKind kind) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  bool removed = false;
  struct stat mine {}, named {};
  // The lock is free only when the run that made it has ended; the name
  // must still be what was opened (not a link put in its place since).
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &mine) == 0 && ::lstat(path.c_str(), &named) == 0 &&
      SameFile(mine, named)) {
    if (kind == HeldKind::File && S_ISREG(mine.st_mode)) {
      removed = ::unlink(path.c_str()) == 0;
    } else if (kind == HeldKind::Folder && S_ISDIR(mine.st_mode)) {
      std::error_code ec;
      removed = std::filesystem::remove_all(path, ec) > 0 && !ec;
    }
  }
  ::close(fd);
  return removed;
}

}  // namespace glowtype
