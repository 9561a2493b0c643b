// The editor's own rules for one line, as pure functions: the colour
// steps, the master format's re-justification and the centre panel texts.
// What a line's text and layout follow from is in message/line_format.h.
#pragma once

#include <string>
#include <string_view>

#include "message/line_format.h"
#include "message/message_buffer.h"

namespace glowtype {

// The editor's F2/F3 steps: the colour moves on and skips the other one.
int NextTextColor(int textColor, int screenColor);
int NextScreenColor(int screenColor, int textColor);
// The master format screen's F2/F3 steps (wrap first, then skip, then wrap).
int MasterNextTextColor(int textColor, int screenColor);
int MasterNextScreenColor(int screenColor, int textColor);

// The re-justification of the master format: the text between its first
// and last non-pad characters re-justified with j, and attributes 10-13
// set for it. A text of nothing but pads is left as it is.
void ReJustifyLine(MessageLine& line, int justify);

// Centre panel texts.
std::string_view PanelJustifyText(int justify, int topTitle, int bottomTitle);
std::string_view PanelSizeText(int height, int blink);
std::string_view PanelUnderlineText(int underline);
std::string_view PanelSpeedText(int speed);
// Font display names 1-10 ("COURIER", "ROMAN  ", ...).
std::string_view FontDisplayName(int font);
// Colour names 0-15 (ColorName), 10 characters each; a number outside
// 0-15 shows as the nearest colour.
std::string_view PanelColorName(int color);

}  // namespace glowtype
