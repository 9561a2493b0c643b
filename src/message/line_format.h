// How a message line's text and layout attributes follow from what the
// user chose: the justification carried in the text, the special lines,
// the command texts, and the layout attributes 10-13 as the editor's
// preview drawing computes them. Pure functions: the editor and the web
// editor both build their lines with these, so both write the same file.
#pragma once

#include <string>
#include <string_view>

#include "message/message_buffer.h"

namespace glowtype {

// JustifyText: 1 left (leading pads removed), 2 centre (INT((20 - n) / 2)
// pads before the n characters left after removing them), 3 right (pads
// put in front, nothing removed, up to 20 characters). Cut to 20.
std::string JustifyText(std::string_view text, int justify);

// An empty text, or exactly 10 or 20 pad characters (an empty centred or
// right-justified line).
bool IsBlankLooking(std::string_view text);
// Nothing but pad characters (the empty text included).
bool IsOnlyPads(std::string_view text);
bool IsPauseLine(const MessageLine& line);

// "---PAUSE 1 SECOND---", "---PAUSE 7 SECONDS--", "--PAUSE 45 SECONDS--",
// "--PAUSE 999 SECONDS-": always 20 characters for 0-999.
std::string PauseLabel(int seconds);

inline constexpr std::string_view kClearScreenText = "----CLEAR SCREEN----";

// Turns a line into a special line (text and attributes; font kept for
// PAUSE and CLEAR SCREEN lines, attributes 7-16 kept for command lines).
void MakePauseLine(MessageLine& line, int seconds);
void MakeClearLine(MessageLine& line);
void MakeCommandLine(MessageLine& line, std::string_view command);

// The command texts of the Special Effects menu: menu digit 1-7 and
// seconds 1-999; wipe letter A-G and colour 0-15; fade in or out.
std::string EffectCommand(int menuDigit, int seconds);
std::string WipeCommand(char letter, int color);
std::string FadeCommand(bool fadeIn);

// Attributes 10-13 as the Preview Window drawing computes them, and where
// its drawing starts: x of the first cell, and the underline's end (xe).
struct PreviewLayout {
  int firstChar = 1;  // k
  int lastChar = 0;   // the text's length
  int x0 = 0;         // first drawn cell
  int xe = 0;         // underline end + 1 (when underlined)
};
PreviewLayout ComputePreviewLayout(const MessageLine& line);

// The preview drawing stores the layout in two steps, and a key waiting
// between them leaves the first step's values: before anything is drawn,
// firstChar, lastChar, firstPixel = x0 + 1 when the line is centred or
// underlined, and underlineEnd = xe - 1 when underlined; after the
// underline, firstPixel = x0 when the line is not centred.
void StoreLayoutBeforeDrawing(MessageLine& line, const PreviewLayout& layout);
void StoreLayoutAfterUnderline(MessageLine& line, const PreviewLayout& layout);
// Attributes 10-13 as a preview drawing that runs to its end leaves them;
// underlineEnd is left as it was when the line is not underlined.
void StoreLineLayout(MessageLine& line);

}  // namespace glowtype
