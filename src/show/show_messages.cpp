// Main-menu item: QuickShow. Until its screens land the item returns to the
// main menu at once.
#include "frame/flow.h"
#include "frame/items.h"

namespace glowtype {

void ShowMessages(Glowtype&) { throw ReturnToMainMenu{}; }

}  // namespace glowtype
