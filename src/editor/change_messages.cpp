// Main-menu item: the picker and the editor. Until its screens land the item returns to the
// main menu at once.
#include "frame/flow.h"
#include "frame/items.h"

namespace glowtype {

void ChangeMessages(Glowtype&) { throw ReturnToMainMenu{}; }

}  // namespace glowtype
