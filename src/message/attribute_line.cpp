#include "message/message_file.h"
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
    {kScreenColor, 1, 2}, {kTextColor, 3, 2},     {kUnderline, 5, 1},    {kJustify, 6, 1},   {kHeight, 7, 1},
    {kSpeed, 8, 1},       {kPauseLine, 9, 1},     {kClearLine, 10, 1},   {kPauseSeconds, 11, 3},
    {kFirstPixel, 14, 3}, {kUnderlineEnd, 17, 3}, {kFirstChar, 20, 2},   {kLastChar, 22, 2},
    {kBlink, 24, 1},      {kTopTitle, 25, 1},     {kBottomTitle, 26, 1}, {kFont, 27, 2},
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

}  // namespace

std::string formatAttributeLine(const std::array<int16_t, 18>& attr) {
  std::string out;
  out.reserve(28);
  for (const AttrField& f : kFields) {
    const int v = attr[f.attr];
    if (f.attr == kFont)
      out += StrNumber(v);
    else if (f.width == 1)
      out += std::to_string(v);
    else if (f.width == 2)
      out += TwoColumn(v);
    else
      out += ThreeColumn(v);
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

}  // namespace glowtype
