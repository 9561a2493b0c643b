// Only the platform layer touches the machine: SDL and libsystemd only in
// the SDL host, the real clock, sleeping and the file system only under
// src/platform (and in the export, which writes files of its own and
// times itself, and in the web program's transport, which runs its own
// workers).
// FFmpeg's libraries and giflib only in the export, so that the core
// builds without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace glowtype {
namespace {

namespace fs = std::filesystem;

TEST(Layering, OnlyThePlatformIncludesSdlClocksThreadsOrTheFileSystem) {
  const fs::path src = fs::path(GLOWTYPE_SOURCE_DIR) / "src";
  // libsystemd (sd_notify) belongs with SDL, in the SDL host alone.
  const std::regex sdl(R"(^\s*#\s*include\s*[<"](SDL|systemd/))");
  const std::regex machine(R"(^\s*#\s*include\s*<(chrono|thread|filesystem)>)");
  const std::regex media(R"(^\s*#\s*include\s*[<"](libav|libsw|gif_lib))");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    ++files;
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    const bool inPlatform = rel.starts_with("platform/");
    const bool inSdlHost = rel.starts_with("platform/sdl/");
    const bool inExport = rel.starts_with("export/");
    const bool inWebTransport = rel.starts_with("web/http_");
    std::ifstream in(entry.path());
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      if (!inSdlHost) {
        EXPECT_FALSE(std::regex_search(line, sdl)) << rel << ":" << lineNo << ": " << line;
      }
      if (!inPlatform && !inExport && !inWebTransport) {
        EXPECT_FALSE(std::regex_search(line, machine)) << rel << ":" << lineNo << ": " << line;
      }
      if (!inExport) {
        EXPECT_FALSE(std::regex_search(line, media)) << rel << ":" << lineNo << ": " << line;
      }
    }
  }
  EXPECT_GT(files, 20);
}

// The web program's libraries stay in the web program: the core and the
// program of the hosts build without them.
TEST(Layering, OnlyTheWebProgramIncludesHttplibOrNlohmannJson) {
  const fs::path src = fs::path(GLOWTYPE_SOURCE_DIR) / "src";
  const std::regex web(R"(^\s*#\s*include\s*[<"](httplib\.h|nlohmann/))");
  int hits = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    const bool allowed = rel.starts_with("web/") || rel.starts_with("app/web_");
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (!std::regex_search(line, web)) continue;
      ++hits;
      EXPECT_TRUE(allowed) << rel << ": " << line;
    }
  }
  EXPECT_GT(hits, 0);
}

}  // namespace
}  // namespace glowtype
