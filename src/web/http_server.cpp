/*
 * Runs an epoll loop on one thread that accepts connections, reads requests and writes answers,
 * while a pool of threads runs the routes. A connection moves from an optional TLS handshake
 * through reading, working and writing, then back to reading or, when it is to close, into a short
 * drain. Whole requests go to the workers through a locked queue, and answers return through a
 * second one with an eventfd that wakes the loop. Connections and byte totals belong to the loop's
 * thread and have no lock, so a worker knows a connection by its id only.
 */
#include "web/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/real_clock.h"

namespace glowtype {

namespace {

constexpr int kBacklog = 1024;
constexpr int kSweepMs = 250;
constexpr int kDrainMs = 1000;  // after a refusal, the client's further bytes are read and dropped this long
constexpr size_t kReadChunk = 16 * 1024;

int64_t NowMs() { return MonotonicMs(); }

const char* StatusText(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Error";
  }
}

// An answer the transport gives itself, in the routes' JSON form; the
// connection is closed after it.
std::string Refusal(int status, const std::string& reason) {
  const std::string body = "{\"error\":\"" + reason + "\"}";
  return "HTTP/1.1 " + std::to_string(status) + " " + StatusText(status) +
         "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\nCache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n\r\n" + body;
}

// Reports the oldest error of this thread's OpenSSL queue and empties the rest, so nothing left
// over colours a later call's result.
std::string TlsErrorText() {
  char text[256] = "unknown error";
  if (const unsigned long e = ERR_get_error()) ERR_error_string_n(e, text, sizeof text);
  ERR_clear_error();
  return text;
}

void AddressOf(const sockaddr_storage& a, std::string& ip, int& port) {
  char text[INET6_ADDRSTRLEN] = "";
  if (a.ss_family == AF_INET) {
    const auto& v4 = reinterpret_cast<const sockaddr_in&>(a);
    inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
    port = ntohs(v4.sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto& v6 = reinterpret_cast<const sockaddr_in6&>(a);
    inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
    port = ntohs(v6.sin6_port);
  }
  ip = text;
}

// One request as httplib's router reads it: the plain request in memory,
// the answer into memory.
class MemoryStream : public httplib::Stream {
 public:
  MemoryStream(std::string in, std::string remoteIp, int remotePort, std::string localIp, int localPort)
      : in_(std::move(in)), remoteIp_(std::move(remoteIp)), localIp_(std::move(localIp)),
        remotePort_(remotePort), localPort_(localPort) {}
  bool is_readable() const override { return pos_ < in_.size(); }
  bool is_writable() const override { return true; }
  ssize_t read(char* ptr, size_t size) override {
    const size_t n = std::min(size, in_.size() - pos_);
    std::memcpy(ptr, in_.data() + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }
  ssize_t write(const char* ptr, size_t size) override {
    out_.append(ptr, size);
    return static_cast<ssize_t>(size);
  }
  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    ip = remoteIp_;
    port = remotePort_;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    ip = localIp_;
    port = localPort_;
  }
  socket_t socket() const override { return INVALID_SOCKET; }
  std::string& out() { return out_; }

 private:
  std::string in_, out_;
  size_t pos_ = 0;
  std::string remoteIp_, localIp_;
  int remotePort_, localPort_;
};

}  // namespace

// Jobs, answers and workersEnd are shared with the workers under the two mutexes. The connections
// and both byte totals are used without a lock, so only the loop's thread may change them while it
// runs.
struct HttpServer::Loop {
  enum class Phase { Handshake, Reading, Working, Writing, Draining };
  enum class Io { Ok, Again, Closed };

  struct Connection {
    Connection(const HttpServerLimits& limits) : reader(limits.head, limits.bodyLimit) {}
    // Never reused within a Loop, so a late event or answer for a closed connection finds nothing
    // instead of a newer connection that got the same fd.
    uint64_t id = 0;
    int fd = -1;
    SSL* ssl = nullptr;
    Phase phase = Phase::Reading;
    HttpRequestReader reader;
    // Pipelined requests wait here: if one read brings a request and half the next, the half is
    // kept and fed to the reader once the answer is written.
    std::string pending;  // bytes read past the request being served
    std::string out;
    size_t outPos = 0;
    bool closeAfter = false;
    int64_t startMs = 0;  // the request being read began (0: none yet)
    int64_t lastMs = 0;   // the last progress
    size_t held = 0;      // request bytes counted in heldBytes
    size_t answerHeld = 0;     // answer bytes not yet written, counted in answerBytes
    int64_t answerStartMs = 0; // the answer being written was ready
    std::string remoteIp, localIp;
    int remotePort = 0, localPort = 0;
    bool idle() const { return phase == Phase::Reading && startMs == 0 && pending.empty(); }
  };

