// The .MES message file: line 1 the number N, then for rows 7..N a text
// line and an attribute line, then a blank line, the master format's
// attribute line and the master font; every line ends with CR LF.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "message/message_buffer.h"
#include "platform/files.h"

namespace glowtype {

// How a reader cuts an attribute line (the readers differ in where they
// take the last fields from).
enum class AttrVariant {
  EditorLoad,  // attributes 1-16 by the columns; 17 from column 27 alone
  Preview,     // attributes 1-15 by the columns; 16 from columns 26-27; no 17
  Player,      // attributes 1-17 by the columns (17 from columns 27-28)
};

// The attribute line of one set of attributes (28 characters when every
// value is within its range; out-of-range values widen their field).
std::string formatAttributeLine(const std::array<int16_t, 18>& attr);
std::string formatAttributeLine(const MessageBuffer& buffer, int row);
// Cuts the attribute values out of an attribute line; fields beyond the
// end of the text read as 0. Attributes a variant does not take stay 0.
std::array<int16_t, 18> parseAttributeLine(std::string_view line, AttrVariant variant);

// N: the highest row from 1005 down to 7 whose text is not empty, or 6.
int lastNonEmptyRow(const MessageBuffer& buffer);
// The bytes of the file writeMessageFile writes.
std::string formatMessageFile(const MessageBuffer& buffer);
// Writes name + ".MES" (atomic replacement).
void writeMessageFile(Files& files, const MessageBuffer& buffer, std::string_view name);

// The largest message file read: the longest valid one is about 100 KB
// (999 lines of text and their attribute lines); a larger file is a disk
// error.
inline constexpr size_t kMaxMessageFileBytes = 1 << 20;

// Every reader and writer takes the message name (1-8 characters, no
// extension); the file is name + ".MES".

// The editor load: resets the buffer, reads rows 7..N (font 0 read as 1),
// row 1020 from the master lines (font from the last line). Returns N.
// Throws DiskError when N is below 6 or above 1005 or the file ends early.
int readMessageForEditor(Files& files, std::string_view name, MessageBuffer& buffer);
// The player's reader (the show): as the editor load, but the master font
// comes from the attribute line and the last line is not used; a font of
// 0 is left for the player to play as 1. Returns N (the lastRow).
int readMessageForPlayer(Files& files, std::string_view name, MessageBuffer& buffer);

// A preview table row: text cut to 20 characters, attributes 1-16.
struct PreviewRow {
  std::string text;
  std::array<int16_t, 18> attr{};
};

// The previews (picker: line 1's first 20 characters, rows up to 20;
// Step 1: line 1 whole, rows up to 28). Reads what is there: a short file
// gives fewer rows. rows[r] for r = 7..returned value; returns the last
// row read (6 when none). keyWaiting, when given, is asked before each row
// and a true answer ends the reading there.
enum class PreviewKind { Picker, ShowStep1 };
int readMessagePreview(Files& files, std::string_view name, PreviewKind kind, std::array<PreviewRow, 37>& rows,
                       const std::function<bool()>& keyWaiting = {});

}  // namespace glowtype
