#include "export/export.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "export/cut_sink.h"
#include "export/export_error.h"
#include "export/film.h"
#include "export/gif_writer.h"
#include "export/interruption.h"
#include "export/layout.h"
#include "export/png_frames.h"
#include "export/poster_sink.h"
#include "export/progress.h"
#include "export/video_writer.h"
#include "message/message_file.h"
#include "platform/disk_error.h"
#include "platform/files.h"
#include "platform/held_temporary.h"
#include "show/quickshow_file.h"
#include "toolkit/strings.h"

namespace glowtype {

namespace {

namespace fs = std::filesystem;

// Reads every file the film will play, so that a missing or damaged one is
// named before anything is written.
void CheckReadable(Files& files, const std::string& message) {
  auto buffer = std::make_unique<MessageBuffer>();
  try {
    readMessageForPlayer(files, message, *buffer);
  } catch (const DiskError& e) {
    throw ExportError(message + ".MES cannot be played: " + e.what());
  }
}

FilmSource SourceOf(const ExportRequest& r) {
  if (r.fps < 1 || r.fps > 240) throw ExportError("the frame rate is 1 to 240 frames a second");
  if (!(r.from >= 0) || !(r.to >= 0) || r.from > 86'400 || r.to > 86'400)
    throw ExportError("--from and --to are 0 to 86400 seconds");
  if (r.to > 0 && r.to <= r.from) throw ExportError("--to comes after --from");
  if (r.to > 0 && r.seconds > 0) throw ExportError("give the end with --to or the length with --seconds, not both");
  if (r.rounds < 1) throw ExportError("the rounds are 1 or more");
  if (!(r.seconds >= 0) || r.seconds > 86'400) throw ExportError("the length is 0 to 86400 seconds");
  if (!Files::isDirectory(r.dir)) throw ExportError(r.dir + " is not a folder");
  FilmSource s;
  s.dir = r.dir;
  s.dataDir = r.dataDir;
  s.rounds = r.rounds;
  s.seed = r.seed;
  s.startTime_s = r.startTime_s;
  s.onePass = r.seconds == 0 && r.to == 0;
  if (r.input.empty()) {
    s.kind = FilmSource::Kind::Script;
    s.limit_s = kScriptFilmSeconds;
    try {
      s.tokens = ParseSimTokens(r.script);
    } catch (const SimScriptError& e) {
      throw ExportError(std::string("the script: ") + e.what());
    }
    return s;
  }
  if (r.input.find('/') != std::string::npos) throw ExportError(r.input + ": the input is a file of the folder");
  Files files(r.dir, r.dataDir);
  const std::string upper = UpperCase(r.input);
  if (upper.ends_with(".MES")) {
    s.kind = FilmSource::Kind::Message;
    s.name = r.input.substr(0, r.input.size() - 4);
    if (!IsValidMessageName(s.name)) throw ExportError(r.input + " is not a message name (1 to 8 letters and digits)");
    CheckReadable(files, s.name);
    return s;
  }
  if (upper == UpperCase(kQuickShowFile) || upper.ends_with(".SHW")) {
    s.kind = FilmSource::Kind::Show;
    s.name = r.input;
    ShowSettings settings;
    ShowList list;
    try {
      loadQuickShow(files, settings, list, r.input);
    } catch (const DiskError& e) {
      throw ExportError(r.input + " cannot be played: " + e.what());
    }
    for (int i = 1; i <= settings.messageCount; ++i) CheckReadable(files, list[i]);
    return s;
  }
  throw ExportError(r.input + ": the input is a message NAME.MES or a show fileconf.dat or NAME.SHW");
}

// The frames of the film that are played: from the start to the end of
// the stretch asked for; 0 for the input's own length, which its one run
// finds (the program would otherwise run twice, a script in two copies of
// the folder). Every frame whose time is before the end: a length shorter
// than a frame is one frame.
int64_t FrameCount(const ExportRequest& r) {
  const double end = r.to > 0 ? r.to : r.seconds > 0 ? r.from + r.seconds : 0;
  return end > 0 ? FramesOf(std::llround(end * 1e9), r.fps) : 0;
}

// The first frame of the stretch asked for: the first whose time is at or
// after `from`.
int64_t FirstFrame(const ExportRequest& r) { return r.from > 0 ? FramesOf(std::llround(r.from * 1e9), r.fps) : 0; }

// The frame size asked for, or the format's own (on its side when the
// picture is turned on its side).
FrameLayout LayoutOf(const ExportRequest& r, ExportFormat format) {
  int width = r.width, height = r.height;
  if (width == 0 && height == 0) {
    width = format == ExportFormat::Gif ? kScreenWidth : 1280;
    height = format == ExportFormat::Gif ? kScreenHeight : 960;
    if (Sideways(r.rotation)) std::swap(width, height);
  }
  return LayoutFor(width, height, r.scaling, r.rotation);
}

void CheckFrameSize(const ExportRequest& r, ExportFormat format) {
  if (r.rotation != 0 && r.rotation != 90 && r.rotation != 180 && r.rotation != 270)
    throw ExportError("the rotation is 0, 90, 180 or 270 degrees");
  if (format == ExportFormat::PngFrames && r.rotation != 0)
    throw ExportError("PNG frames are 640x480, the screen's own pixels: a rotation is for video and GIF");
  if (r.width == 0 && r.height == 0) return;
  if (format == ExportFormat::PngFrames)
    throw ExportError("PNG frames are 640x480, the screen's own pixels: a size is for video and GIF");
  // The screen must fit at its own size as it lies; on its side it is 480x640.
  const bool sideways = Sideways(r.rotation);
  const int leastWidth = sideways ? kScreenHeight : kScreenWidth, leastHeight = sideways ? kScreenWidth : kScreenHeight;
  if (r.width < leastWidth || r.height < leastHeight || r.width > 7680 || r.height > 4320)
    throw ExportError(sideways ? "the size is 480x640 to 7680x4320 with --rotate 90 or 270"
                               : "the size is 640x480 to 7680x4320");
  if (format != ExportFormat::Gif && (r.width % 2 != 0 || r.height % 2 != 0))
    throw ExportError("a video's width and height are even");
}

// Plays the film into the sink, with the progress asked for: the stretch
// asked for, and the frame held longest written to posterPath ("" for
// none).
void Render(const ExportRequest& r, const FilmSource& source, FrameSink& sink, const std::string& posterPath = "") {
  const int64_t frames = FrameCount(r);
  const int64_t first = FirstFrame(r);
  std::unique_ptr<PosterSink> poster;
  FrameSink* into = &sink;
  if (!posterPath.empty()) into = (poster = std::make_unique<PosterSink>(*into, posterPath)).get();
  std::unique_ptr<CutSink> cut;
  if (first > 0) into = (cut = std::make_unique<CutSink>(*into, first, std::llround(r.from * 1e9), r.fps)).get();
  Progress progress(Progress::StyleFor(stderr, r.quiet), frames, r.fps);
  if (PlayFilm(source, r.fps, frames, *into, [&](int64_t done) { progress.update(done); }) < 1)
    throw ExportError("the film would have no frames");
  StopIfInterrupted();
  into->finish();
  progress.finish();
}

// The film as an animated GIF, into the file, or into bytes when there is
// no file.
void RenderGif(const ExportRequest& r, const FilmSource& source, std::FILE* file, std::string* bytes,
               const std::string& posterPath = "") {
  GifWriter sink(LayoutOf(r, ExportFormat::Gif), r.fps, file, bytes);
  Render(r, source, sink, posterPath);
}

// The checks of a request for the format, and what it plays. A script
// without a stop token and no length given is told to the caller.
FilmSource CheckedSource(const ExportRequest& r, ExportFormat format) {
  CheckFrameSize(r, format);
  FilmSource source = SourceOf(r);
  const auto isStop = [](const SimToken& t) { return t.kind == SimToken::Kind::Stop; };
  if (r.onScriptWithoutStop && source.kind == FilmSource::Kind::Script && source.onePass &&
      std::none_of(source.tokens.begin(), source.tokens.end(), isStop))
    r.onScriptWithoutStop();
  return source;
}

// A frames folder holds nothing but frame-NNNNNN.png files: those are the
// only files an export replaces or removes there.
bool IsFrameFile(const fs::directory_entry& entry) {
  const std::string name = entry.path().filename().string();
  constexpr std::string_view kHead = "frame-", kTail = ".png";
  if (name.size() < kHead.size() + 6 + kTail.size() || !name.starts_with(kHead) || !name.ends_with(kTail)) return false;
  const std::string digits = name.substr(kHead.size(), name.size() - kHead.size() - kTail.size());
  std::error_code ec;
  return digits.find_first_not_of("0123456789") == std::string::npos && entry.symlink_status(ec).type() == fs::file_type::regular;
}

// The frames folder's own entries, sorted; refused, naming the first
// entry that is not a frame, when it holds anything else.
std::vector<fs::path> FramesIn(const fs::path& folder, const std::string& output) {
  std::vector<fs::directory_entry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  if (ec) throw ExportError("cannot write " + output + ": " + ec.message());
  std::sort(entries.begin(), entries.end());
  std::vector<fs::path> frames;
  for (const fs::directory_entry& entry : entries) {
    if (!IsFrameFile(entry))
      throw ExportError("cannot write " + output + ": it holds " + entry.path().filename().string() +
                        ", and a frames folder is written only when it holds nothing but frame-NNNNNN.png files");
    frames.push_back(entry.path());
  }
  return frames;
}

// The output being written: a temporary file or folder beside it
// (".NAME.part-XXXXXX"), held while it is written, put in place of the
// output once complete, removed when the export fails or is interrupted.
// Those an export killed outright left are removed by the next one of the
// same output.
class TemporaryOutput {
 public:
  TemporaryOutput(const std::string& output, bool folder) : output_(output), folder_(folder) {
    fs::path target(output);
    while (target.has_filename() == false && target.has_parent_path() && target != target.root_path())
      target = target.parent_path();
    target_ = target;
    const fs::path parent = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    if (!fs::is_directory(parent)) throw ExportError("cannot write " + output + ": no folder " + parent.string());
    std::error_code ec;
    if (folder_ && fs::exists(target_, ec) && !fs::is_directory(target_, ec))
      throw ExportError("cannot write " + output + ": it is a file, not a folder");
    if (!folder_ && fs::is_directory(target_, ec)) throw ExportError("cannot write " + output + ": it is a folder");
    if (folder_ && fs::exists(target_, ec)) FramesIn(target_, output_);

    const std::string prefix = "." + target_.filename().string() + ".part-";
    const HeldKind kind = folder_ ? HeldKind::Folder : HeldKind::File;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.starts_with(prefix) && name.size() == prefix.size() + 6) RemoveUnlessHeld(it->path(), kind);
    }
    const mode_t mask = umask(0);
    umask(mask);
    for (int attempt = 0; fd_ < 0 && attempt < 16; ++attempt) {
      path_ = (parent / (prefix + RandomLetters(6))).string();
      fd_ = folder_ ? CreateHeldFolder(path_) : CreateHeldFile(path_, 0666);
      if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
      const int error = errno;
      path_.clear();
      throw ExportError("cannot write in " + parent.string() + ": " + SystemReason(error));
    }
    // A folder is made private; the output gets the usual mode.
    if (folder_) chmod(path_.c_str(), 0777 & ~mask);
  }
  ~TemporaryOutput() {
    if (!path_.empty()) {
      std::error_code ec;
      fs::remove_all(path_, ec);
    }
    if (fd_ >= 0) close(fd_);
  }
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  const std::string& path() const { return path_; }

