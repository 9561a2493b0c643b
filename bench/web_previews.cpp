// The web program's pictures of a 10-line message (goals: the still
// thumbnail under 50 ms, the animated GIF preview under 1 s) and the size
// of the page's first load (goal: under 100 KB).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "export/export.h"
#include "message/message_file.h"
#include "web/message_json.h"
#include "web/thumbnail.h"

namespace {



// Ten text lines in every font, colours and justifications, at a speed
// (1 = 100% .. 4 = 25%).
std::unique_ptr<glowtype::MessageBuffer> TenLines(int speed) {
  nlohmann::json lines = nlohmann::json::array();
  const char* texts[] = {"GRAND OPENING", "Saturday 10 AM", "Coffee & cake", "for everyone", "Live music",
                         "Kids corner", "Free parking", "Main Street 12", "See you there!", "Glowtype"};
  for (int i = 0; i < 10; ++i)
    lines.push_back({{"kind", "text"}, {"text", texts[i]}, {"justify", 1 + i % 3}, {"textColor", 15 - i},
                     {"screenColor", i % 8}, {"speed", speed}, {"font", 1 + i % 5}, {"height", 1 + (i == 0)},
                     {"underline", i % 4 == 0}});
  return glowtype::MessageFromJson({{"lines", lines}});
}

void BM_ThumbnailOfTenLines(benchmark::State& state) {
  const auto message = TenLines(static_cast<int>(state.range(0)));
  const int lastRow = glowtype::lastNonEmptyRow(*message);
  for (auto _ : state)
    benchmark::DoNotOptimize(glowtype::MessageStillOf(*message, lastRow, {".", GLOWTYPE_DATA_DIR}).png);
}
BENCHMARK(BM_ThumbnailOfTenLines)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_GifPreviewOfTenLines(benchmark::State& state) {
  const std::string dir = std::filesystem::temp_directory_path() / ("glowtype-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto message = TenLines(static_cast<int>(state.range(0)));
  std::ofstream(dir + "/TEN.MES", std::ios::binary) << glowtype::formatMessageFile(*message);
  glowtype::ExportRequest r;
  r.dir = dir;
  r.dataDir = GLOWTYPE_DATA_DIR;
  r.input = "TEN.MES";
  r.fps = 10;
  r.width = 640;
  r.height = 480;
  r.seconds = glowtype::MessagePlaySeconds(*message, glowtype::lastNonEmptyRow(*message), {dir, GLOWTYPE_DATA_DIR}) + 1;
  std::string gif, error;
  for (auto _ : state)
    if (!glowtype::ExportGifBytes(r, &gif, &error)) state.SkipWithError(error.c_str());
  state.counters["gif_KB"] = static_cast<double>(gif.size()) / 1024;
  state.counters["film_s"] = r.seconds;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GifPreviewOfTenLines)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

// What a browser fetches on the first load: the page, its script and its
// style (the thumbnails come after, one by one).
void BM_PageFirstLoadBytes(benchmark::State& state) {
  size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (const char* f : {"index.html", "app.js", "style.css"})
      bytes += std::filesystem::file_size(std::filesystem::path(GLOWTYPE_DATA_DIR) / "web" / f);
  }
  state.counters["first_load_KB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_PageFirstLoadBytes);

}  // namespace
