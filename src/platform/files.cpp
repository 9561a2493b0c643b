#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace glowtype {

namespace fs = std::filesystem;

namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool SameName(std::string_view a, std::string_view b) { return Upper(a) == Upper(b); }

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
  return Upper(ext.empty() ? base : base + "." + ext);
}

// DOS wild-card match of one part (* and ?), without regard to case.
bool MatchPart(std::string_view pattern, std::string_view text) {
  size_t i = 0;
  for (; i < pattern.size(); ++i) {
    if (pattern[i] == '*') return true;
    if (i >= text.size()) return false;
    if (pattern[i] != '?' && Upper(pattern.substr(i, 1)) != Upper(text.substr(i, 1))) return false;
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

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw DiskError("cannot open " + path.string());
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) throw DiskError("cannot read " + path.string());
  return out.str();
}

}  // namespace

Files::Files(std::string currentDir, std::string dataDir)
    : currentDir_(std::move(currentDir)), dataDir_(std::move(dataDir)) {}

std::optional<std::string> Files::resolve(const std::string& dir, std::string_view name) const {
  if (dir.empty()) return std::nullopt;
  std::error_code ec;
  const fs::path exact = fs::path(dir) / std::string(name);
  if (fs::is_regular_file(exact, ec)) return exact.string();
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (SameName(it->path().filename().string(), name) && it->is_regular_file(ec)) return it->path().string();
  }
  return std::nullopt;
}

std::string Files::read(std::string_view name) {
  CheckPlainName(name);
  if (InSet(faults.missing, name)) throw DiskError("file not found");
  const auto path = resolve(currentDir_, name);
  if (!path) throw DiskError("file not found: " + std::string(name));
  if (InSet(faults.failRead, name)) throw DiskError("read error");
  return ReadWhole(*path);
}

std::string Files::readData(std::string_view name) {
  CheckPlainName(name);
  if (InSet(faults.missing, name)) throw DiskError("file not found");
  auto path = resolve(currentDir_, name);
  if (!path) path = resolve(dataDir_, name);
  if (!path) throw DiskError("data file not found: " + std::string(name));
  if (InSet(faults.failRead, name)) throw DiskError("read error");
  return ReadWhole(*path);
}

void Files::write(std::string_view name, std::string_view bytes) {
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

  const fs::path temp = fs::path(currentDir_) / (".glowtype-" + std::to_string(::getpid()) + ".tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw DiskError("cannot create " + target.string());
  auto fail = [&](const char* what) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw DiskError(std::string(what) + " " + target.string());
  };
  // The replacement keeps the permissions of the file it replaces.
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
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    throw DiskError("cannot close " + target.string());
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    throw DiskError("cannot replace " + target.string());
  }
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

void Files::remove(std::string_view name) {
  CheckPlainName(name);
  const auto path = resolve(currentDir_, name);
  if (!path || InSet(faults.missing, name)) throw DiskError("file not found: " + std::string(name));
  if (::unlink(path->c_str()) != 0) throw DiskError("cannot delete " + *path);
}

std::vector<DirEntry> Files::list(std::string_view pattern) {
  std::vector<DirEntry> out;
  std::error_code ec;
  for (fs::directory_iterator it(currentDir_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().filename().string();
    const std::string dos = DosName(file);
    if (dos.empty() || InSet(faults.missing, file) || !MatchDos(pattern, dos)) continue;
    uint8_t attribute = 0;
    std::error_code e2;
    if (it->is_directory(e2)) attribute |= 16;
    // Read-only is the file's own mode (no write bit at all), not whether
    // this user may write it: root may write anything.
    struct stat st {};
    if (::stat(it->path().c_str(), &st) == 0 && (st.st_mode & 0222) == 0) attribute |= 1;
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
