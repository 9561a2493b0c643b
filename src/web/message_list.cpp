/*
 * Lists a folder's .MES files as JSON and reads again just those whose stamp has changed. Entries
 * that still hold move from known_ to seen, so whatever stays behind in known_ belongs to a file
 * that changed or went away. EntryOf turns a DiskError into an entry with a reason, so one bad
 * file does not end the list.
 */
#include "web/message_list.h"

#include <memory>

#include "message/message_parse.h"
#include "toolkit/strings.h"

namespace glowtype {

using nlohmann::json;

namespace {

json EntryOf(Files& files, const std::string& file, const std::string& name, int64_t size) {
  std::string bytes;
  try {
    bytes = files.read(file);
  } catch (const DiskError& e) {
    const std::string what = e.what();
    return {{"name", name}, {"lines", 0}, {"bytes", size},
            {"error", what.find("too large") != std::string::npos ? "too large" : "cannot be read"}};
  }
  auto buffer = std::make_unique<MessageBuffer>();
  try {
    // Run for its refusal alone: a DiskError marks the message as damaged.
    const int lastRow = ParseMessageForPlayer(bytes, file, *buffer);
    (void)lastRow;
  } catch (const DiskError& e) {
    return {{"name", name}, {"lines", 0}, {"bytes", bytes.size()}, {"error", "damaged: " + WithoutPaths(e.what())}};
  }
  // The number before the first carriage return counts six rows that are not lines: 9 gives 3, and
  // 6 or less gives 0.
  const int n = ParseInt(std::string_view(bytes).substr(0, bytes.find('\r')));
  return {{"name", name}, {"lines", std::max(0, n - 6)}, {"bytes", bytes.size()}};
}

}  // namespace

std::string WithoutPaths(const std::string& text) {
  std::string out;
  size_t pos = 0;
  while (pos < text.size()) {
    // "cannot open /srv/sign/A.MES now" becomes "cannot open A.MES now".
    const size_t end = std::min(text.find(' ', pos), text.size());
    const std::string word = text.substr(pos, end - pos);
    const size_t slash = word.rfind('/');
    out += slash == std::string::npos ? word : word.substr(slash + 1);
    if (end < text.size()) out += ' ';
    pos = end + 1;
  }
  return out;
}

std::string MessageList::body(Files& files, const FolderView& view) {
  // Held during the file reads too, so a second request waits and then finds the entries already
  // made.
  std::lock_guard lock(mutex_);
  std::map<std::string, Known> seen;
  bool same = true;
  // The view's one walk of the folder gives the names: regular files
  // only, sorted as the directory search sorts them.
  for (const std::string& upper : view.upperNames()) {
    if (!upper.ends_with(".MES")) continue;
    const std::string name = upper.substr(0, upper.size() - 4);
    if (!IsValidMessageName(name)) continue;
    const auto entry = view.entryFor(upper);
    const auto stamp = entry ? view.stamp(*entry) : std::nullopt;
    if (!stamp) continue;
    auto old = known_.find(upper);
    if (old != known_.end() && old->second.stamp == *stamp) {
      seen.insert(known_.extract(old));
    } else {
      same = false;
      seen[upper] = Known{*stamp, EntryOf(files, *entry, name, stamp->size)};
    }
  }
  // Unchanged files, none gone: the last answer stands.
  if (same && known_.empty() && !body_.empty()) {
    // The extractions emptied known_, so the entries must go back before the kept answer is
    // returned. An empty list is "[]", so an empty body_ means none was made yet.
    known_ = std::move(seen);
    return body_;
  }
  known_ = std::move(seen);
  json out = json::array();
  for (const auto& [upper, known] : known_) out.push_back(known.entry);
  // With replace, bytes that are not UTF-8 become a substitute character; the default handler
  // would throw.
  body_ = out.dump(-1, ' ', false, json::error_handler_t::replace);
  return body_;
}

}  // namespace glowtype