  struct Job {
    uint64_t id;
    std::string request, remoteIp, localIp;
    int remotePort, localPort;
  };
  struct Answer {
    uint64_t id;
    std::string bytes;
    bool close;
  };

  HttpServer& server;
  HttpServerLimits limits;
  SSL_CTX* tls = nullptr;
  int listenFd = -1;
  int epollFd = -1;
  int wakeFd = -1;
  std::atomic<bool> stopping{false};
  std::atomic<bool> running{false};
  std::map<uint64_t, std::unique_ptr<Connection>> connections;
  // Starts at 1 because epoll's user data 0 stands for the listening socket; UINT64_MAX is taken
  // too, by the wake-up.
  uint64_t nextId = 1;
  size_t heldBytes = 0;
  size_t answerBytes = 0;

  std::mutex jobsMutex;
  std::condition_variable jobsReady;
  std::deque<Job> jobs;
  bool workersEnd = false;
  std::vector<std::thread> workers;
  std::mutex answersMutex;
  std::vector<Answer> answers;

  Loop(HttpServer& s, HttpServerLimits l) : server(s), limits(std::move(l)) {
    epollFd = epoll_create1(EPOLL_CLOEXEC);
    wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  }
  ~Loop() {
    for (auto& [id, c] : connections) drop(*c);
    connections.clear();
    if (listenFd >= 0) ::close(listenFd);
    ::close(epollFd);
    ::close(wakeFd);
    if (tls) SSL_CTX_free(tls);
  }

  // Adds to the eventfd's counter, which makes epoll_wait return. Several wakes before the loop
  // reads it become one event, which is enough because takeAnswers() empties the whole list.
  void wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
  }

  // --- workers ---------------------------------------------------------

