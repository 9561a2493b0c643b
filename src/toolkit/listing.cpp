#include "toolkit/listing.h"

#include <cstdint>
#include <cstdlib>

#include "platform/disk_error.h"
#include "toolkit/strings.h"

namespace glowtype {

namespace {

constexpr int kSlotChars = 12;
constexpr size_t kPathChars = 79;  // an 80-byte buffer with its ending 0

constexpr int kNoFile = 2;            // DOS "file not found"
constexpr int kDeviceError = 19 + 18;  // a critical error (flag 19 + 18)

constexpr uint8_t kHidden = 2, kSystem = 4, kDirectory = 16;

// The name as DOS sees it: at most 79 characters, ending at a code 0.
std::string PathBuffer(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, std::min(s.size(), kPathChars))) {
    if (c == '\0') break;
    out.push_back(c);
  }
  return out;
}

// Whether the directory search with this attribute lists the entry.
bool Listed(uint8_t entryAttribute, int attribute) {
  if (attribute < 0) {
    // Exact matching: only entries whose attribute byte AND 1Fh is the value.
    return (entryAttribute & 0x1F) == std::abs(int64_t{attribute});
  }
  // Normal and read-only files are always found; hidden, system and
  // directory entries only when the attribute asks for them.
  const uint8_t special = entryAttribute & (kHidden | kSystem | kDirectory);
  return (special & ~attribute) == 0;
}

// A "*.MES" listing holds only files whose names are message names, so a
// directory or an odd name never reaches a screen.
bool IsMessageListing(std::string_view pattern) { return UpperCase(pattern) == "*.MES"; }

bool IsMessageFile(const DirEntry& e) {
  if (e.attribute & kDirectory) return false;
  const size_t dot = e.name.find('.');
  if (dot == std::string::npos || e.name.substr(dot) != ".MES") return false;
  return IsValidMessageName(e.name.substr(0, dot));
}

NameSlot SlotOf(std::string_view name) {
  NameSlot slot(name.substr(0, std::min<size_t>(name.size(), kSlotChars)));
  if (const size_t nul = slot.find('\0'); nul != std::string::npos) slot.resize(nul);
  slot.resize(kSlotChars, ' ');
  return slot;
}

}  // namespace

NameSlot EmptyNameSlot() { return NameSlot(kSlotChars, '\0'); }

int ReadFileNames(Machine& m, std::string_view pattern, int attribute, std::vector<NameSlot>& slots, int first) {
  if (pattern.empty()) return kNoFile;
  const std::string path = PathBuffer(pattern);
  if (path.empty()) return kNoFile;
  std::vector<DirEntry> entries;
  try {
    entries = m.files.list(path);
  } catch (const DiskError&) {
    // The search's device errors end the list quietly, as the routine's
    // own critical-error handler made them do.
    return kDeviceError;
  }
  const bool messages = IsMessageListing(path);
  int64_t next = first;
  for (const DirEntry& e : entries) {
    if (!Listed(e.attribute, attribute)) continue;
    if (messages && !IsMessageFile(e)) continue;
    // Names beyond the last slot are dropped: the list never runs past it.
    if (next < 0 || next >= static_cast<int64_t>(slots.size())) break;
    slots[static_cast<size_t>(next++)] = SlotOf(e.name);
  }
  return 0;
}

int FileExists(Machine& m, std::string_view name) {
  if (name.empty()) return 0;
  const std::string path = PathBuffer(name);
  if (path.empty()) return 0;
  try {
    return m.files.exists(path) ? -1 : 0;
  } catch (const DiskError&) {
    // A device that is not ready counts as a missing file.
    return 0;
  }
}

std::vector<std::string> MessageNames(Machine& m, int maxNames) {
  std::vector<NameSlot> slots(356, EmptyNameSlot());
  ReadFileNames(m, "*.MES", 23, slots, 1);
  std::vector<std::string> names;
  for (size_t i = 1; i < slots.size() && static_cast<int>(names.size()) < maxNames; ++i) {
    const NameSlot& slot = slots[i];
    if (slot.empty() || slot[0] == '\0') break;
    std::string name = slot.substr(0, slot.find(".MES"));
    names.push_back(TrimBlanks(name));
  }
  return names;
}

}  // namespace glowtype
