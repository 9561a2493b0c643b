#include "platform/folder_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "platform/ascii_case.h"
#include "platform/file_stamps.h"

namespace glowtype {

namespace fs = std::filesystem;

namespace {

bool IsRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace

std::optional<std::string> FolderIndex::find(const std::string& dir, std::string_view name) {
  if (dir.empty()) return std::nullopt;
  const fs::path folder(dir);
  const auto known = folders_.find(dir);
  if (known != folders_.end() && known->second.trusted) {
    // A listing of the folder as it still is answers without a look at
    // each name: one look at the folder instead of three at names.
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && known->second.stampsOf(st)) return lookUp(known->second, folder, name);
  }
  for (const std::string& tried : {std::string(name), AsciiUpper(name), AsciiLower(name)})
    if (IsRegularFile(folder / tried)) return (folder / tried).string();

  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) {
    folders_.erase(dir);
    return std::nullopt;
  }
  Listing& listing = folders_[dir];
  if (!listing.trusted || !listing.stampsOf(st)) {
    // The file system stamps changes with a coarse clock: a listing made
    // after that clock has passed the folder's stamp sees every change
    // that could still carry it.
    const timespec started = CoarseNow();
    ++walks_;
    listing.byUpperName.clear();
    listing.modified = st.st_mtim;
    listing.changed = st.st_ctim;
    listing.trusted = StampBefore(st.st_mtim, started) && StampBefore(st.st_ctim, started);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code e2;
      if (!it->is_regular_file(e2)) continue;
      const std::string file = it->path().filename().string();
      listing.byUpperName[AsciiUpper(file)].push_back(file);
    }
    for (auto& [upper, files] : listing.byUpperName) std::sort(files.begin(), files.end());
  }
  return lookUp(listing, folder, name);
}

std::optional<std::string> FolderIndex::lookUp(const Listing& listing, const fs::path& folder, std::string_view name) {
  const auto hit = listing.byUpperName.find(AsciiUpper(name));
  if (hit == listing.byUpperName.end()) return std::nullopt;
  // The same preference as the names tried one by one.
  const std::vector<std::string>& files = hit->second;
  for (const std::string& tried : {std::string(name), AsciiUpper(name), AsciiLower(name)})
    if (std::find(files.begin(), files.end(), tried) != files.end()) return (folder / tried).string();
  return (folder / files.front()).string();
}

}  // namespace glowtype