  void startWorkers() {
    for (int i = 0; i < limits.workers; ++i) workers.emplace_back([this] { work(); });
  }
  void endWorkers() {
    {
      // The flag is set under the mutex so that a worker between its check and its sleep cannot
      // miss the notice.
      std::lock_guard lock(jobsMutex);
      workersEnd = true;
    }
    jobsReady.notify_all();
    for (auto& t : workers) t.join();
    workers.clear();
  }
  void work() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(jobsMutex);
        jobsReady.wait(lock, [this] { return workersEnd || !jobs.empty(); });
        // The end goes before the queue: jobs still waiting are left unrun, and only routes
        // already begun are waited for by the join.
        if (workersEnd) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      Answer answer{job.id, {}, true};
      try {
        MemoryStream stream(std::move(job.request), job.remoteIp, job.remotePort, job.localIp, job.localPort);
        bool closed = false;
        // Runs the route to its end on this thread. The connection is kept only if the router
        // neither failed nor asked to close.
        const bool ok = server.process_request(stream, false, closed, nullptr);
        answer.bytes = std::move(stream.out());
        answer.close = closed || !ok;
      } catch (...) {
        answer.bytes = Refusal(500, "the server failed");
      }
      {
        std::lock_guard lock(answersMutex);
        answers.push_back(std::move(answer));
      }
      wake();
    }
  }

  // --- connections -----------------------------------------------------

  void drop(Connection& c) {
    heldBytes -= c.held;
    c.held = 0;
    answerBytes -= c.answerHeld;
    c.answerHeld = 0;
    if (c.ssl) SSL_free(c.ssl);
    c.ssl = nullptr;
    ::close(c.fd);  // also takes it off the epoll set
  }
  void close(Connection& c) {
    // The id is copied first because erase() destroys c, and a caller must not touch c afterwards;
    // progress() therefore returns at once.
    const uint64_t id = c.id;
    drop(c);
    connections.erase(id);
  }

  Io readSome(Connection& c, char* buf, size_t size, size_t& got) {
    got = 0;
    if (c.ssl) {
      // SSL_get_error() also looks at the thread's error queue, so an old entry could make a mere
      // wait look like a failure.
      ERR_clear_error();
      const int n = SSL_read(c.ssl, buf, static_cast<int>(size));
      if (n > 0) {
        got = static_cast<size_t>(n);
        return Io::Ok;
      }
      const int e = SSL_get_error(c.ssl, n);
      return e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE ? Io::Again : Io::Closed;
    }
    const ssize_t n = ::recv(c.fd, buf, size, 0);
    if (n > 0) {
      got = static_cast<size_t>(n);
      return Io::Ok;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return Io::Again;
    return Io::Closed;
  }

  // Moves the total by the change in this connection's unsent bytes: with 100 in the total, 40 of
  // them its own and 10 now unsent, the total becomes 70.
  void countAnswer(Connection& c) {
    const size_t unsent = c.out.size() - c.outPos;
    answerBytes = answerBytes - c.answerHeld + unsent;
    c.answerHeld = unsent;
  }

  Io writeSome(Connection& c) {
    const Io io = writeOut(c);
    countAnswer(c);
    return io;
  }

  // Writes until everything is gone or the socket takes no more. outPos keeps the place between
  // calls, and lastMs moves with each piece taken, which is what the stall deadline in sweep()
  // looks at.
  Io writeOut(Connection& c) {
    while (c.outPos < c.out.size()) {
      const size_t size = c.out.size() - c.outPos;
      if (c.ssl) {
        ERR_clear_error();
        const int n = SSL_write(c.ssl, c.out.data() + c.outPos, static_cast<int>(std::min<size_t>(size, 1 << 30)));
        if (n <= 0) {
          const int e = SSL_get_error(c.ssl, n);
          return e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE ? Io::Again : Io::Closed;
        }
        c.outPos += static_cast<size_t>(n);
      } else {
        const ssize_t n = ::send(c.fd, c.out.data() + c.outPos, size, MSG_NOSIGNAL);
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? Io::Again : Io::Closed;
        c.outPos += static_cast<size_t>(n);
      }
      c.lastMs = NowMs();
    }
    c.out.clear();
    c.outPos = 0;
    return Io::Ok;
  }

  // Appends rather than replaces, since a 100 Continue may still be partly unsent. Only the state
  // changes here; progress() has to run afterwards to send it.
  void refuse(Connection& c, int status, const std::string& reason) {
    c.out += Refusal(status, reason);
    c.answerStartMs = NowMs();
    c.closeAfter = true;
    c.phase = Phase::Writing;
  }

  void countHeld(Connection& c, size_t now) {
    heldBytes = heldBytes - c.held + now;
    c.held = now;
  }

  void dispatch(Connection& c) {
    // The request is taken before the reader is reset. Its plain form stays counted as held while
    // the job waits and runs, and takeAnswers() lets it go.
    Job job{c.id, c.reader.request(), c.remoteIp, c.localIp, c.remotePort, c.localPort};
    c.reader.reset();
    countHeld(c, job.request.size());
    c.phase = Phase::Working;
    {
      std::lock_guard lock(jobsMutex);
      jobs.push_back(std::move(job));
    }
    jobsReady.notify_one();
  }

  // Moves a connection on as far as its socket allows.
  void progress(Connection& c) {
    char buf[kReadChunk];
    // The socket is edge-triggered: an event comes once per change, so reading and writing go on
    // until the socket says Again. Returning earlier could leave bytes unread with no event to
    // announce them.
    for (;;) {
      switch (c.phase) {
        case Phase::Handshake: {
          ERR_clear_error();
          const int r = SSL_do_handshake(c.ssl);
          if (r == 1) {
            c.phase = Phase::Reading;
            c.startMs = 0;
            c.lastMs = NowMs();
            continue;
          }
          const int e = SSL_get_error(c.ssl, r);
          if (e != SSL_ERROR_WANT_READ && e != SSL_ERROR_WANT_WRITE) return close(c);
          return;
        }
        case Phase::Reading: {
          if (!c.out.empty() && writeSome(c) == Io::Closed) return close(c);
          std::string_view bytes;
          size_t got = 0;
          if (!c.pending.empty()) {
            bytes = c.pending;
          } else {
            const Io io = readSome(c, buf, sizeof buf, got);
            if (io == Io::Again) return;
            if (io == Io::Closed) return close(c);
            bytes = std::string_view(buf, got);
          }
          const size_t used = c.reader.feed(bytes);
          // A non-empty pending is what bytes views, so bytes must not be used after this erase.
          // An empty pending instead takes what the reader left of the fresh read.
          if (!c.pending.empty()) c.pending.erase(0, used);
          else if (used < bytes.size()) c.pending.assign(bytes.substr(used));
          countHeld(c, c.reader.heldBytes());
          // Blank lines before a request are no progress: the connection
          // stays idle, and its idle time runs on.
          if (c.reader.state() != HttpRequestReader::State::Empty || !c.pending.empty()) {
            // Set once per request, so a client that trickles bytes does not move its deadline.
            if (c.startMs == 0) c.startMs = NowMs();
            c.lastMs = NowMs();
          }
          if (c.reader.wantsContinue()) {
            c.out += "HTTP/1.1 100 Continue\r\n\r\n";
            c.reader.continueSent();
          }
          if (c.reader.state() == HttpRequestReader::State::Refused) {
            refuse(c, c.reader.refusalStatus(), c.reader.refusalReason());
          } else if (c.reader.state() == HttpRequestReader::State::Done) {
            if (!c.out.empty() && writeSome(c) == Io::Closed) return close(c);
            dispatch(c);
            return;
          } else if (heldBytes > limits.maxHeldBytes) {
            // The bound is over all connections, but it is the one being read that is refused. A
            // request already whole was dispatched above without this check.
            refuse(c, 503, "the server is busy; try again in a moment");
          }
          continue;
        }
        // Bytes that arrive meanwhile stay in the kernel; their event is spent, and the read after
        // the answer finds them.
        case Phase::Working:
          return;
        case Phase::Writing: {
          const Io io = writeSome(c);
          if (io == Io::Again) return;
          if (io == Io::Closed) return close(c);
          if (!c.closeAfter) {
            // Kept alive: pending may already hold the next request, so the loop goes on instead
            // of waiting for an event.
            c.phase = Phase::Reading;
            c.startMs = 0;
            c.lastMs = NowMs();
            continue;
          }
          // What the client still sends is read and dropped for a moment,
          // so that the answer is not lost to a reset.
          if (c.ssl) SSL_shutdown(c.ssl);  // its close_notify; what comes after is still read
          else ::shutdown(c.fd, SHUT_WR);
          c.reader.reset();
          c.pending.clear();
          countHeld(c, 0);
          c.phase = Phase::Draining;
          // Set once here and not moved by drained bytes, so a client that keeps sending still
          // runs into the drain deadline in sweep().
          c.lastMs = NowMs();
          continue;
        }
        case Phase::Draining: {
          size_t got = 0;
          const Io io = readSome(c, buf, sizeof buf, got);
          if (io == Io::Again) return;
          if (io == Io::Closed) return close(c);
          continue;
        }
      }
    }
  }

  // The connection to give up for a new one: the longest idle, else the
  // request that has taken longest so far.
  Connection* evictable() {
    // Connections being worked on, written to or drained are never chosen, so the result may be
    // null.
    Connection* idle = nullptr;
    Connection* slow = nullptr;
    for (auto& [id, c] : connections) {
      if (c->idle()) {
        if (!idle || c->lastMs < idle->lastMs) idle = c.get();
      } else if (c->phase == Phase::Reading || c->phase == Phase::Handshake) {
        if (!slow || c->startMs < slow->startMs) slow = c.get();
      }
    }
    return idle ? idle : slow;
  }

  void accept() {
    for (;;) {
      sockaddr_storage remote{};
      socklen_t len = sizeof remote;
      const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&remote), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED) continue;
        if ((errno == EMFILE || errno == ENFILE) && !connections.empty()) {
          if (Connection* c = evictable()) {
            close(*c);
            continue;
          }
        }
        return;
      }
      if (connections.size() >= limits.maxConnections) {
        Connection* c = evictable();
        if (!c) {
          ::close(fd);
          continue;
        }
        close(*c);
      }
      const int on = 1;
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
      if (limits.sendBufferBytes > 0)
        setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &limits.sendBufferBytes, sizeof limits.sendBufferBytes);
      auto c = std::make_unique<Connection>(limits);
      c->id = nextId++;
      c->fd = fd;
      AddressOf(remote, c->remoteIp, c->remotePort);
      sockaddr_storage local{};
      len = sizeof local;
      getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len);
      AddressOf(local, c->localIp, c->localPort);
      c->lastMs = NowMs();
      if (tls) {
        c->ssl = SSL_new(tls);
        SSL_set_fd(c->ssl, fd);
        SSL_set_accept_state(c->ssl);
        c->phase = Phase::Handshake;
        c->startMs = c->lastMs;
      }
      epoll_event ev{};
      ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
      ev.data.u64 = c->id;
      epoll_ctl(epollFd, EPOLL_CTL_ADD, fd, &ev);
      // The object stays where it is when its unique_ptr moves into the map, so this reference
      // holds. It must be in the map before progress(), which may close it.
      Connection& added = *c;
      connections.emplace(c->id, std::move(c));
      progress(added);
    }
  }

  void takeAnswers() {
    std::vector<Answer> done;
    {
      std::lock_guard lock(answersMutex);
      done.swap(answers);
    }
    for (Answer& a : done) {
      const auto it = connections.find(a.id);
      if (it == connections.end()) continue;
      Connection& c = *it->second;
      countHeld(c, 0);
      // With the defaults and 62 MiB unsent, a 3 MiB answer becomes a 503, while one of 200 KiB
      // goes through. With nothing unsent, an answer of any size is taken; otherwise one above the
      // bound could never be served.
      if (a.bytes.size() > limits.bigAnswerBytes && answerBytes > 0 &&
          answerBytes + a.bytes.size() > limits.maxAnswerBytes) {
        a.bytes = Refusal(503, "the server is busy; try again in a moment");
        a.close = true;
      }
      c.out += a.bytes;
      countAnswer(c);
      c.answerStartMs = NowMs();
      c.closeAfter = a.close;
      c.phase = Phase::Writing;
      c.lastMs = NowMs();
      progress(c);
    }
  }

  // Deadlines: a request not whole in time is answered 408, an idle or
  // stalled connection is closed.
  void sweep() {
    const int64_t now = NowMs();
    // Collected first, closed after: closing erases from the map, which would spoil the iterator
    // of this walk. A connection lands in at most one list, so late never points to one that
    // expired.
    std::vector<Connection*> late, expired;
    for (auto& [id, c] : connections) {
      switch (c->phase) {
        case Phase::Handshake:
          if (now - c->startMs > limits.requestDeadlineMs) expired.push_back(c.get());
          break;
        case Phase::Reading:
          if (c->startMs != 0 && now - c->startMs > limits.requestDeadlineMs) late.push_back(c.get());
          else if (c->startMs == 0 && now - c->lastMs > limits.idleMs) expired.push_back(c.get());
          break;
        case Phase::Writing: {
          const int64_t took = now - c->answerStartMs;
          // Checks the average pace after the grace time. With the defaults, an answer 12000 ms
          // old has 2000 ms counted, so 2000 * 4096 / 1000 = 8192 bytes must have gone; with fewer
          // it is closed.
          const bool crawling = took > limits.writeStallMs &&
                                c->outPos * 1000 < static_cast<size_t>(took - limits.writeStallMs) * limits.minBytesPerSecond;
          if (now - c->lastMs > limits.writeStallMs || crawling) expired.push_back(c.get());
          break;
        }
        case Phase::Draining:
          if (now - c->lastMs > kDrainMs) expired.push_back(c.get());
          break;
        case Phase::Working:
          break;
      }
    }
    for (Connection* c : expired) close(*c);
    for (Connection* c : late) {
      refuse(*c, 408, "the request took too long");
      progress(*c);
    }
  }

  void run() {
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.u64 = 0;  // the listening socket
    epoll_ctl(epollFd, EPOLL_CTL_ADD, listenFd, &ev);
    ev.data.u64 = UINT64_MAX;  // the workers' and stop's wake-up
    epoll_ctl(epollFd, EPOLL_CTL_ADD, wakeFd, &ev);
    startWorkers();
    running = true;
    int64_t lastSweep = NowMs();
    std::vector<epoll_event> events(256);
    while (!stopping) {
      const int n = epoll_wait(epollFd, events.data(), static_cast<int>(events.size()), kSweepMs);
      for (int i = 0; i < n && !stopping; ++i) {
        const uint64_t id = events[i].data.u64;
        if (id == 0) {
          accept();
        } else if (id == UINT64_MAX) {
          uint64_t count = 0;
          // Reset before the answers are taken: one that comes in after the swap then raises a new
          // event instead of being overlooked.
          [[maybe_unused]] const ssize_t r = ::read(wakeFd, &count, sizeof count);
          takeAnswers();
        } else if (const auto it = connections.find(id); it != connections.end()) {
          // The id is looked up for each event, since an earlier event of the same batch may have
          // closed this connection.
          progress(*it->second);
        }
      }
      if (NowMs() - lastSweep >= kSweepMs) {
        sweep();
        lastSweep = NowMs();
      }
    }
    endWorkers();
    running = false;
  }
};