  // Puts the finished output in place of the old one.
  void commit() {
    std::error_code ec;
    if (!folder_ || !fs::exists(target_, ec)) {
      fs::rename(path_, target_, ec);
      if (ec) throw ExportError("cannot write " + target_.string() + ": " + ec.message());
      path_.clear();
      return;
    }
    // An existing frames folder stays (with its own mode and owner): the
    // new frames replace the old ones, and old frames beyond the new last
    // are removed. It is looked at again, in case something was put there
    // meanwhile.
    const std::vector<fs::path> old = FramesIn(target_, output_);
    std::set<fs::path> fresh;
    for (const fs::path& frame : FramesIn(path_, output_)) {
      fs::rename(frame, target_ / frame.filename(), ec);
      if (ec) throw ExportError("cannot replace " + (target_ / frame.filename()).string() + ": " + ec.message());
      fresh.insert(frame.filename());
    }
    for (const fs::path& frame : old)
      if (!fresh.contains(frame.filename())) fs::remove(frame, ec);
  }

 private:
  std::string output_;
  bool folder_;
  fs::path target_;
  std::string path_;
  int fd_ = -1;
};

// An open FILE closed on every way out.
struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

void RunExport(const ExportRequest& r) {
  const std::optional<ExportFormat> format = FormatOfPath(r.output);
  if (!format) throw ExportError(r.output + ": the output is " + kExportFormats);
  if (!r.poster.empty() && !UpperCase(r.poster).ends_with(".PNG"))
    throw ExportError(r.poster + ": the poster is a NAME.png");
  const FilmSource source = CheckedSource(r, *format);
  TemporaryOutput out(r.output, *format == ExportFormat::PngFrames);
  std::unique_ptr<TemporaryOutput> poster;
  if (!r.poster.empty()) poster = std::make_unique<TemporaryOutput>(r.poster, false);
  const std::string posterPath = poster ? poster->path() : "";
  if (*format == ExportFormat::PngFrames) {
    PngFrames sink(out.path());
    Render(r, source, sink, posterPath);
  } else if (*format != ExportFormat::Gif) {
    const auto kind = *format == ExportFormat::Mp4 ? VideoWriter::Kind::Mp4 : VideoWriter::Kind::WebM;
    VideoWriter sink(kind, out.path(), LayoutOf(r, *format), r.fps, {r.threads, r.quality, r.sound});
    Render(r, source, sink, posterPath);
  } else {
    FilePtr file(std::fopen(out.path().c_str(), "wb"));
    if (!file) throw ExportError("cannot write " + r.output + ": " + SystemReason(errno));
    RenderGif(r, source, file.get(), nullptr, posterPath);
    std::FILE* f = file.release();
    errno = 0;
    const bool failed = std::ferror(f) != 0;
    const int error = errno;
    if (std::fclose(f) != 0 || failed)
      throw ExportError("cannot write " + r.output + ": " + SystemReason(failed && error != 0 ? error : errno));
  }
  out.commit();
  if (poster) poster->commit();
}

template <typename Work>
bool Reported(Work&& work, std::string* error) {
  try {
    work();
    return true;
  } catch (const std::exception& e) {  // ExportError and DiskError among them
    if (error) *error = e.what();
  }
  return false;
}

}  // namespace

