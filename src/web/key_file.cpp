/*
 * Keeps a one-line password hash on disk and moves it out of a message folder. Paths are split
 * into a folder and a name, because Files works inside one folder. Reading and moving share
 * ReadHash for their checks, and a DiskError comes out as a runtime_error that names the full
 * path.
 */
#include "web/key_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/files.h"

namespace glowtype {

namespace {

constexpr const char* kFolderKey = "web.key";

struct SplitPath {
  std::string dir, name;
};

SplitPath Split(const std::string& path) {
  // "web.key" gives {".", "web.key"}, "/web.key" gives {"/", "web.key"} and "/a/web.key" gives
  // {"/a", "web.key"}, so the folder is not empty for any of them.
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// Makes the folder and those above it that are missing (mode 0700: the
// key's folder is the user's own).
void MakeFolders(const std::string& dir) {
  struct stat st{};
  // The recursion goes up until it meets a folder that exists, then the folders are made from the
  // top down.
  if (dir.empty() || ::stat(dir.c_str(), &st) == 0) return;
  MakeFolders(Split(dir).dir);
  // Another process may make the folder between the stat and the mkdir, so EEXIST counts as
  // success.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw std::runtime_error("cannot make " + dir + ": " + std::strerror(errno));
}

std::optional<std::string> ReadHash(Files& files, const std::string& name, const std::string& shown) {
  if (!files.exists(name)) {
    struct stat st{};
    // A file that stat finds although Files does not is an error here; nullopt would pass for "no
    // key yet".
    if (::stat((files.currentDir() + "/" + name).c_str(), &st) == 0)
      throw std::runtime_error("cannot read " + shown + ": permission denied");
    return std::nullopt;
  }
  const std::string hash = FirstLine(files.read(name, 4096));
  if (hash.empty() || hash[0] != '$') throw std::runtime_error(shown + " is damaged; remove it for a new password");
  return hash;
}

}  // namespace

std::string DefaultKeyFile() {
  // A relative XDG_CONFIG_HOME is passed over in favour of HOME.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
    return std::string(config) + "/glowtype/web.key";
  if (const char* home = std::getenv("HOME"); home && home[0]) return std::string(home) + "/.config/glowtype/web.key";
  return "";
}

std::optional<std::string> ReadKeyFile(const std::string& path) {
  const SplitPath p = Split(path);
  struct stat st{};
  if (::stat(p.dir.c_str(), &st) != 0) return std::nullopt;
  Files files(p.dir, "");
  try {
    return ReadHash(files, p.name, path);
  } catch (const DiskError& error) {
    throw std::runtime_error("cannot read " + path + ": " + error.what());
  }
}

void WriteKeyFile(const std::string& path, const std::string& hash) {
  const SplitPath p = Split(path);
  MakeFolders(p.dir);
  try {
    Files(p.dir, "").write(p.name, hash + "\n", 0600);
  } catch (const DiskError& error) {
    throw std::runtime_error("cannot write " + path + ": " + error.what());
  }
}

std::optional<std::string> MoveFolderKey(const std::string& folder, const std::string& keyFile) {
  Files files(folder, "");
  const std::string shown = folder + "/" + kFolderKey;
  std::optional<std::string> hash;
  try {
    hash = ReadHash(files, kFolderKey, shown);
  } catch (const DiskError& error) {
    throw std::runtime_error("cannot read " + shown + ": " + error.what());
  }
  if (!hash) return std::nullopt;
  // The key file wins over the folder's copy. If it is damaged, ReadKeyFile throws and neither
  // file is touched.
  if (ReadKeyFile(keyFile))
    return shown + " is left over (the key in force is " + keyFile + "); remove it from the folder";
  // Written before the old one is removed, so a failure in between leaves two copies, not none;
  // the next call then reports the leftover.
  WriteKeyFile(keyFile, *hash);
  try {
    files.remove(kFolderKey);
  } catch (const DiskError& error) {
    throw std::runtime_error("cannot remove " + shown + " after copying it to " + keyFile + ": " + error.what());
  }
  return "moved " + shown + " to " + keyFile + " (the password stays; the folder no longer holds it)";
}

}  // namespace glowtype
