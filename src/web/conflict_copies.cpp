/*
 * Finds the conflict copies in a folder and works out from each name alone which file it belongs
 * to, when it was made and on which device. ConflictCopiesIn() passes every directory entry
 * through ParseConflictName(), keeps the regular files among the matches and sorts them.
 */
#include "web/conflict_copies.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <tuple>

#include "show/quickshow_file.h"
#include "sign/schedule.h"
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

// The callers pass two characters already checked as digits, so stoi can neither throw nor
// overflow.
int Number(std::string_view digits) { return std::stoi(std::string(digits)); }

// "20270101" and "101500" as "2027-01-01T10:15:00", or "" when they are
// no date and time of day.
std::string MadeAt(std::string_view date, std::string_view time) {
  const int month = Number(date.substr(4, 2)), day = Number(date.substr(6, 2));
  const int hour = Number(time.substr(0, 2)), minute = Number(time.substr(2, 2)), second = Number(time.substr(4, 2));
  // Second 60 is let through, since a leap second has it.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return "";
  return std::string(date.substr(0, 4)) + "-" + std::string(date.substr(4, 2)) + "-" + std::string(date.substr(6, 2)) +
         "T" + std::string(time.substr(0, 2)) + ":" + std::string(time.substr(2, 2)) + ":" + std::string(time.substr(4, 2));
}

}  // namespace

std::optional<ConflictName> ParseConflictName(const std::string& name) {
  const size_t at = name.find(kMarker);
  if (at == std::string::npos || at == 0 || name.find('/') != std::string::npos) return std::nullopt;
  // DATE-TIME-DEVICE, then the extension of the file (if it has one).
  const std::string rest = name.substr(at + kMarker.size());
  const size_t dot = rest.find('.');
  const std::string stamp = rest.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : rest.substr(dot);
  // 17 is 8 date digits, a dash, 6 time digits, a dash and a device of at least one character. The
  // size is tested first, so that the fixed positions after it are in range, and the digits before
  // MadeAt() converts them.
  if (stamp.size() < 17 || !Digits(stamp.substr(0, 8)) || stamp[8] != '-' || !Digits(stamp.substr(9, 6)) ||
      stamp[15] != '-' || !DeviceId(stamp.substr(16)))
    return std::nullopt;
  ConflictName c;
  c.made = MadeAt(std::string_view(stamp).substr(0, 8), std::string_view(stamp).substr(9, 6));
  c.device = stamp.substr(16);
  // The file under the name the page and the sign know it by.
  const std::string original = UpperCase(name.substr(0, at) + extension);
  const std::string stem = original.substr(0, original.rfind('.'));
  if (original.ends_with(".MES") && IsValidMessageName(stem)) {
    c.file = original;
    c.kind = "message";
    c.message = stem;
  } else if (original == UpperCase(kQuickShowFile)) {
    // Compared without regard to case, but handed on in the constant's own spelling, not in upper
    // case.
    c.file = kQuickShowFile;
    c.kind = "show";
  } else if (original.ends_with(".SHW") && IsValidShowFileName(original)) {
    c.file = original;
    c.kind = "show";
  } else if (original == UpperCase(kScheduleFile)) {
    c.file = kScheduleFile;
    c.kind = "schedule";
  } else {
    return std::nullopt;
  }
  return c;
}

std::vector<ConflictCopy> ConflictCopiesIn(const std::string& folder, bool* more) {
  std::vector<ConflictCopy> copies;
  if (more) *more = false;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return copies;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    auto parsed = ParseConflictName(name);
    if (!parsed) continue;
    struct stat st{};
    // lstat does not follow links, so a symbolic link is no regular file here. An entry deleted
    // since readdir fails the call and is skipped too.
    if (::lstat((folder + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // Tested only after the name and type checks, so *more is set by a real further copy and not
    // by some other file.
    if (copies.size() == kMaxConflictCopies) {
      if (more) *more = true;
      break;
    }
    copies.push_back({name, std::move(*parsed), static_cast<int64_t>(st.st_size),
                      static_cast<int64_t>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000});
  }
  ::closedir(dir);
  // readdir promises no order. A list cut at the limit therefore holds the first copies met, not
  // the first by name.
  std::sort(copies.begin(), copies.end(), [](const ConflictCopy& a, const ConflictCopy& b) {
    return std::tie(a.name.file, a.copy) < std::tie(b.name.file, b.copy);
  });
  return copies;
}

}  // namespace glowtype
