/*
 * Drives a show from message to message until it is over, is stopped, or has nothing to read. Each
 * round calls refresh first, then runs either a part of the pending intermission or one turn:
 * clear, count, choose and read, play. After a message the delay is only noted in
 * intermissionLeft, and the following rounds work it off. The hooks are optional; without
 * `failed`, a DiskError goes to the caller.
 */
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

std::optional<Chosen> ChooseAndRead(Machine& m, const ShowState& s, MessageBuffer& message, const ShowLoopHooks& hooks,
                                    const ShowCursor& cursor) {
  // One longer than the list, as index 0 is unused. The marks last for this one choice, so an
  // unreadable message is tried again on a later turn.
  std::vector<bool> unreadable(static_cast<size_t>(std::max<int>(s.show.messageCount, 0)) + 1, false);
  for (;;) {
    const int p = NextShowPosition(s.show, cursor.position, m.random, unreadable);
    if (p == 0) return std::nullopt;
    const std::string& name = s.showList[p];
    // Only the read hook can report an unreadable message and have it skipped; ReadShowMessage
    // returns a row or throws.
    const std::optional<int> lastRow = hooks.read ? hooks.read(name) : ReadShowMessage(m.files, name, message);
    if (lastRow) return Chosen{p, *lastRow};
    unreadable[p] = true;
  }
}

}  // namespace

int ReadShowMessage(Files& files, const std::string& name, MessageBuffer& message) {
  // Emptied first, so nothing of the message before stays in the buffer.
  message.clear();
  return readMessageForPlayer(files, name, message);
}

ShowLoopEnd RunShowLoop(Machine& m, PlayerState& p, const ShowState& s, MessageBuffer& message, Activity& activity,
                        const ShowLoopHooks& hooks) {
  Playing playing(activity.showPlaying);
  ShowCursor cursor = StartShow(Timer(m));
  int32_t intermissionLeft = 0;
  for (;;) {
    // Between two messages (an intermission counts as between). A refresh
    // may put another show into `s`.
    switch (hooks.refresh ? hooks.refresh() : Between::Go) {
      case Between::Go: break;
      case Between::NewShow:
        // Position, count and start time belong to the old show, and so does the rest of its
        // intermission.
        cursor = StartShow(Timer(m));
        intermissionLeft = 0;
        break;
      case Between::Stop: return ShowLoopEnd::StoppedOnBlank;
    }
    if (intermissionLeft > 0) {
      // Parts let refresh run during a long delay: 60 seconds in parts of 10 make six rounds. A
      // part must be above 0, or intermissionLeft never shrinks.
      const int32_t part = hooks.intermissionPart ? hooks.intermissionPart(intermissionLeft) : intermissionLeft;
      try {
        if (!RunIntermissionFor(m, p, s.show, part, static_cast<bool>(hooks.failed)))
          return ShowLoopEnd::StoppedInShow;
        intermissionLeft -= part;
      } catch (const DiskError& error) {
        if (!hooks.failed || !hooks.failed("", error)) throw;
        // Drops the rest of the delay; otherwise the next round would try the same intermission
        // again.
        intermissionLeft = 0;
      }
      continue;
    }

    ClearShowScreen(m, p);
    const double now = s.show.repeatMode == Repeat::Timed ? Timer(m) : 0;
    if (TakeTurn(s.show, cursor, now) == Turn::Over) {
      if (!hooks.over || !hooks.over()) return ShowLoopEnd::Over;
      BeginAgain(cursor, now);
    }

    const std::optional<Chosen> chosen = ChooseAndRead(m, s, message, hooks, cursor);
    if (!chosen) {
      if (!hooks.nothingReadable) return ShowLoopEnd::Over;
      if (!hooks.nothingReadable()) return ShowLoopEnd::StoppedOnBlank;
      continue;
    }
    // Set before playing, so after a failure the next choice starts from this message and does not
    // simply retry it.
    cursor.position = chosen->position;
    if (hooks.started) hooks.started(chosen->position);
    try {
      if (PlayMessage(m, p, message, chosen->lastRow, 1) == PlayEnd::Stopped) return ShowLoopEnd::StoppedInShow;
    } catch (const DiskError& error) {
      if (!hooks.failed || !hooks.failed(s.showList[chosen->position], error)) throw;
      continue;  // the next message at once
    }
    intermissionLeft = IntermissionSeconds(s.show);
  }
}

}  // namespace glowtype
