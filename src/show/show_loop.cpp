#include "show/show_loop.h"

#include <algorithm>
#include <vector>

#include "message/message_file.h"
#include "player/player.h"
#include "show/run_show.h"
#include "show/show_cursor.h"
#include "toolkit/timing.h"

namespace glowtype {

namespace {

// g.showPlaying for as long as the loop runs, however it ends.
class Playing {
 public:
  explicit Playing(bool& flag) : flag_(flag) { flag_ = true; }
  ~Playing() { flag_ = false; }
  Playing(const Playing&) = delete;
  Playing& operator=(const Playing&) = delete;

 private:
  bool& flag_;
};

// The next message that can be read, by the cursor and the show's order:
// its position and lastRow, or nullopt when none can.
struct Chosen {
  int position;
  int lastRow;
};

std::optional<Chosen> ChooseAndRead(Glowtype& g, const ShowLoopHooks& hooks, const ShowCursor& cursor) {
  std::vector<bool> unreadable(static_cast<size_t>(std::max<int>(g.show.messageCount, 0)) + 1, false);
  for (;;) {
    const int p = NextShowPosition(g.show, cursor.position, g.m.random, unreadable);
    if (p == 0) return std::nullopt;
    const std::string& name = g.showList[p];
    const std::optional<int> lastRow = hooks.read ? hooks.read(name) : ReadShowMessage(g, name);
    if (lastRow) return Chosen{p, *lastRow};
    unreadable[p] = true;
  }
}

}  // namespace

int ReadShowMessage(Glowtype& g, const std::string& name) {
  g.message.clear();
  return readMessageForPlayer(g.m.files, name, g.message);
}

ShowLoopEnd RunShowLoop(Glowtype& g, const ShowLoopHooks& hooks) {
  Playing playing(g.showPlaying);
  ShowCursor cursor = StartShow(Timer(g.m));
  int32_t intermissionLeft = 0;
  for (;;) {
    // Between two messages (an intermission counts as between).
    switch (hooks.refresh ? hooks.refresh() : Between::Go) {
      case Between::Go: break;
      case Between::NewShow:
        cursor = StartShow(Timer(g.m));
        intermissionLeft = 0;
        break;
      case Between::Stop: return ShowLoopEnd::StoppedOnBlank;
    }
    if (intermissionLeft > 0) {
      const int32_t part = hooks.intermissionPart ? hooks.intermissionPart(intermissionLeft) : intermissionLeft;
      if (!RunIntermissionFor(g, part)) return ShowLoopEnd::StoppedInShow;
      intermissionLeft -= part;
      continue;
    }

    ClearShowScreen(g);
    const double now = g.show.repeatMode == Repeat::Timed ? Timer(g.m) : 0;
    if (TakeTurn(g.show, cursor, now) == Turn::Over) {
      if (!hooks.over || !hooks.over()) return ShowLoopEnd::Over;
      BeginAgain(cursor, now);
    }

    const std::optional<Chosen> chosen = ChooseAndRead(g, hooks, cursor);
    if (!chosen) {
      if (!hooks.nothingReadable) return ShowLoopEnd::Over;
      if (!hooks.nothingReadable()) return ShowLoopEnd::StoppedOnBlank;
      continue;
    }
    cursor.position = chosen->position;
    if (hooks.started) hooks.started(chosen->position);
    if (PlayMessage(g, chosen->lastRow, 1) == PlayEnd::Stopped) return ShowLoopEnd::StoppedInShow;
    intermissionLeft = IntermissionSeconds(g.show);
  }
}

}  // namespace glowtype
