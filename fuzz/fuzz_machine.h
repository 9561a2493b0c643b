// What every reader fuzz target shares: a folder of its own (made once per
// process, removed at exit) into which each input is written under the
// name the program reads, and a machine on the simulated host whose files
// are that folder, with the shipped data folder behind it. Reading through
// Files takes the same path as the program: name matching, size bounds and
// the data-folder fallback.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "frame/state.h"
#include "platform/files.h"
#include "platform/sim/sim_host.h"
#include "toolkit/machine.h"

namespace glowtype::fuzz {

struct FuzzMachine {
  FuzzMachine() : dir(MakeFolder()), host(Options()), files(dir, GLOWTYPE_DATA_DIR), m(host, files), g(m) {
    m.screen.setGraphicsMode();
  }
  ~FuzzMachine() {
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
  }

  // Replaces the folder's file `name` with bytes.
  void put(std::string_view name, std::string_view bytes) {
    std::ofstream out(dir + "/" + std::string(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
  }

  static std::string MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "glowtype-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
  }
  // Virtual time runs on across inputs; it never reaches a limit.
  static SimOptions Options() {
    SimOptions o;
    o.maxSeconds = std::numeric_limits<double>::infinity();
    return o;
  }

  std::string dir;
  SimHost host;
  Files files;
  Machine m;
  Glowtype g;  // the program state, for the readers that fill it
};

// One machine per process, made at the first input; the host holds a
// whole frame, so it lives on the heap.
inline FuzzMachine& Shared() {
  static const auto machine = std::make_unique<FuzzMachine>();
  return *machine;
}

inline std::string_view Bytes(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace glowtype::fuzz
