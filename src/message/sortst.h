// SORTST: sorts entries 1..hi of a string array in place by byte values (a
// prefix sorts first), quicksort with an explicit stack of 16 pairs.
#pragma once

#include <string>
#include <vector>

namespace glowtype {

void SORTST(std::vector<std::string>& entries, int hi, int caseFlag = 1);

}  // namespace glowtype