std::optional<ExportFormat> FormatOfPath(const std::string& path) {
  // Tested first, so a folder named clip.gif/ still gets PNG frames.
  if (!path.empty() && path.back() == '/') return ExportFormat::PngFrames;
  const std::string upper = UpperCase(path);
  // Without a slash rfind gives npos, and npos + 1 wraps to 0: the whole path is the base. The
  // size tests below refuse a name that is only an extension, such as /tmp/.gif.
  const std::string base = upper.substr(upper.rfind('/') + 1);
  if (base.size() > 4 && base.ends_with(".GIF")) return ExportFormat::Gif;
  if (base.size() > 4 && base.ends_with(".MP4")) return ExportFormat::Mp4;
  if (base.size() > 5 && base.ends_with(".WEBM")) return ExportFormat::WebM;
  return std::nullopt;
}

bool ExportMessage(const ExportRequest& request, std::string* error) {
  return Reported([&] { RunExport(request); }, error);
}

bool ExportGifBytes(const ExportRequest& request, std::string* gif, std::string* error) {
  return Reported(
      [&] {
        std::string bytes;
        RenderGif(request, CheckedSource(request, ExportFormat::Gif), nullptr, &bytes);
        *gif = std::move(bytes);
      },
      error);
}

}  // namespace glowtype
