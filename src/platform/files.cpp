#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/ascii_case.h"
#include "platform/held_temporary.h"

namespace glowtype {

namespace fs = std::filesystem;

namespace {

bool SameName(std::string_view a, std::string_view b) { return AsciiUpper(a) == AsciiUpper(b); }

// A regular file found at path: readable, unreadable, or gone since.
EntryKind RegularFileKind(const std::string& path) {
  if (::access(path.c_str(), R_OK) == 0) return EntryKind::File;
  return errno == ENOENT ? EntryKind::None : EntryKind::Unreadable;
}

bool InSet(const std::set<std::string>& set, std::string_view name) {
  return std::any_of(set.begin(), set.end(), [&](const std::string& s) { return SameName(s, name); });
}

// A plain file name: no folder part, so no name ever leaves the folder.
void CheckPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    throw DiskError("bad file name");
}

// The 8.3 form of a name (NAME.EXT, upper case), or "" when it has none.
std::string DosName(const std::string& name) {
  const auto dot = name.rfind('.');
  std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return "";
  for (char c : base + ext)
    if (c == '.' || c == ' ' || static_cast<unsigned char>(c) < 33 || static_cast<unsigned char>(c) > 126) return "";
  return AsciiUpper(ext.empty() ? base : base + "." + ext);
}

// DOS wild-card match of one part (* and ?), without regard to case.
bool MatchPart(std::string_view pattern, std::string_view text) {
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return true;
    if (i >= text.size()) return false;
    if (pattern[i] != '?' && AsciiUpper(pattern.substr(i, 1)) != AsciiUpper(text.substr(i, 1))) return false;
  }
  return i == text.size();
}

bool MatchDos(std::string_view pattern, const std::string& dosName) {
  auto split = [](std::string_view s) {
    const auto dot = s.find('.');
    return dot == std::string_view::npos ? std::pair{s, std::string_view()}
                                         : std::pair{s.substr(0, dot), s.substr(dot + 1)};
  };
  auto [pb, pe] = split(pattern);
  auto [nb, ne] = split(dosName);
  return MatchPart(pb, nb) && MatchPart(pe, ne);
}

// Reads a regular file whole, at most maxBytes of it. The open never
// blocks (a FIFO or a device is refused after it), and a file larger than
// its format allows is refused before anything is read.
std::string ReadWhole(const fs::path& path, size_t maxBytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) throw DiskError("permission denied: " + path.string());
  if (fd < 0) throw DiskError("cannot open " + path.string());
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) throw DiskError("not a plain file: " + path.string());
  if (static_cast<uint64_t>(st.st_size) > maxBytes) throw DiskError("file too large: " + path.string());
  const auto size = static_cast<size_t>(st.st_size);
  std::string out(size, '\0');
  size_t done = 0;
  for (;;) {
    // One byte of room past the size shows a file that grew meanwhile;
    // only then is more room made, up to one byte past the bound.
    if (done == out.size()) out.resize(std::min(maxBytes + 1, out.size() == size ? size + 1 : out.size() + 65536));
    if (done == out.size()) break;
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw DiskError("cannot read " + path.string());
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  if (done > maxBytes) throw DiskError("file too large: " + path.string());
  out.resize(done);
  return out;
}

// The temporary files of a save: ".glowtype-" and a random part, ".tmp".
constexpr std::string_view kTempPrefix = ".glowtype-";
constexpr std::string_view kTempSuffix = ".tmp";

bool IsTemporaryName(const std::string& name) {
  return name.size() > kTempPrefix.size() + kTempSuffix.size() && name.starts_with(kTempPrefix) &&
         name.ends_with(kTempSuffix);
}

std::string RandomTempName() { return std::string(kTempPrefix) + RandomLetters(12) + std::string(kTempSuffix); }

}  // namespace

Files::Files(std::string currentDir, std::string dataDir)
    : currentDir_(std::move(currentDir)), dataDir_(std::move(dataDir)) {}

std::string Files::read(std::string_view name, size_t maxBytes) {
  CheckPlainName(name);
  if (InSet(faults.missing, name)) throw DiskError("file not found");
  const auto path = resolve(currentDir_, name);
  if (!path) throw DiskError("file not found: " + std::string(name));
  if (InSet(faults.failRead, name)) throw DiskError("read error");
  return ReadWhole(*path, maxBytes);
}

std::string Files::readData(std::string_view name, size_t maxBytes) {
  CheckPlainName(name);
  auto path = InSet(faults.missing, name) ? std::nullopt : resolve(currentDir_, name);
  if (!path && !InSet(faults.missing, name)) path = resolve(dataDir_, name);
  if (!path) {
    std::string where = currentDir_;
    if (!dataDir_.empty()) where += " or " + dataDir_;
    throw DiskError("data file " + std::string(name) + " not found in " + where);
  }
  if (InSet(faults.failRead, name)) throw DiskError("read error");
  return dataCache_.read(*path, maxBytes, [&] { return ReadWhole(*path, maxBytes); });
}

