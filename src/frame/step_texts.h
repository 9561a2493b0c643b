// The built-in text tables of the screens and the small drawing idioms
// that dialogs share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frame/interface_font.h"
#include "platform/files.h"
#include "toolkit/machine.h"

namespace glowtype {

// Loads dfont.fnt into the font (DiskError when missing or too big).
void LoadInterfaceFont(Files& files, InterfaceFont& font);

// The records of step text table 1-7 ("Step 2:08009514" ... "X").
const std::vector<std::string>& StepTextTable(int tableNumber);
// Reads up to 30 records of the table (stopping after "X") and draws them.
void LoadStepTexts(Machine& m, const InterfaceFont& font, int stepTableNumber);
// The entries LoadStepTexts reads from a table: records from the first,
// ending after the one "X" is stored or after 30 records.
std::vector<std::string> ReadStepRecords(const std::vector<std::string>& table);
// Draws records in order up to the first "X": text in the interface font,
// transparent, at x (3 digits), y (3 digits), colour (2 digits).
void DrawStepTexts(Machine& m, const InterfaceFont& font, const std::vector<std::string>& records);

// (Y)es or (N)o at the text cursor; leaves the colours at 14 on 0.
void PrintYesNo(Machine& m);

struct ShowTextRecord {
  int row, column, color;
  std::string text;
};
void DrawShowTextRecords(Machine& m, const std::vector<ShowTextRecord>& records);

}  // namespace glowtype
