/*
 * Walks a folder once, in the constructor, and sorts its entries into regular files grouped by
 * upper-case name, those among them that are no links, and the rest. Name lookups work from these
 * sets, so a file added later is not found until a new view is made. Links are judged at lookup
 * time by insideFile, which entryFor and filesNamed both ask before giving out an entry.
 */
#include "platform/folder_view.h"

#include <limits.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/ascii_case.h"

namespace glowtype {

namespace fs = std::filesystem;

namespace {

// Gives "" when the path cannot be resolved, which insideFile takes as a refusal.
std::string RealPath(const std::string& path) {
  char buffer[PATH_MAX];
  return ::realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}

}  // namespace

FolderView::FolderView(const std::string& folder)
    : folder_(folder), dirFd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  std::error_code ec;
  for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code e2;
    const std::string entry = it->path().filename().string();
    // The entry's own type comes with the listing: only a link costs a
    // look at what it names.
    if (it->is_regular_file(e2)) {
      regular_[AsciiUpper(entry)].push_back(entry);
      if (!it->is_symlink(e2)) plain_.insert(entry);
    } else {
      others_.insert(AsciiUpper(entry));
    }
  }
  // The walk comes in no set order; sorting makes front() in entryFor the first by name.
  for (auto& [upper, entries] : regular_) std::sort(entries.begin(), entries.end());
}

FolderView::~FolderView() {
  if (dirFd_ >= 0) ::close(dirFd_);
}

// Entries in plain_ are answered from the walk; others are looked at afresh, first without
// following a link.
bool FolderView::insideFile(const std::string& entry) const {
  if (plain_.contains(entry)) return true;
  const std::string path = this->path(entry);
  struct stat st {};
  if (::fstatat(dirFd_, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (S_ISREG(st.st_mode)) return true;
  if (!S_ISLNK(st.st_mode)) return false;
  if (realFolder_.empty()) realFolder_ = RealPath(folder_);
  if (realFolder_.empty()) return false;
  // A link counts when what it finally names is a regular file of this
  // folder or of a folder inside it.
  const std::string target = RealPath(path);
  if (target.empty() || ::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The closing slash keeps a sibling out: with root "/srv/sign/", "/srv/sign2/a.mes" does not
  // match. "/" stays as it is, since no resolved path starts with "//".
  const std::string root = realFolder_ == "/" ? realFolder_ : realFolder_ + "/";
  return target.starts_with(root);
}

std::vector<std::string> FolderView::upperNames() const {
  std::vector<std::string> out;
  out.reserve(regular_.size());
  for (const auto& [upper, entries] : regular_) out.push_back(upper);
  return out;
}

bool FolderView::blocks(std::string_view name) const {
  const std::string upper = AsciiUpper(name);
  // A folder "NEWS" beside a regular file "news" does not block the name.
  return others_.contains(upper) && !regular_.contains(upper);
}

std::string FolderView::path(const std::string& entry) const { return (fs::path(folder_) / entry).string(); }

std::optional<FolderView::Stamp> FolderView::stamp(const std::string& entry) const {
  struct stat st {};
  // Flag 0 follows links, so a link's stamp is that of its target.
  if (::fstatat(dirFd_, entry.c_str(), &st, 0) != 0) return std::nullopt;
  return Stamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), st.st_size,
               st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec,
               st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec};
}

std::optional<std::string> FolderView::entryFor(std::string_view name) const {
  const auto hit = regular_.find(AsciiUpper(name));
  if (hit == regular_.end()) return std::nullopt;
  const std::vector<std::string>& entries = hit->second;
  std::string chosen = entries.front();
  for (const std::string& tried : {std::string(name), AsciiUpper(name), AsciiLower(name)})
    if (std::find(entries.begin(), entries.end(), tried) != entries.end()) {
      chosen = tried;
      break;
    }
  // Only the chosen entry is judged, with no fallback: if "MENU.MES" is a link out of the folder
  // and "menu.mes" a plain file, asking for "Menu.mes" picks the upper-case one and yields
  // nullopt.
  if (!insideFile(chosen)) return std::nullopt;
  return chosen;
}

std::vector<std::string> FolderView::filesNamed(std::string_view name) const {
  std::vector<std::string> out;
  if (const auto hit = regular_.find(AsciiUpper(name)); hit != regular_.end())
    for (const std::string& entry : hit->second)
      if (insideFile(entry)) out.push_back(entry);
  return out;
}

}  // namespace glowtype
