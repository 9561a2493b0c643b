// What the screen holds besides what is on disk: a show is playing, or a
// message is being made or changed (from the editor's start until the
// picker comes back). Sign mode starts its show again after a while
// without keys only when neither is true.
#pragma once

namespace glowtype {

struct Activity {
  bool showPlaying = false;
  bool editing = false;
};

}  // namespace glowtype
