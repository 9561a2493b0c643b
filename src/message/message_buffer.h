// The one message being edited or played: rows 0-1020, each a text of at
// most 20 one-byte characters and attributes 1-17 (element 0 unused).
// Rows 7-1005 are lines 1-999, 1006-1016 the filler rows below them, row
// 1020 the master format.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace glowtype {

enum Attr : int {
  kScreenColor = 1,
  kTextColor = 2,
  kUnderline = 3,
  kJustify = 4,
  kHeight = 5,
  kSpeed = 6,
  kPauseLine = 7,
  kClearLine = 8,
  kPauseSeconds = 9,
  kFirstPixel = 10,
  kUnderlineEnd = 11,
  kFirstChar = 12,
  kLastChar = 13,
  kBlink = 14,
  kTopTitle = 15,
  kBottomTitle = 16,
  kFont = 17,
};

inline constexpr int kFirstLineRow = 7;
inline constexpr int kLastLineRow = 1005;
inline constexpr int kFillerFirstRow = 1006;
inline constexpr int kFillerLastRow = 1016;
inline constexpr int kMasterRow = 1020;
inline constexpr int kMessageRows = 1021;
inline constexpr char kPadChar = static_cast<char>(255);

struct MessageLine {
  std::string text;                 // at most 20 bytes
  std::array<int16_t, 18> attr{};   // attr[1..17]
  bool isCommand() const { return text.size() >= 2 && text[0] == '%' && text[1] == '%'; }
};

struct MessageBuffer {
  std::array<MessageLine, kMessageRows> rows{};
  MessageLine& operator[](int row) { return rows[row]; }
  const MessageLine& operator[](int row) const { return rows[row]; }
  // Every row empty, every attribute 0.
  void clear() { rows.fill(MessageLine{}); }
  MessageLine& master() { return rows[kMasterRow]; }
  const MessageLine& master() const { return rows[kMasterRow]; }
};

}  // namespace glowtype
