// glowtype-web as a process of its own on a free loopback port, and plain
// sockets to it: what a slow, idle or hostile client does, and the memory
// the server holds meanwhile.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace glowtype {

// A one-line message as the editor writes it.
inline const std::string kHelloMessage =
    " 7 \r\nHELLO\r\n 115011100  0  0  0 1 5011 1\r\n \r\n 115011100  0  0  0 0 0011 1\r\n 1 \r\n";

class WebProcess {
 public:
  // Starts glowtype-web (the built one unless program names another) with
  // the arguments (on 127.0.0.1:0 unless they say --listen) and waits until
  // it serves.
  WebProcess(const std::string& folder, std::vector<std::string> args = {},
             const std::string& program = GLOWTYPE_WEB_PATH)
      : errFile_(folder + "/.web-err.txt") {
    std::vector<std::string> argv = {program, "--dir", folder};
    bool listen = false;
    for (const std::string& a : args) listen = listen || a == "--listen";
    if (!listen) argv.insert(argv.end(), {"--listen", "127.0.0.1:0"});
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The key file's default place is the folder's .config, never the
    // user's own.
    std::vector<std::string> env = {"XDG_CONFIG_HOME=" + folder + "/.config"};
    for (char** e = environ; *e; ++e)
      if (!std::string_view(*e).starts_with("XDG_CONFIG_HOME=")) env.push_back(*e);
    std::vector<char*> rawEnv;
    for (std::string& e : env) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    posix_spawn(&pid_, raw[0], &actions, nullptr, raw.data(), rawEnv.data());
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; i < 500 && port_ == 0 && running(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const std::string err = errors();
      const size_t at = err.find("serving ");
      if (at == std::string::npos) continue;
      const size_t slash = err.find('/', err.find("://", at) + 3);
      const size_t colon = err.rfind(':', slash);
      port_ = std::stoi(err.substr(colon + 1, slash - colon - 1));
    }
  }
  ~WebProcess() {
    if (pid_ > 0 && exitStatus_ < 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }

  int port() const { return port_; }
  std::string origin(const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_);
  }
  std::string errors() const {
    std::ifstream in(errFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool running() {
    if (exitStatus_ >= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  // The exit status, waiting at most a few seconds for it (-1: still running).
  int exitStatus() {
    for (int i = 0; i < 300 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return exitStatus_;
  }
  // Resident memory now and at its peak, in KiB.
  long rssKiB() const { return statusField("VmRSS:"); }
  long peakRssKiB() const { return statusField("VmHWM:"); }

 private:
  long statusField(const std::string& name) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(name)) return std::stol(line.substr(name.size()));
    return -1;
  }

  std::string errFile_;
  pid_t pid_ = -1;
  int port_ = 0;
  int exitStatus_ = -1;
};

// A plain TCP connection to the loopback.
class RawClient {
 public:
  // receiveBuffer: the socket's SO_RCVBUF, for a client that takes its
  // answers slowly (0: the system's).
  explicit RawClient(int port, int receiveBuffer = 0) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    if (receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    const int on = 1;
    setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  ~RawClient() { ::close(fd_); }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  // False once the server no longer takes bytes.
  bool send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  // True when the server has said something (or closed) within ms.
  bool readable(int ms) const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
  }
  // What the server sends within ms, up to its closing the connection or
  // the end of one answer whose length it gave.
  std::string read(int ms = 3000) {
    std::string got;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
      if (complete(got)) break;
      const int left = static_cast<int>(
          std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
      if (!readable(std::max(left, 0))) break;
      char buf[65536];
      const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
      if (n <= 0) {
        closed_ = true;
        break;
      }
      got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  bool closed() const { return closed_; }
  int fd() const { return fd_; }

 private:
  static bool complete(const std::string& got) {
    const size_t head = got.find("\r\n\r\n");
    if (head == std::string::npos) return false;
    const size_t at = got.find("Content-Length: ");
    if (at == std::string::npos || at > head) return false;
    return got.size() >= head + 4 + std::stoul(got.substr(at + 16));
  }

  int fd_;
  bool connected_ = false;
  bool closed_ = false;
};

// The status of an answer's first line (-1: none).
inline int StatusOfAnswer(const std::string& answer) {
  if (!answer.starts_with("HTTP/1.1 ") || answer.size() < 12) return -1;
  return std::stoi(answer.substr(9, 3));
}

// A session opened as the page opens it on the loopback, then an upload of
// NAME saved with it on the same connection: the status of the save (-1:
// no session).
inline int UploadWithSession(int port, const std::string& name, const std::string& bytes, int ms = 3000) {
  const std::string head = "Host: 127.0.0.1:" + std::to_string(port) + "\r\nOrigin: http://127.0.0.1:" +
                           std::to_string(port) + "\r\n";
  RawClient c(port);
  c.send("GET /api/session HTTP/1.1\r\n" + head + "\r\n");
  const std::string session = c.read(ms);
  const size_t cookie = session.find("Set-Cookie: ");
  const size_t body = session.find("\r\n\r\n");
  if (cookie == std::string::npos || body == std::string::npos) return -1;
  const std::string id = session.substr(cookie + 12, session.find(';', cookie) - cookie - 12);
  const std::string token = nlohmann::json::parse(session.substr(body + 4)).value("token", "");
  c.send("PUT /api/messages/" + name + "/raw HTTP/1.1\r\n" + head + "Cookie: " + id + "\r\nX-Glowtype-Token: " + token +
         "\r\nContent-Length: " + std::to_string(bytes.size()) + "\r\n\r\n" + bytes);
  return StatusOfAnswer(c.read(ms));
}

}  // namespace glowtype
