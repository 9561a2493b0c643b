#include "export/film.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>

#include "program/program.h"
#include "frame/interface_font.h"
#include "frame/step_texts.h"
#include "export/interruption.h"
#include "platform/ascii_case.h"
#include "platform/files.h"
#include "platform/held_temporary.h"
#include "show/quickshow_file.h"
#include "show/run_show.h"
#include "show/show_cursor.h"
#include "show/show_loop.h"

namespace glowtype {

namespace {

namespace fs = std::filesystem;

constexpr int64_t kNsPerSecond = 1'000'000'000;

// Hidden files (an export being written) and films made before are no
// files of the program's and can be large: they are not copied.
bool Wanted(const std::string& name) {
  const std::string lower = AsciiLower(name);
  return !name.starts_with(".") && !lower.ends_with(".mp4") && !lower.ends_with(".webm") && !lower.ends_with(".gif");
}

// A copy of the folder's files for a script to run in: a film of the
// editor may save, and the export writes nothing into the message folder.
// It is held while the film runs; one that an export killed outright left
// is removed by the next.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& from) {
    const fs::path temp = fs::temp_directory_path();
    RemoveLeftovers(temp);
    for (int attempt = 0; fd_ < 0 && attempt < 16; ++attempt) {
      path_ = temp / (std::string(kPrefix) + RandomLetters(6));
      fd_ = CreateHeldFolder(path_);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) throw DiskError("cannot make a temporary folder");
    try {
      for (const auto& entry : fs::directory_iterator(from)) {
        StopIfInterrupted();
        if (entry.is_regular_file() && Wanted(entry.path().filename().string()))
          fs::copy_file(entry.path(), path_ / entry.path().filename());
      }
    } catch (const fs::filesystem_error& e) {
      remove();
      throw DiskError(std::string("cannot copy the folder: ") + e.what());
    } catch (...) {
      remove();
      throw;
    }
  }
  ~ScratchFolder() { remove(); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string path() const { return path_.string(); }

 private:
  static constexpr std::string_view kPrefix = "glowtype-export-";

  // Only this user's: the temporary folder is everyone's.
  static void RemoveLeftovers(const fs::path& temp) {
    std::error_code ec;
    for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
      struct stat st {};
      if (it->path().filename().string().starts_with(kPrefix) && ::lstat(it->path().c_str(), &st) == 0 &&
          st.st_uid == ::geteuid())
        RemoveUnlessHeld(it->path(), HeldKind::Folder);
    }
  }

  void remove() {
    if (fd_ < 0) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    ::close(fd_);
    fd_ = -1;
  }

  fs::path path_;
  int fd_ = -1;
};

// The text mode shows nothing but black, whatever its pixels hold.
const Screen& BlackScreen() {
  static const auto black = [] {
    auto s = std::make_unique<Screen>();
    s->setGraphicsMode();
    return s;
  }();
  return *black;
}

const Screen& Shown(const Screen& s) { return s.mode == VideoMode::Text ? BlackScreen() : s; }

// Runs the source's program on the host until it ends; a HostShutdown
// (the film's end, a stop token, the time limit) ends it too.
void RunSource(const FilmSource& source, SimHost& host) {
  std::unique_ptr<ScratchFolder> scratch;
  if (source.kind == FilmSource::Kind::Script) scratch = std::make_unique<ScratchFolder>(source.dir);
  Files files(scratch ? scratch->path() : source.dir, source.dataDir);
  Machine m(host, files);
  m.random.seed(host.randomSeed());
  try {
    if (source.kind == FilmSource::Kind::Script) {
      host.setScript(ParseSimTokens(source.script));
      RunProgram(m, "");
      return;
    }
    // A show or message plays as the program plays it, with only what the
    // player and the show work with; dfont.fnt must be there as for the
    // program.
    auto font = std::make_unique<InterfaceFont>();
    LoadInterfaceFont(files, *font);
    auto player = std::make_unique<PlayerState>();
    auto message = std::make_unique<MessageBuffer>();
    if (source.kind == FilmSource::Kind::Message) {
      for (int r = 0; r < source.rounds; ++r) {
        ClearShowScreen(m, *player);
        PlayShowMessage(m, *player, *message, source.name);
      }
      return;
    }
    auto show = std::make_unique<ShowState>();
    loadQuickShow(files, show->show, show->showList, source.name);
    if (source.onePass) show->show = OnePass(show->show);
    Activity activity;
    RunShowLoop(m, *player, *show, *message, activity);
  } catch (const HostShutdown&) {
  }
}

SimOptions HostOptions(const FilmSource& source, double maxSeconds) {
  SimOptions o;
  o.seed = source.seed;
  o.startTime_s = source.startTime_s;
  o.maxSeconds = maxSeconds;
  o.writeCaptures = false;
  return o;
}

// Looks for an interruption every tenth of a virtual second of a run
// that gives no frames; look holds the alarm and lives as long as the run.
void WatchForInterruptions(SimHost& host, std::function<void()>& look) {
  static constexpr int64_t kStepNs = kNsPerSecond / 10;
  look = [&host, &look] {
    StopIfInterrupted();
    host.setAlarm(host.nowNs() + kStepNs, look);
  };
  host.setAlarm(kStepNs, look);
}

// What the program's end at end_ns adds: a message's last screen stays a second.
int64_t LengthAfter(const FilmSource& source, int64_t end_ns) {
  return end_ns + (source.kind == FilmSource::Kind::Message ? kNsPerSecond : 0);
}

}  // namespace

int64_t FilmLength(const FilmSource& source) {
  const bool script = source.kind == FilmSource::Kind::Script;
  // A show or message that never ends is cut at a day.
  auto host = std::make_unique<SimHost>(HostOptions(source, script ? source.limit_s : 86'400));
  std::function<void()> look;
  WatchForInterruptions(*host, look);
  RunSource(source, *host);
  return LengthAfter(source, host->nowNs());
}

int64_t PlayFilm(const FilmSource& source, int fps, int64_t frames, FrameSink& sink,
                 const std::function<void(int64_t)>& done) {
  const bool ownLength = frames == 0;
  const double limit = !ownLength                                 ? std::numeric_limits<double>::infinity()
                       : source.kind == FilmSource::Kind::Script ? static_cast<double>(source.limit_s)
                                                                 : 86'400.0;
  auto host = std::make_unique<SimHost>(HostOptions(source, limit));
  int64_t next = 0;
  auto giveTones = [&] {
    for (const SimTone& t : host->tones) sink.tone(t);
    host->tones.clear();
  };
  auto give = [&](const Screen& screen) {
    StopIfInterrupted();
    giveTones();
    sink.frame(Shown(screen), next);
    ++next;
    if (done) done(next);
  };
  std::function<void()> wake = [&] {
    give(host->screen());
    if (!ownLength && next >= frames) throw HostShutdown{0};
    host->setAlarm(FrameTimeNs(next, fps), wake);
  };
  host->setAlarm(0, wake);
  RunSource(source, *host);
  // The program ended before the film: its last screen stays.
  if (ownLength) frames = std::max(next, FramesOf(LengthAfter(source, host->nowNs()), fps));
  while (next < frames) give(host->screen());
  return frames;
}

}  // namespace glowtype
