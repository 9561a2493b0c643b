// The areas the program draws into over each picture, as the screens that
// use the pictures place them; the contact sheets outline them.
#include "pictures.h"

namespace glowtype::pictures {
namespace {

// Text cells row r, columns first..last (1-based) as a pixel box.
Box Cells(int row, int first, int last) { return {8 * (first - 1), 16 * (row - 1), 8 * last - 1, 16 * row - 1}; }

}  // namespace

std::vector<Area> ProgramAreas(const std::string& picture) {
  if (picture == "vgaintro") {
    return {{"item 1", {195, 239, 436, 265}, false},
            {"item 2", {195, 266, 436, 292}, false},
            {"item 3", {195, 293, 436, 318}, false},
            {"item 4", {195, 320, 436, 346}, false}};
  }
  if (picture == "edscreen") {
    return {{"name box", Cells(3, 7, 19), true},
            {"line counter", Cells(7, 9, 19), true},
            {"entry window", {16, 128, 175, 351}, true},
            {"cursor of a full line", Cells(15, 23, 23), true},
            {"justification", Cells(12, 26, 38), true},
            {"underline", Cells(15, 30, 35), true},
            {"text type", Cells(18, 25, 39), true},
            {"font", Cells(19, 26, 38), true},
            {"speed", Cells(22, 30, 35), true},
            {"preview strip", {0, 383, 639, 479}, true},
            {"covered by menus", {192, 77, 639, 358}, false},
            {"F1-F4 piece", {319, 148, 461, 230}, false},
            {"Esc piece", {471, 120, 549, 141}, false},
            {"Message piece", {561, 98, 626, 119}, false},
            {"Load Message", {465, 232, 615, 251}, false}};
  }
  if (picture == "vgashow") {
    return {{"title band", {0, 0, 639, 71}, false},
            {"list", {208, 208, 639, 367}, true},
            {"marks", {198, 208, 557, 366}, true},
            {"preview", {16, 110, 175, 463}, true}};
  }
  if (picture == "stepic") {
    return {{"sample box", {67, 197, 348, 408}, true}, {"labels and values", {424, 384, 583, 463}, true}};
  }
  return {};
}

}  // namespace glowtype::pictures
