#include "web/conflict_copies.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <tuple>

#include "toolkit/strings.h"

namespace glowtype {

namespace {

constexpr std::string_view kMarker = ".sync-conflict-";

bool Digits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool DeviceId(std::string_view text) {
  return !text.empty() && text.size() <= 16 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// The files whose copies are looked after here: what the sign plays from.
bool SharedFile(const std::string& name) {
  const std::string upper = UpperCase(name);
  return upper.ends_with(".MES") || upper.ends_with(".SHW") || upper == "FILECONF.DAT" || upper == "SCHEDULE.TXT";
}

}  // namespace

std::optional<std::string> ConflictOriginal(const std::string& name) {
  const size_t at = name.find(kMarker);
  if (at == std::string::npos || at == 0 || name.find('/') != std::string::npos) return std::nullopt;
  // DATE-TIME-DEVICE, then the extension of the file (if it has one).
  const std::string rest = name.substr(at + kMarker.size());
  const size_t dot = rest.find('.');
  const std::string stamp = rest.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : rest.substr(dot);
  if (stamp.size() < 17 || !Digits(stamp.substr(0, 8)) || stamp[8] != '-' || !Digits(stamp.substr(9, 6)) ||
      stamp[15] != '-' || !DeviceId(stamp.substr(16)))
    return std::nullopt;
  std::string original = name.substr(0, at) + extension;
  if (!SharedFile(original)) return std::nullopt;
  return original;
}

std::vector<ConflictCopy> ConflictCopiesIn(const std::string& folder) {
  std::vector<ConflictCopy> copies;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return copies;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const auto original = ConflictOriginal(name);
    if (!original) continue;
    struct stat st{};
    if (::lstat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    copies.push_back({name, *original, static_cast<int64_t>(st.st_size),
                      static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000});
    if (copies.size() >= kMaxConflictCopies) break;
  }
  ::closedir(dir);
  std::sort(copies.begin(), copies.end(),
            [](const ConflictCopy& a, const ConflictCopy& b) { return std::tie(a.file, a.copy) < std::tie(b.file, b.copy); });
  return copies;
}

}  // namespace glowtype