HttpServer::HttpServer(HttpServerLimits limits) : loop_(std::make_unique<Loop>(*this, std::move(limits))) {
  // What httplib says of keep-alive in its answers: this server's own rule.
  set_keep_alive_timeout(loop_->limits.idleMs / 1000);
  set_keep_alive_max_count(1000000);
  // Room for the connections: the soft limit of open files up to the hard
  // one, and fewer connections than files.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    if (files.rlim_cur < files.rlim_max) {
      // This changes the limit of the whole process, not only of this server. It is read back
      // afterwards because the raise may fail.
      files.rlim_cur = files.rlim_max;
      setrlimit(RLIMIT_NOFILE, &files);
      getrlimit(RLIMIT_NOFILE, &files);
    }
    // Keeps 64 files for other uses than connections: with 512 asked for and a limit of 256, 192
    // remain. At a limit of 96 or below the count is 32.
    if (files.rlim_cur != RLIM_INFINITY && files.rlim_cur < loop_->limits.maxConnections + 64)
      loop_->limits.maxConnections = files.rlim_cur > 96 ? files.rlim_cur - 64 : 32;
  }
}

HttpServer::~HttpServer() = default;

// Builds and checks the new context fully before it takes the place of an old one, so a throw
// leaves the old one in use. The loop reads tls without a lock, so call this before serve().
void HttpServer::useTls(const std::string& certFile, const std::string& keyFile) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  if (!ctx) throw ListenError{"cannot set up TLS: " + TlsErrorText()};
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION);
  // The out buffer may grow and move between two tries of a write, which OpenSSL rejects by
  // default; partial writes let outPos advance as records go.
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
  std::string error;
  if (SSL_CTX_use_certificate_chain_file(ctx, certFile.c_str()) != 1)
    error = "cannot read the certificate " + certFile + ": " + TlsErrorText();
  else if (SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
    error = "cannot read the key " + keyFile + ": " + TlsErrorText();
  else if (SSL_CTX_check_private_key(ctx) != 1)
    error = "the key " + keyFile + " does not belong to the certificate " + certFile;
  if (!error.empty()) {
    SSL_CTX_free(ctx);
    throw ListenError{error};
  }
  if (loop_->tls) SSL_CTX_free(loop_->tls);
  loop_->tls = ctx;
}

