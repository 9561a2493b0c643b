/*
 * Puts the screen into graphics mode at construction, ready for drawing.
 */
#include "sheet_host.h"

namespace sheets {

SheetHost::SheetHost() { screen_.setGraphicsMode(); }

std::string SheetHost::pollKey() { return ""; }

}  // namespace sheets