void Files::write(std::string_view name, std::string_view bytes, unsigned newFileMode) {
  CheckPlainName(name);
  const auto existing = resolve(currentDir_, name);
  const fs::path target = existing ? fs::path(*existing) : fs::path(currentDir_) / std::string(name);
  // As under DOS, a folder or a read-only file of that name cannot be
  // written over.
  std::error_code ec;
  for (fs::directory_iterator it(currentDir_, ec), end; !existing && !ec && it != end; it.increment(ec))
    if (SameName(it->path().filename().string(), name)) throw DiskError("access denied: " + target.string());
  struct stat old {};
  const bool replacing = existing && ::stat(target.c_str(), &old) == 0;
  if (replacing && (old.st_mode & 0222) == 0) throw DiskError("access denied: " + target.string());

  // A fresh name that nobody could have prepared: O_EXCL with O_NOFOLLOW
  // never opens a file or a link already there. A new file gets
  // newFileMode less the umask; a replacement the permissions of the file
  // it replaces. The file is locked while it lives, so that another run's
  // clean-up leaves it be; one that a clean-up took before the lock held
  // is given up for another name.
  fs::path temp;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
    temp = fs::path(currentDir_) / RandomTempName();
    fd = CreateHeldFile(temp, replacing ? 0600 : newFileMode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw DiskError("cannot create " + target.string());
  auto fail = [&](const char* what) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw DiskError(std::string(what) + " " + target.string());
  };
  if (replacing) ::fchmod(fd, old.st_mode & 07777);
  size_t done = 0;
  while (done < bytes.size()) {
    size_t chunk = bytes.size() - done;
    if (faults.diskFullAfterBytes >= 0) {
      const int64_t room = faults.diskFullAfterBytes - faults.bytesWritten;
      if (room <= 0) fail("disk full writing");
      chunk = std::min<size_t>(chunk, static_cast<size_t>(room));
    }
    const ssize_t n = ::write(fd, bytes.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("cannot write");
    }
    done += static_cast<size_t>(n);
    faults.bytesWritten += n;
  }
  if (::fsync(fd) != 0) fail("cannot flush");
  // Renamed while still open and locked: closing first would free it for a
  // clean-up before it has its name. The flush above has put the bytes on
  // the disk, so the close can no longer lose any.
  index_.forget(currentDir_);
  if (::rename(temp.c_str(), target.c_str()) != 0) fail("cannot replace");
  ::close(fd);
  // The rename itself reaches the disk with the folder's own flush.
  if (const int dirFd = ::open(currentDir_.c_str(), O_RDONLY | O_DIRECTORY); dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

bool Files::isDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool Files::exists(std::string_view name) {
  if (name.empty()) return false;
  try {
    CheckPlainName(name);
  } catch (const DiskError&) {
    return false;
  }
  if (InSet(faults.missing, name)) return false;
  const auto path = resolve(currentDir_, name);
  if (!path) return false;
  return ::access(path->c_str(), R_OK) == 0;
}

EntryKind Files::kind(std::string_view name) {
  if (name.empty() || InSet(faults.missing, name)) return EntryKind::None;
  try {
    CheckPlainName(name);
  } catch (const DiskError&) {
    return EntryKind::None;
  }
  // A sync may rename the file into place or away between any two looks:
  // what each look finds is taken as it is, never a file that was there
  // for one look and gone for the next taken for a file of another kind.
  if (const auto path = resolve(currentDir_, name)) return RegularFileKind(*path);
  for (const std::string& tried : {std::string(name), AsciiUpper(name), AsciiLower(name)}) {
    struct stat st {};
    const std::string path = currentDir_ + "/" + tried;
    if (::stat(path.c_str(), &st) != 0) {
      if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return EntryKind::Other;  // a link to nothing
      continue;
    }
    if (S_ISREG(st.st_mode)) return RegularFileKind(path);
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
  }
  return EntryKind::None;
}

void Files::remove(std::string_view name) {
  CheckPlainName(name);
  const auto path = resolve(currentDir_, name);
  if (!path || InSet(faults.missing, name)) throw DiskError("file not found: " + std::string(name));
  // As under DOS, a read-only file cannot be deleted.
  struct stat st {};
  if (::stat(path->c_str(), &st) == 0 && (st.st_mode & 0222) == 0) throw DiskError("access denied: " + *path);
  index_.forget(currentDir_);
  if (::unlink(path->c_str()) != 0) throw DiskError("cannot delete " + *path);
}

void Files::removeLeftoverTemporaries() {
  std::error_code ec;
  for (fs::directory_iterator it(currentDir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    if (!IsTemporaryName(file)) continue;
    // A save still under way holds its lock; only a dead run's file is free.
    RemoveUnlessHeld(it->path(), HeldKind::File);
  }
}

std::vector<DirEntry> Files::list(std::string_view pattern) {
  std::vector<DirEntry> out;
  std::error_code ec;
  for (fs::directory_iterator it(currentDir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const std::string dos = DosName(file);
    if (dos.empty() || InSet(faults.missing, file) || !MatchDos(pattern, dos)) continue;
    // Regular files and folders, as the DOS search knows them (a link
    // counts as what it points to); a FIFO, a device or a dangling link is
    // no file to open, so it is never listed.
    struct stat st {};
    if (::stat(it->path().c_str(), &st) != 0 || !(S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))) continue;
    uint8_t attribute = S_ISDIR(st.st_mode) ? 16 : 0;
    // Read-only is the file's own mode (no write bit at all), not whether
    // this user may write it: root may write anything.
    if ((st.st_mode & 0222) == 0) attribute |= 1;
    if (!file.empty() && file[0] == '.') attribute |= 2;
    out.push_back({dos, attribute});
  }
  std::stable_sort(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  // Names that differ only in case are one name to DOS: list it once.
  out.erase(std::unique(out.begin(), out.end(), [](const DirEntry& a, const DirEntry& b) { return a.name == b.name; }),
            out.end());
  return out;
}

}  // namespace glowtype
