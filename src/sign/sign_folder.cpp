#include "sign/sign_folder.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>

#include "platform/disk_error.h"

namespace glowtype {

namespace {

bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) {
    struct stat st{};
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return;
    throw DiskError(path + " is not a folder");
  }
  throw DiskError("cannot make " + path + ": " + std::strerror(errno));
}

}  // namespace

bool IsSignName(std::string_view name) {
  if (name.empty() || name.size() > kMaxSignNameLength) return false;
  for (char c : name)
    if (!NameChar(c)) return false;
  return true;
}

std::string DefaultSignName() {
  char host[HOST_NAME_MAX + 1] = {};
  std::string name;
  if (::gethostname(host, sizeof host - 1) == 0)
    for (const char* c = host; *c && name.size() < kMaxSignNameLength; ++c)
      if (NameChar(*c)) name += *c;
  return name.empty() ? "sign" : name;
}

std::string IgnoreListFor(const std::string& name) {
  // Syncthing takes the first pattern that matches: the sign's own folder
  // is kept in before every other sign's is left out. The temporary files
  // of a save are left out in every folder (no leading slash), the sign's
  // own signs/NAME too, where a power cut can leave one behind.
  return "/config.dat\n/web.key\n.glowtype-*.tmp\n!/signs/" + name + "\n/signs\n";
}

std::string PrepareSignFolder(Files& shared, const std::string& name) {
  if (!IsSignName(name)) throw DiskError("bad sign name " + name);
  if (shared.kind(kIgnoreFile) == EntryKind::None) shared.write(kIgnoreFile, IgnoreListFor(name));
  const std::string signs = shared.currentDir() + "/" + kSignsFolder;
  MakeFolder(signs);
  MakeFolder(signs + "/" + name);
  return signs + "/" + name;
}

}  // namespace glowtype
