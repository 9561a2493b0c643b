// The editor's rules for one line, as pure functions: the justification
// carried in the text, the colour steps, the PAUSE labels, the special
// lines and the layout attributes 10-13. No drawing here.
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

// The editor's F2/F3 steps: the colour moves on and skips the other one.
int NextTextColor(int textColor, int screenColor);
int NextScreenColor(int screenColor, int textColor);
// The master format screen's F2/F3 steps (wrap first, then skip, then wrap).
int MasterNextTextColor(int textColor, int screenColor);
int MasterNextScreenColor(int screenColor, int textColor);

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

// The re-justification of the master format: the text between its first
// and last non-pad characters re-justified with j, and attributes 10-13
// set for it. A text of nothing but pads is left as it is.
void ReJustifyLine(MessageLine& line, int justify);

// Attributes 10-13 as the Preview Window drawing computes them, and where
// its drawing starts: x of the first cell, and the underline's end (xe).
struct PreviewLayout {
  int firstChar = 1;  // k
  int lastChar = 0;   // the text's length
  int x0 = 0;         // first drawn cell
  int xe = 0;         // underline end + 1 (when underlined)
};
PreviewLayout ComputePreviewLayout(const MessageLine& line);

// Centre panel texts.
std::string_view PanelJustifyText(int justify, int topTitle, int bottomTitle);
std::string_view PanelSizeText(int height, int blink);
std::string_view PanelUnderlineText(int underline);
std::string_view PanelSpeedText(int speed);
// Font display names 1-10 ("COURIER", "ROMAN  ", ...).
std::string_view FontDisplayName(int font);
// Colour names 0-15, 10 characters each.
std::string_view ColorName(int color);

}  // namespace glowtype
