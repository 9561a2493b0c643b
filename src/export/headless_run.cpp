#include "export/headless_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>

#include "export/interruption.h"
#include "frame/interface_font.h"
#include "frame/step_texts.h"
#include "platform/ascii_case.h"
#include "platform/disk_error.h"
#include "platform/files.h"
#include "platform/held_temporary.h"
#include "player/effects.h"
#include "player/player.h"
#include "program/program.h"
#include "show/quickshow_file.h"
#include "show/run_show.h"
#include "show/show_cursor.h"
#include "show/show_loop.h"

namespace glowtype {

namespace {

namespace fs = std::filesystem;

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

  static void RemoveLeftovers(const fs::path& temp) {
    std::error_code ec;
    // Only this user's: the temporary folder is everyone's.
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

}  // namespace

void RunHeadless(const FilmSource& source, SimHost& host, const std::function<void()>& beforeEndClear) {
  std::unique_ptr<ScratchFolder> scratch;
  if (source.kind == FilmSource::Kind::Script) scratch = std::make_unique<ScratchFolder>(source.dir);
  Files files(scratch ? scratch->path() : source.dir, source.dataDir);
  Machine m(host, files);
  m.random.seed(host.randomSeed());
  try {
    if (source.kind == FilmSource::Kind::Script) {
      host.setScript(source.tokens);
      RunProgram(m, "");
      return;
    }
    if (source.message) {
      // A message given in memory plays once, as its still picture always
      // has: on a fresh graphics screen with the fade reference filled.
      m.screen.setGraphicsMode();
      auto player = std::make_unique<PlayerState>();
      FillFadeReference(player->fadeTable);
      auto played = std::make_unique<MessageBuffer>(*source.message);
      PlayMessage(m, *player, *played, source.lastRow, 1, beforeEndClear);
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


SimOptions HeadlessOptions(const FilmSource& source, double maxSeconds) {
  SimOptions o;
  o.seed = source.seed;
  o.startTime_s = source.startTime_s;
  o.maxSeconds = maxSeconds;
  o.writeCaptures = false;
  return o;
}

}  // namespace glowtype
