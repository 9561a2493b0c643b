#include "message/message_file.h"

#include <algorithm>
#include <vector>

#include "message/message_lines.h"
#include "platform/disk_error.h"
#include "toolkit/strings.h"

namespace glowtype {

namespace {

// One field of the attribute line: the attribute, its first column
// (1-based) and its width.
struct AttrField {
  int attr;
  int column;
  int width;
};

constexpr AttrField kFields[] = {
    {kScreenColor, 1, 2}, {kTextColor, 3, 2},   {kUnderline, 5, 1},    {kJustify, 6, 1},   {kHeight, 7, 1},
    {kSpeed, 8, 1},       {kPauseLine, 9, 1},   {kClearLine, 10, 1},   {kPauseSeconds, 11, 3},
    {kFirstPixel, 14, 3}, {kUnderlineEnd, 17, 3}, {kFirstChar, 20, 2}, {kLastChar, 22, 2},
    {kBlink, 24, 1},      {kTopTitle, 25, 1},   {kBottomTitle, 26, 1}, {kFont, 27, 2},
};

// The field of columns column..column + width - 1; empty beyond the text.
int16_t FieldValue(std::string_view line, int column, int width) {
  const size_t start = static_cast<size_t>(column - 1);
  if (start >= line.size()) return 0;
  return ParseInt(line.substr(start, static_cast<size_t>(width)));
}

// Two columns: the signed form, without its blank above 9.
std::string TwoColumn(int v) {
  std::string s = StrNumber(v);
  if (v > 9) s.erase(0, 1);
  return s;
}

// Three columns: the signed form, without its blank above 99, with one
// more blank in front below 10.
std::string ThreeColumn(int v) {
  std::string s = StrNumber(v);
  if (v > 99) s.erase(0, 1);
  if (v < 10) s.insert(0, 1, ' ');
  return s;
}

std::string FileName(std::string_view name) { return std::string(name) + ".MES"; }

// Line 1 of a reader, converted from its first `prefix` characters (all of
// it when prefix is 0).
int LineOneValue(const std::string& line, size_t prefix) {
  return ParseInt(prefix == 0 ? std::string_view(line) : std::string_view(line).substr(0, prefix));
}

std::string CutText(const std::string& text) { return text.size() > 20 ? text.substr(0, 20) : text; }

enum class FullReader { Editor, Player };

// The readers that need every row: the editor load and the player.
int ReadWholeMessage(Files& files, std::string_view name, MessageBuffer& buffer, FullReader reader) {
  const std::vector<std::string> lines = SplitFileLines(files.read(FileName(name)));
  if (lines.empty()) throw DiskError("message file is empty: " + FileName(name));
  const int n = LineOneValue(lines[0], reader == FullReader::Editor ? 18 : 0);
  // Rows past 1005 are the filler rows and the master format: a larger N
  // would read over them, so it counts as a damaged file.
  if (n < kFirstLineRow - 1 || n > kLastLineRow) throw DiskError("message file has a bad line count: " + FileName(name));
  const size_t needed = 1 + 2 * static_cast<size_t>(n - (kFirstLineRow - 1)) + 3;
  if (lines.size() < needed) throw DiskError("message file ends early: " + FileName(name));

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

std::string formatAttributeLine(const std::array<int16_t, 18>& attr) {
  std::string out;
  out.reserve(28);
  for (const AttrField& f : kFields) {
    const int v = attr[f.attr];
    if (f.attr == kFont) {
      out += StrNumber(v);
    } else if (f.width == 1) {
      out += std::to_string(v);
    } else if (f.width == 2) {
      out += TwoColumn(v);
    } else {
      out += ThreeColumn(v);
    }
  }
  return out;
}

std::string formatAttributeLine(const MessageBuffer& buffer, int row) { return formatAttributeLine(buffer[row].attr); }

std::array<int16_t, 18> parseAttributeLine(std::string_view line, AttrVariant variant) {
  std::array<int16_t, 18> attr{};
  for (const AttrField& f : kFields) {
    if (f.attr == kBottomTitle && variant == AttrVariant::Preview) {
      attr[f.attr] = FieldValue(line, 26, 2);
    } else if (f.attr == kFont) {
      if (variant == AttrVariant::Player) attr[f.attr] = FieldValue(line, 27, 2);
      if (variant == AttrVariant::EditorLoad) attr[f.attr] = FieldValue(line, 27, 1);
    } else {
      attr[f.attr] = FieldValue(line, f.column, f.width);
    }
  }
  return attr;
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

void writeMessageFile(Files& files, const MessageBuffer& buffer, std::string_view name) {
  files.write(FileName(name), formatMessageFile(buffer));
}

int readMessageForEditor(Files& files, std::string_view name, MessageBuffer& buffer) {
  return ReadWholeMessage(files, name, buffer, FullReader::Editor);
}

int readMessageForPlayer(Files& files, std::string_view name, MessageBuffer& buffer) {
  return ReadWholeMessage(files, name, buffer, FullReader::Player);
}

int readMessagePreview(Files& files, std::string_view name, PreviewKind kind, std::array<PreviewRow, 37>& rows,
                       const std::function<bool()>& keyWaiting) {
  const std::vector<std::string> lines = SplitFileLines(files.read(FileName(name)));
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

}  // namespace glowtype
