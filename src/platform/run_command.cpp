/*
 * Runs a program without a shell, gives it input on stdin, collects stdout and stderr together and
 * stops it at a time limit. RunCommand forks, learns through a pipe whether exec worked, then
 * alternates between asking for the child's exit and reading its output. The child leads a process
 * group, so one kill also reaches what it started in that group. CommandProblem puts the result
 * into words, empty for success.
 */
#include "platform/run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace glowtype {

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

void CloseBoth(int fds[2]) {
  close(fds[0]);
  close(fds[1]);
}

// The last line of the output that says something, for a failure's words.
std::string LastLine(const std::string& output) {
  size_t end = output.find_last_not_of(" \t\r\n");
  if (end == std::string::npos) return "";
  // For "a\nbad file\n\n" end is the last letter of "file" and start the newline after "a", which
  // gives "bad file".
  const size_t start = output.find_last_of('\n', end);
  std::string line = output.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
  if (line.size() > 200) line.resize(200);
  return line;
}

}  // namespace

CommandResult RunCommand(const std::vector<std::string>& argv, const std::string& input, double limitSeconds,
                         size_t maxOutput) {
  CommandResult result;
  result.limitSeconds = limitSeconds;
  if (argv.empty() || argv[0].empty()) {
    result.reason = "no command";
    return result;
  }
  // stdin is a socket so that writing to a child that has gone raises no
  // SIGPIPE (MSG_NOSIGNAL); a close-on-exec pipe tells an exec failure.
  int in[2], out[2], failed[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) {
    result.reason = std::strerror(errno);
    return result;
  }
  if (pipe2(out, O_CLOEXEC) != 0) {
    result.reason = std::strerror(errno);
    CloseBoth(in);
    return result;
  }
  if (pipe2(failed, O_CLOEXEC) != 0) {
    result.reason = std::strerror(errno);
    CloseBoth(in);
    CloseBoth(out);
    return result;
  }
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    result.reason = std::strerror(errno);
    CloseBoth(in);
    CloseBoth(out);
    CloseBoth(failed);
    return result;
  }
  if (pid == 0) {
    setpgid(0, 0);
    // An ignored signal stays ignored across exec, so the default is put back for the new program.
    signal(SIGPIPE, SIG_DFL);
    // The copies dup2 makes lack close-on-exec, so they stay open in the new program while the
    // originals close.
    dup2(in[1], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    execvp(args[0], args.data());
    const int error = errno;
    (void)!write(failed[1], &error, sizeof error);
    // _exit skips the exit handlers and unflushed stdio buffers copied from the parent.
    _exit(127);
  }
  setpgid(pid, pid);  // also here, so that the kill below reaches the group whichever runs first
  close(in[1]);
  close(out[1]);
  // While this end stayed open here, the read below would never see the end of the pipe.
  close(failed[1]);
  int execError = 0;
  // Waits until exec succeeds, which closes the pipe and gives 0 bytes, or until the child sends
  // its errno.
  const bool execFailed = read(failed[0], &execError, sizeof execError) == static_cast<ssize_t>(sizeof execError);
  close(failed[0]);
  if (!execFailed && !input.empty()) (void)!send(in[0], input.data(), input.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  // Ends the child's stdin, so a program that reads to the end of its input can finish.
  shutdown(in[0], SHUT_WR);

  const double deadline = Now() + limitSeconds;
  int status = 0;
  bool exited = false, timedOut = false, outputOpen = true;
  while (!exited) {
    if (waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      break;
    }
    const double left = deadline - Now();
    if (left <= 0) {
      timedOut = true;
      kill(-pid, SIGKILL);
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    // At most 50 ms a round, so an exit is noticed soon even without output. The + 1 keeps a last
    // 0.4 ms from being cut to 0.
    const int wait = static_cast<int>(std::min(left * 1000 + 1, 50.0));
    if (!outputOpen) {
      poll(nullptr, 0, wait);
      continue;
    }
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, wait) > 0) {
      char buffer[4096];
      // Output past maxOutput is still read but dropped, so the child does not block on a full
      // pipe. With 4000 of 5000 bytes kept, a read of 4096 adds 1000.
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) {
        outputOpen = false;
      } else if (result.output.size() < maxOutput) {
        result.output.append(buffer, std::min(static_cast<size_t>(n), maxOutput - result.output.size()));
      }
    }
  }
  // What the child left in the pipe, without waiting for whatever it
  // started that may hold the pipe open.
  if (outputOpen && exited) {
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0 && result.output.size() < maxOutput)
      result.output.append(buffer, std::min(static_cast<size_t>(n), maxOutput - result.output.size()));
  }
  // Whatever it started goes with it.
  kill(-pid, SIGKILL);
  close(in[0]);
  close(out[0]);
  // Tested first because the child then also exits with 127, which would otherwise pass for the
  // program's own status.
  if (execFailed) {
    result.end = CommandResult::End::NotStarted;
    result.reason = execError == ENOENT ? "not found" : std::strerror(execError);
  } else if (timedOut) {
    result.end = CommandResult::End::TimedOut;
  } else if (WIFSIGNALED(status)) {
    result.end = CommandResult::End::Killed;
    result.status = WTERMSIG(status);
  } else {
    result.end = CommandResult::End::Exited;
    result.status = WEXITSTATUS(status);
  }
  return result;
}

std::string CommandProblem(const std::string& name, const CommandResult& r) {
  switch (r.end) {
    case CommandResult::End::NotStarted:
      return name + ": " + r.reason;
    case CommandResult::End::TimedOut:
      return name + ": no answer in " + std::to_string(static_cast<int>(r.limitSeconds)) + " seconds; stopped";
    case CommandResult::End::Killed:
      return name + ": killed by signal " + std::to_string(r.status);
    case CommandResult::End::Exited:
      break;
  }
  if (r.status == 0) return "";
  const std::string said = LastLine(r.output);
  return name + ": exit status " + std::to_string(r.status) + (said.empty() ? "" : ": " + said);
}

}  // namespace glowtype
