/*
 * Paints the save dialog in one pass and reads no key; later steps draw over earlier ones, so
 * their order matters.
 */
#include "message/savetext.h"

#include <array>
#include <string>
#include <string_view>

#include "toolkit/draw.h"
#include "toolkit/text.h"

namespace glowtype {

namespace {

// Each line is padded to 38 characters, so the background is unbroken from column 42 to 79.
constexpr std::array<std::string_view, 8> kHelpText = {
    "Enter a name for this message.  The   ", "name must contain at least 1, but no  ",
    "more than 8 characters.  You can use  ", "any number or letter on the keyboard, ",
    "as well as the symbols (-), (_), (!), ", "(@), (#), and (&). If you have decided",
    "not to save the message, press Escape ", "to exit back to the editing screen.   ",
};

}  // namespace

void SAVETEXT(Machine& m) {
  // Seven boxes growing from the centre of the dialog: the zoom.
  for (int k = 0; 478 - 25 * k >= 317; ++k) {
    // k runs from 0 to 6, as 478 - 175 falls below 317; the last box spans 328-628 by 88-347,
    // inside the final frame.
    const int x1 = 478 - 25 * k, x2 = 478 + 25 * k, y1 = 238 - 25 * k, y2 = 197 + 25 * k;
    FillBox(m, x1, y1, x2, y2, 0);
    DrawBox(m, x1, y1, x2, y2, 15);
    DrawBox(m, x1 + 2, y1 + 2, x2 - 2, y2 - 2, 15);
  }
  FillBox(m, 318, 78, 638, 357, 0);
  DrawBox(m, 317, 77, 639, 358, 15);
  GraphColor(m, 14, 1);
  GraphLocate(m, 7, 54);
  GraphPrint(m, " SAVE MESSAGE ");
  GraphLocate(m, 18, 53);
  GraphPrint(m, " MESSAGE TITLE ");
  GraphColor(m, 15, 1);
  for (size_t i = 0; i < kHelpText.size(); ++i) {
    GraphLocate(m, 9 + static_cast<int>(i), 42);
    GraphPrint(m, kHelpText[i]);
  }
  DrawBox(m, 414, 270, 537, 287, 15);
  DrawBox(m, 414, 287, 537, 304, 15);
  GraphColor(m, 15, 1);
  // Must stay the cell where PrintNameField in the save flow starts the name.
  GraphLocate(m, 19, 56);
  GraphPrint(m, std::string(1, static_cast<char>(219)));
}

}  // namespace glowtype
