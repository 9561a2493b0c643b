// What the screen holds besides what is on disk: a show is playing, or a
// message is being made or changed (from the editor's start until the
// picker comes back), and which of the menu program's screens is up.
// Sign mode starts its show again after a while without keys only when
// neither is true, and says in its status where a key has left it.
#pragma once

namespace glowtype {

// The screen a user is on when no show plays: the editor whenever
// `editing`, else this.
enum class Place { Menu, ShowSteps, Picker, Editor, Setup };

struct Activity {
  bool showPlaying = false;
  bool editing = false;
  Place place = Place::Menu;
};

}  // namespace glowtype
