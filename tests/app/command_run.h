// Runs a shell command for the tests of the programs' command lines.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace glowtype {

struct CommandRun {
  int status = -1;
  std::string output;  // stdout and stderr together
};

inline CommandRun RunCommand(const std::string& command) {
  CommandRun r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  std::array<char, 4096> chunk;
  while (size_t n = fread(chunk.data(), 1, chunk.size(), pipe)) r.output.append(chunk.data(), n);
  const int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace glowtype
