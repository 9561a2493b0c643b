#include "web/message_list.h"

#include <memory>

#include "message/message_parse.h"
#include "toolkit/strings.h"

namespace glowtype {

using nlohmann::json;

namespace {

json EntryOf(Files& files, const std::string& file, const std::string& name) {
  std::string bytes;
  try {
    bytes = files.read(file);
  } catch (const DiskError& e) {
    const std::string what = e.what();
    return {{"name", name}, {"lines", 0}, {"bytes", 0},
            {"error", what.find("too large") != std::string::npos ? "too large" : "cannot be read"}};
  }
  auto buffer = std::make_unique<MessageBuffer>();
  try {
    const int lastRow = ParseMessageForPlayer(bytes, file, *buffer);
    (void)lastRow;
  } catch (const DiskError& e) {
    return {{"name", name}, {"lines", 0}, {"bytes", bytes.size()}, {"error", "damaged: " + WithoutPaths(e.what())}};
  }
  const int n = ParseInt(std::string_view(bytes).substr(0, bytes.find('\r')));
  return {{"name", name}, {"lines", std::max(0, n - 6)}, {"bytes", bytes.size()}};
}

}  // namespace

std::string WithoutPaths(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find(' ', pos), text.size());
    const std::string word = text.substr(pos, end - pos);
    const size_t slash = word.rfind('/');
    out += slash == std::string::npos ? word : word.substr(slash + 1);
    if (end < text.size()) out += ' ';
    pos = end + 1;
  }
  return out;
}

json MessageList::list(Files& files, const FolderView& view) {
  json out = json::array();
  std::lock_guard lock(mutex_);
  std::map<std::string, Known> seen;
  for (const DirEntry& e : files.list("*.MES")) {
    const std::string name = e.name.substr(0, e.name.size() - 4);
    if (!IsValidMessageName(name) || (e.attribute & 16)) continue;
    const auto entry = view.entryFor(e.name);
    const auto stamp = entry ? view.stamp(*entry) : std::nullopt;
    if (!stamp) continue;
    Known now{*stamp, {}};
    const auto old = known_.find(e.name);
    now.entry = old != known_.end() && old->second.stamp == *stamp ? old->second.entry : EntryOf(files, *entry, name);
    out.push_back(now.entry);
    seen[e.name] = std::move(now);
  }
  known_ = std::move(seen);
  return out;
}

}  // namespace glowtype
