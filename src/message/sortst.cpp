#include "message/sortst.h"

#include <utility>

namespace glowtype {

// Quicksort with an explicit stack of 16 (low, high) pairs. The larger part
// is pushed and the smaller worked on, so 16 pairs suffice for any list the
// program builds (a part at most halves each push).
void SORTST(std::vector<std::string>& a, int hi, int /*caseFlag*/) {
  if (hi < 1) return;
  std::pair<int, int> stack[16];
  int top = 0;
  stack[top++] = {1, hi};
  while (top > 0) {
    auto [lo, h] = stack[--top];
    int high = h;
    while (lo < high) {
      int i = lo, j = high;
      const std::string pivot = a[(lo + high) / 2];
      do {
        while (a[i] < pivot) ++i;
        while (a[j] > pivot) --j;
        if (j >= i) {
          std::swap(a[i], a[j]);
          ++i;
          --j;
        }
      } while (j >= i);
      if (j - lo < high - i) {
        if (i < high) stack[top++] = {i, high};
        high = j;
      } else {
        if (lo < j) stack[top++] = {lo, j};
        lo = i;
      }
    }
  }
}

}  // namespace glowtype