// Listens on the first resolved address that works and keeps its socket for run(). The port is
// overwritten with the one really bound, so port 0 returns the number the system chose.
int HttpServer::bindExclusive(const std::string& host, int port) {
  std::string name = host;
  if (name.size() > 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
  const std::string where = host + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (const int e = getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &found); e != 0)
    throw ListenError{"cannot listen on " + where + ": " + gai_strerror(e)};
  std::string error = "cannot listen on " + where;
  for (addrinfo* a = found; a; a = a->ai_next) {
    const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    // SO_REUSEADDR lets a restart bind past connections in TIME_WAIT; it
    // never lets two servers listen on one port (SO_REUSEPORT would).
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, kBacklog) != 0) {
      // errno is read before close() can change it. An address in use replaces the text gathered
      // so far; other failures add to it.
      error = errno == EADDRINUSE ? where + " is in use" : error + ": " + std::strerror(errno);
      ::close(fd);
      continue;
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    std::string ip;
    AddressOf(bound, ip, port);
    freeaddrinfo(found);
    if (loop_->listenFd >= 0) ::close(loop_->listenFd);
    loop_->listenFd = fd;
    return port;
  }
  freeaddrinfo(found);
  throw ListenError{error};
}

// Blocks the calling thread, which becomes the loop's, until stopServing(). Needs a socket from
// bindExclusive().
void HttpServer::serve() { loop_->run(); }

void HttpServer::stopServing() {
  // The flag is set before the wake, so the loop sees it when it comes round; a stop before
  // serve() also holds.
  loop_->stopping = true;
  loop_->wake();
}

bool HttpServer::serving() const { return loop_->running; }

}  // namespace glowtype
