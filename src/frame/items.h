// The three main-menu items. Each leaves by throwing ReturnToMainMenu (or
// lets a DiskError reach the disk trap); none returns normally.
#pragma once

#include "frame/state.h"

namespace glowtype {

void ShowMessages(Glowtype& g);    // item 1: QuickShow Step 1 onwards (show/)
void ChangeMessages(Glowtype& g);  // item 2: the picker, then the editor (editor/)
void CreateMessages(Glowtype& g);  // item 3: a new message in the editor (editor/)

}  // namespace glowtype
