// Scenario runs of the whole program on the simulated host: a temporary
// current folder for the program, and runs of glowtype-sim in it that give
// back what a user would see at the end (the text grid, the pixels, the
// colour registers) and the exit status.
//
//   SimFolder folder;
//   folder.writeFile("config.dat", bytes);
//   SimResult r = folder.run("Down Down Enter wait:500 Esc stop");
//   EXPECT_TRUE(r.contains("Main Menu"));
//   EXPECT_EQ(folder.readFile("HELLO.MES"), expected);
//
// Set GLOWTYPE_KEEP_SIM=1 to keep the folders (their paths go to stderr).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace glowtype {

struct SimResult {
  int status = -1;                 // the exit status (124 time limit, 0 stop)
  std::vector<std::string> text;   // the 30 lines of 80 characters, UTF-8
  std::vector<uint8_t> pixels;     // 640x480 colour indices, row by row
  std::vector<uint8_t> dac;        // 48 bytes: red, green, blue of registers 0-15
  std::string stdoutText;          // what the program printed besides the grid
  std::string stderrText;

  // The colour index of pixel (x, y), -1 off the screen or without a capture.
  int pixel(int x, int y) const {
    if (x < 0 || x >= 640 || y < 0 || y >= 480 || pixels.size() != 640u * 480u) return -1;
    return pixels[static_cast<size_t>(y) * 640 + x];
  }
  // Text row r, 1-based as the screens give them ("" outside 1-30).
  std::string textRow(int r) const {
    return r >= 1 && r <= static_cast<int>(text.size()) ? text[r - 1] : std::string();
  }
  // True when some text row holds s.
  bool contains(const std::string& s) const {
    for (const std::string& line : text)
      if (line.find(s) != std::string::npos) return true;
    return false;
  }
  // The whole grid, one line per row, for failure messages.
  std::string screen() const {
    std::string all;
    for (const std::string& line : text) all += line + "\n";
    return all;
  }
};

class SimFolder {
 public:
  SimFolder() : dir_(MakeTempDir("glowtype-run")), captures_(MakeTempDir("glowtype-capture")) {}
  ~SimFolder() {
    std::error_code ec;
    if (const char* keep = std::getenv("GLOWTYPE_KEEP_SIM"); keep && *keep) {
      std::fprintf(stderr, "kept %s and %s\n", dir_.c_str(), captures_.c_str());
      return;
    }
    std::filesystem::remove_all(dir_, ec);
    std::filesystem::remove_all(captures_, ec);
  }
  SimFolder(const SimFolder&) = delete;
  SimFolder& operator=(const SimFolder&) = delete;

  // The program's current folder.
  const std::string& dir() const { return dir_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream out(path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path(name));
  }
  // The bytes of a file of the folder, by its exact name ("" when missing).
  std::string readFile(const std::string& name) const { return ReadAll(path(name)); }
  // True when a file of exactly this name is in the folder.
  bool exists(const std::string& name) const {
    std::error_code ec;
    return std::filesystem::exists(path(name), ec);
  }
  // The names in the folder, sorted.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  // Later runs are made as the user nobody when the tests run as root (who
  // may read any file), with both folders handed to nobody: for runs
  // that need a file that cannot be read (chmod:000=FILE).
  void runUnprivileged() { unprivileged_ = true; }

  // Runs glowtype-sim in the folder with the given tokens; extraArgs come
  // after ours (for example {"--start-time", "23:59:00"} or {"--", "S"}).
  SimResult run(const std::string& keys, const std::vector<std::string>& extraArgs = {}) const {
    const std::string raw = captures_ + "/screen.raw";
    const std::string out = captures_ + "/stdout.txt";
    const std::string err = captures_ + "/stderr.txt";
    std::error_code ec;
    std::filesystem::remove(raw, ec);

    std::vector<std::string> args = {GLOWTYPE_SIM_PATH, "--dir", dir_, "--keys", keys, "--raw", raw, "--text"};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    if (unprivileged_ && geteuid() == 0) {
      for (const std::string& folder : {dir_, captures_}) HandToNobody(folder);
      args.insert(args.begin(), {"/usr/bin/setpriv", "--reuid=" + std::to_string(kNobody),
                                 "--regid=" + std::to_string(kNobody), "--clear-groups"});
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error(std::string("cannot start ") + GLOWTYPE_SIM_PATH);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }

    SimResult r;
    r.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    r.stderrText = ReadAll(err);
    // --text puts the 30 grid lines last on stdout.
    std::vector<std::string> lines;
    std::istringstream stdoutLines(ReadAll(out));
    for (std::string line; std::getline(stdoutLines, line);) lines.push_back(line);
    const size_t gridStart = lines.size() >= 30 ? lines.size() - 30 : lines.size();
    for (size_t i = 0; i < gridStart; ++i) r.stdoutText += lines[i] + "\n";
    r.text.assign(lines.begin() + static_cast<std::ptrdiff_t>(gridStart), lines.end());
    const std::string bytes = ReadAll(raw);
    if (bytes.size() == 640u * 480u + 48u) {
      r.pixels.assign(bytes.begin(), bytes.begin() + 640 * 480);
      r.dac.assign(bytes.begin() + 640 * 480, bytes.end());
    }
    return r;
  }

 private:
  static constexpr unsigned kNobody = 65534;
  static void HandToNobody(const std::string& folder) {
    if (::chown(folder.c_str(), kNobody, kNobody) != 0) throw std::runtime_error("cannot hand " + folder + " over");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) throw std::runtime_error("cannot hand over a file");
  }
  static std::string MakeTempDir(const std::string& stem) {
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    return pattern;
  }
  static std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
  std::string captures_;
  bool unprivileged_ = false;
};

}  // namespace glowtype
