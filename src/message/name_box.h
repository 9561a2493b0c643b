// The editor's name box (row 3): the message name centred in 8 columns,
// or "Unnamed" for a message that has no name yet.
#pragma once

#include <string_view>

#include "toolkit/machine.h"

namespace glowtype {

// The column offset k of a name of that length: (8 - length) / 2 rounded
// halves to even (7 gives 0, 5 gives 2, 3 gives 2, 1 gives 4).
int NameBoxOffset(int length);
void ShowNameBox(Machine& m, std::string_view name);

}  // namespace glowtype
