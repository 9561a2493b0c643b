/*
 * Draws the centred message name after blanking 13 columns, since a shorter name would not cover a
 * longer one.
 */
#include "message/name_box.h"

#include <string>

#include "toolkit/strings.h"
#include "toolkit/text.h"

namespace glowtype {

int NameBoxOffset(int length) { return static_cast<int>(RoundHalfEven((8 - length) / 2.0)); }

void ShowNameBox(Machine& m, std::string_view name) {
  GraphColor(m, 0, 0);
  GraphLocate(m, 3, 7);
  GraphPrint(m, std::string(13, ' '));
  const std::string_view shown = name.empty() ? std::string_view("Unnamed") : name;
  GraphColor(m, 15, 0);
  // A 4-letter name gets offset 2 and starts in column 11.
  GraphLocate(m, 3, 9 + NameBoxOffset(static_cast<int>(shown.size())));
  GraphPrint(m, shown);
}

}  // namespace glowtype
