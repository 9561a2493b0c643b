// The rooms of src/ include each other by one table, lower rooms never
// the ones above them. Only the platform layer touches the machine: SDL and libsystemd only in
// the SDL host, the real clock, sleeping and the file system only under
// src/platform (and in the export, which writes files of its own and
// times itself, and in the web program's transport, which runs its own
// workers).
// FFmpeg's libraries and giflib only in the export, so that the core
// builds without them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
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

// Which room of src/ may include the headers of which. A room names the
// rooms below it whole, and of a room it does not sit on, the one data or
// flow header it needs (the program state holds the subsystems' tables; a
// message screen ends by the flow's exceptions). So an arrow upward (a
// lower room calling a screen above it) fails here until the table says
// so. A room not in the table fails too: a new one gets its row.
const std::map<std::string, std::set<std::string>>& RoomTable() {
  static const std::map<std::string, std::set<std::string>> table = {
      {"platform", {}},
      {"platform/sim", {"platform"}},
      {"platform/sdl", {"platform"}},
      {"toolkit", {"platform"}},
      {"player", {"platform", "toolkit", "message/message_buffer.h"}},
      {"setup", {"platform", "toolkit", "player/stroke_font.h"}},
      {"message", {"platform", "toolkit", "frame/flow.h", "frame/step_texts.h"}},
      {"frame",
       {"platform", "toolkit", "setup/program_config.h", "player/player_state.h", "player/effects.h",
        "message/edit_state.h", "show/show_settings.h"}},
      {"show", {"platform", "toolkit", "frame", "message", "player"}},
      {"editor", {"platform", "toolkit", "frame", "message", "player", "setup/program_config.h"}},
      {"sign", {"platform", "toolkit", "frame", "message", "show", "player/player_state.h"}},
      {"program", {"platform", "toolkit", "frame", "message", "player", "show", "editor", "setup", "sign"}},
      {"export", {"platform", "platform/sim", "toolkit", "frame", "message", "player", "show", "program"}},
      {"web",
       {"platform", "platform/sim", "toolkit", "message", "player", "show", "setup", "sign", "export",
        "editor/master_apply.h"}},
      {"app",
       {"platform", "platform/sim", "toolkit", "frame", "message", "player", "show", "editor", "setup", "sign",
        "program", "export", "web"}},
      {"app/sdl", {"app", "platform", "platform/sdl", "toolkit", "program"}},
  };
  return table;
}

// The room of a path below src/ ("show/run_show.h" -> "show"); the two
// hosts are rooms of their own, and so is the SDL program's main, the one
// file of app/ that may reach the SDL host.
std::string RoomOf(const std::string& path) {
  for (const char* host : {"platform/sim/", "platform/sdl/"})
    if (path.starts_with(host)) return std::string(host, std::char_traits<char>::length(host) - 1);
  if (path.starts_with("app/sdl_")) return "app/sdl";
  return path.substr(0, path.find('/'));
}

TEST(Layering, EachRoomIncludesOnlyTheRoomsItsRowNames) {
  const fs::path src = fs::path(GLOWTYPE_SOURCE_DIR) / "src";
  const std::regex ours(R"re(^\s*#\s*include\s*"([a-z_]+/[a-z_/]+\.h)")re");
  const auto& table = RoomTable();
  int arrows = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    const std::string rel = fs::relative(entry.path(), src).generic_string();
    const std::string room = RoomOf(rel);
    const auto row = table.find(room);
    ASSERT_NE(row, table.end()) << rel << ": the room " << room << " has no row in the table";
    std::ifstream in(entry.path());
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
      ++lineNo;
      std::smatch match;
      if (!std::regex_search(line, match, ours)) continue;
      const std::string header = match[1];
      const std::string to = RoomOf(header);
      if (to == room) continue;
      ++arrows;
      EXPECT_TRUE(table.contains(to)) << rel << ":" << lineNo << ": " << header << " is in no room of the table";
      EXPECT_TRUE(row->second.contains(to) || row->second.contains(header))
          << rel << ":" << lineNo << ": " << room << " may not include " << header;
    }
  }
  EXPECT_GT(arrows, 100);
}

TEST(Layering, TheRoomTableHasNoRoomAboveItself) {
  // A room's row never reaches, through the rooms it names whole, back to
  // the room itself.
  const auto& table = RoomTable();
  for (const auto& [room, row] : table) {
    std::set<std::string> seen;
    std::vector<std::string> todo(row.begin(), row.end());
    while (!todo.empty()) {
      const std::string next = todo.back();
      todo.pop_back();
      if (next.ends_with(".h") || !seen.insert(next).second) continue;
      ASSERT_NE(next, room) << room << " sits on itself";
      const auto it = table.find(next);
      ASSERT_NE(it, table.end()) << room << " names " << next << ", which has no row";
      todo.insert(todo.end(), it->second.begin(), it->second.end());
    }
  }
}

}  // namespace
}  // namespace glowtype
