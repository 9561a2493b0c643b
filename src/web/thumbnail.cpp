#include "web/thumbnail.h"

#include <array>
#include <functional>
#include <limits>
#include <memory>

#include "export/headless_run.h"
#include "export/longest_held.h"
#include "platform/background_threads.h"
#include "platform/png.h"
#include "platform/sim/sim_host.h"

namespace glowtype {

namespace {

// Each output pixel takes the colour of its 2x2 block that is rarest on
// the whole screen: the strokes of a line are always rarer than the bands
// they are drawn on, so a one-pixel stroke keeps its own colour at half
// size instead of fading into a mean with its background.
std::string HalfSizePng(const Screen& screen) {
  std::array<int64_t, 16> uses{};
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x) ++uses[screen.at(x, y) & 15];
  const int w = kScreenWidth / 2, h = kScreenHeight / 2;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int pick = screen.at(2 * x, 2 * y) & 15;
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const int c = screen.at(2 * x + dx, 2 * y + dy) & 15;
          if (uses[c] < uses[pick]) pick = c;
        }
      const DacColor& d = screen.dac[pick];
      uint8_t* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      out[0] = Dac8(d.red);
      out[1] = Dac8(d.green);
      out[2] = Dac8(d.blue);
    }
  return EncodePngRgb(rgb, w, h);
}

}  // namespace

namespace {

// How often, in the message's own time, the screen is looked at while it
// plays: finer than any pause a user gives.
constexpr int64_t kLookStepNs = 10'000'000;
// The last picture before the end-of-message clear, shown for less than
// this, is one no viewer gets to read.
constexpr int64_t kReadableNs = 250'000'000;

struct PlayedToEnd {
  Screen still;             // the picture held longest (the screen when stopped, if nothing was held)
  bool lastLinesCleared = false;  // the last picture was cleared as soon as it was drawn
  int64_t ns = 0;           // virtual time the playing took
  bool cut = false;         // stopped at the bound of processor time
};

// Follows the screen while a message plays: each picture with how long it
// stayed, to the rule of the frame held longest. A copy is taken only when
// the screen changed since the last look.
class HeldWatch {
 public:
  explicit HeldWatch(SimHost& host) : host_(host) {}
  void look() {
    const Screen& screen = host_.screen();
    const int64_t now = host_.nowNs();
    if (done_ || (pending_ && screen.changes == pendingChanges_)) return;
    if (pending_) held_.add(*pending_, now - pendingSince_);
    if (!pending_) pending_ = std::make_unique<Screen>();
    *pending_ = screen;
    pendingChanges_ = screen.changes;
    pendingSince_ = now;
  }
  // The playing is over at `now`: the stretch of the picture on screen
  // then ends, and later looks change nothing.
  void finish(int64_t now) {
    if (!done_ && pending_) held_.add(*pending_, now - pendingSince_);
    done_ = true;
  }
  // How long the picture on screen now has been there.
  int64_t heldNowNs() const {
    return pending_ && host_.screen().changes == pendingChanges_ ? host_.nowNs() - pendingSince_ : 0;
  }
  const Screen* longest() const { return held_.longest(); }

 private:
  SimHost& host_;
  LongestHeld held_;
  std::unique_ptr<Screen> pending_;
  uint64_t pendingChanges_ = 0;
  int64_t pendingSince_ = 0;
  bool done_ = false;
};

// True when the screen shows more than one colour: something is drawn.
bool HoldsAnything(const Screen& screen) {
  for (uint8_t p : screen.pixels)
    if ((p & 15) != (screen.pixels[0] & 15)) return true;
  return false;
}

PlayedToEnd PlayToEnd(const MessageBuffer& message, int lastRow, const ThumbnailSource& source,
                      double cpuSeconds = std::numeric_limits<double>::infinity()) {
  FilmSource played;
  played.dir = source.folder;
  played.dataDir = source.dataDir;
  played.message = &message;
  played.lastRow = lastRow;
  auto host = std::make_unique<SimHost>(HeadlessOptions(played, 3600));
  PlayedToEnd out;
  HeldWatch watch(*host);
  // The bound of work: past cpuSeconds of this thread's processor time the
  // playing stops where it is.
  const double startCpu = ThreadCpuSeconds();
  std::function<void()> look = [&] {
    if (ThreadCpuSeconds() - startCpu > cpuSeconds) {
      out.cut = true;
      throw HostShutdown{0};
    }
    watch.look();
    host->setAlarm(host->nowNs() + kLookStepNs, look);
  };
  host->setAlarm(0, look);
  RunHeadless(played, *host, [&] {
    // The picture the last line left, up to the clear: the end of what a
    // viewer sees of this message.
    watch.look();
    const bool drawn = HoldsAnything(host->screen());
    out.lastLinesCleared = drawn && watch.heldNowNs() < kReadableNs;
    watch.finish(host->nowNs());
  });
  out.ns = host->nowNs();
  watch.finish(out.ns);
  out.still = watch.longest() ? *watch.longest() : host->screen();
  return out;
}

}  // namespace

MessageStill MessageStillOf(const MessageBuffer& message, int lastRow, const ThumbnailSource& source,
                            double cpuSeconds) {
  const PlayedToEnd played = PlayToEnd(message, lastRow, source, cpuSeconds);
  return {HalfSizePng(played.still), played.lastLinesCleared, static_cast<double>(played.ns) / 1e9, played.cut};
}

double MessagePlaySeconds(const MessageBuffer& message, int lastRow, const ThumbnailSource& source) {
  return static_cast<double>(PlayToEnd(message, lastRow, source).ns) / 1e9;
}

}  // namespace glowtype
