#include "message/message_parse.h"

#include <algorithm>
#include <string>
#include <vector>

#include "message/message_lines.h"
#include "platform/disk_error.h"
#include "toolkit/strings.h"

namespace glowtype {

namespace {

// Line 1 of a reader, converted from its first `prefix` characters (all of
// it when prefix is 0).
int LineOneValue(const std::string& line, size_t prefix) {
  return ParseInt(prefix == 0 ? std::string_view(line) : std::string_view(line).substr(0, prefix));
}

// The most lines a reader takes: line 1, a text and an attribute line for
// each of rows 7-1005, and the three master lines. Lines after them are
// never read, so they are not kept.
constexpr size_t kMaxFileLines = 1 + 2 * static_cast<size_t>(kLastLineRow - kFirstLineRow + 1) + 3;

// A row holds at most 20 characters; a longer line in a file is cut.
std::string CutText(const std::string& text) { return text.size() > 20 ? text.substr(0, 20) : text; }

enum class FullReader { Editor, Player };

// The readers that need every row: the editor load and the player.
int ParseWholeMessage(std::string_view bytes, std::string_view fileName, MessageBuffer& buffer, FullReader reader) {
  const std::vector<std::string> lines = SplitFileLines(bytes, kMaxFileLines);
  const std::string name(fileName);
  if (lines.empty()) throw DiskError("message file is empty: " + name);
  const int n = LineOneValue(lines[0], reader == FullReader::Editor ? 18 : 0);
  // Rows past 1005 are the filler rows and the master format: a larger N
  // would read over them, so it counts as a damaged file.
  if (n < kFirstLineRow - 1 || n > kLastLineRow) throw DiskError("message file has a bad line count: " + name);
  const size_t needed = 1 + 2 * static_cast<size_t>(n - (kFirstLineRow - 1)) + 3;
  if (lines.size() < needed) throw DiskError("message file ends early: " + name);

  buffer.clear();
  size_t next = 1;
  for (int r = kFirstLineRow; r <= n; ++r) {
    MessageLine& row = buffer[r];
    row.text = CutText(lines[next++]);
    row.attr = parseAttributeLine(lines[next++], AttrVariant::Player);
    if (reader == FullReader::Editor && row.attr[kFont] == 0) row.attr[kFont] = 1;
  }
  MessageLine& master = buffer.master();
  master.text = CutText(lines[next++]);
  if (reader == FullReader::Editor) {
    master.attr = parseAttributeLine(lines[next++], AttrVariant::EditorLoad);
    master.attr[kFont] = ParseInt(lines[next++]);
  } else {
    master.attr = parseAttributeLine(lines[next++], AttrVariant::Player);
  }
  return n;
}

}  // namespace

int ParseMessageForEditor(std::string_view bytes, std::string_view fileName, MessageBuffer& buffer) {
  return ParseWholeMessage(bytes, fileName, buffer, FullReader::Editor);
}

int ParseMessageForPlayer(std::string_view bytes, std::string_view fileName, MessageBuffer& buffer) {
  return ParseWholeMessage(bytes, fileName, buffer, FullReader::Player);
}

int ParseMessagePreview(std::string_view bytes, PreviewKind kind, std::array<PreviewRow, 37>& rows,
                        const std::function<bool()>& keyWaiting) {
  const std::vector<std::string> lines = SplitFileLines(bytes, kMaxFileLines);
  for (PreviewRow& row : rows) row = PreviewRow{};
  if (lines.empty()) return kFirstLineRow - 1;
  const int n = LineOneValue(lines[0], kind == PreviewKind::Picker ? 20 : 0);
  const int limit = std::min(n, kind == PreviewKind::Picker ? 20 : 28);
  int last = kFirstLineRow - 1;
  size_t next = 1;
  for (int r = kFirstLineRow; r <= limit; ++r) {
    if (keyWaiting && keyWaiting()) break;
    if (next >= lines.size()) break;  // a short file: what is there is shown
    rows[r].text = CutText(lines[next++]);
    if (next < lines.size()) rows[r].attr = parseAttributeLine(lines[next++], AttrVariant::Preview);
    last = r;
  }
  return last;
}

int lastNonEmptyRow(const MessageBuffer& buffer) {
  for (int r = kLastLineRow; r >= kFirstLineRow; --r)
    if (!buffer[r].text.empty()) return r;
  return kFirstLineRow - 1;
}

std::string formatMessageFile(const MessageBuffer& buffer) {
  const int n = lastNonEmptyRow(buffer);
  std::string out = PrintNumber(n) + "\r\n";
  for (int r = kFirstLineRow; r <= n; ++r) {
    out += buffer[r].text + "\r\n";
    out += formatAttributeLine(buffer, r) + "\r\n";
  }
  out += " \r\n";
  out += formatAttributeLine(buffer, kMasterRow) + "\r\n";
  out += PrintNumber(buffer.master().attr[kFont]) + "\r\n";
  return out;
}

}  // namespace glowtype
