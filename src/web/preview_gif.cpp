/*
 * Plays a message's film frame by frame into a GIF held in memory; a throw from the frame callback
 * ends it early, and the sink is finished on both ways out.
 */
#include "web/preview_gif.h"

#include <cstdint>

#include "export/film.h"
#include "export/gif_writer.h"
#include "export/layout.h"
#include "platform/background_threads.h"
#include "platform/screen.h"

namespace glowtype {

namespace {

// Thrown from the frame callback to end the film where it is.
struct FilmCut {};

}  // namespace

MessagePreview MessagePreviewGif(const std::string& folder, const std::string& dataDir, const std::string& file,
                                 const PreviewBounds& bounds) {
  FilmSource source;
  source.kind = FilmSource::Kind::Message;
  source.dir = folder;
  source.dataDir = dataDir;
  source.name = file.substr(0, file.size() - 4);
  MessagePreview out;
  GifWriter sink(LayoutFor(kScreenWidth, kScreenHeight), bounds.fps, nullptr, &out.gif);
  // The bound as a frame count: 60 seconds at 10 frames per second make 600.
  const int64_t maxFrames = static_cast<int64_t>(bounds.filmSeconds * bounds.fps);
  const double startCpu = ThreadCpuSeconds();
  int64_t frames = 0;
  try {
    // Counted in the callback too, since a throw skips the assignment of PlayFilm's return value
    // and the length below needs the count.
    frames = PlayFilm(source, bounds.fps, 0, sink, [&](int64_t done) {
      frames = done;
      if (done >= maxFrames || out.gif.size() >= bounds.gifBytes || ThreadCpuSeconds() - startCpu > bounds.cpuSeconds)
        throw FilmCut{};
    });
  } catch (const FilmCut&) {
    out.cut = true;
  }
  sink.finish();
  out.seconds = static_cast<double>(frames) / bounds.fps;
  return out;
}

}  // namespace glowtype
