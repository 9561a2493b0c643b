// The frame held longest: the picture a film or a played message shows for
// the longest unbroken time (the later one, on a tie: the one a viewer is
// left with), which is the still that stands for it (the export's
// --poster, the web's still picture of a message). A picture is the
// screen's pixels and colours together.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/screen.h"

namespace glowtype {

class LongestHeld {
 public:
  // The next picture, shown for `duration` (frames or ns: any one unit);
  // the same picture as the one before lengthens its stretch.
  void add(const Screen& screen, int64_t duration = 1);
  // The picture held longest so far; null before the first.
  const Screen* longest() const;

 private:
  std::unique_ptr<Screen> current_, best_;
  int64_t currentFor_ = 0, bestFor_ = 0;
};

}  // namespace glowtype
