// When the screen is full, the area between the titles scrolls up by whole
// text rows (three rows to a Normal band) before the next line is drawn.
#pragma once

namespace glowtype {

struct ScrollStep {
  bool scrolls = false;
  int bottomTextRow = 0;  // last text row of the scroll window
  int rowsPerCall = 0;    // rows moved by one ScrollWindow call
  int calls = 0;          // how many such calls
  int newLineY = 0;
  int blinkShift = 0;     // subtracted from blinkY
};

// The scroll needed before a line of `height` (1 or 2) goes to lineY, with
// bottomRows the height of the held bottom title (0 when none). No match
// means nothing scrolls.
ScrollStep ScrollFor(int bottomRows, int lineY, int height);

}  // namespace glowtype
