// The web program's HTTP transport: one thread watches every connection
// (epoll) and reads each request whole, within bounds and a deadline,
// before a worker runs its route; the worker's answer is written back by
// the same thread. A slow or idle client so costs a few bytes and no
// worker, and no request can make the server hold more than its bounds.
// The routes are cpp-httplib's, installed on this server as on any.
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "web/http_request_reader.h"

namespace glowtype {

struct HttpServerLimits {
  HttpHeadLimits head;
  BodyLimitFn bodyLimit;            // by route; none: no request may carry a body
  int requestDeadlineMs = 10000;    // the whole head and body of one request (and a TLS handshake)
  int idleMs = 60000;               // a kept-alive connection with no request
  int writeStallMs = 10000;         // an answer the client takes no byte of
  size_t maxConnections = 512;      // past it the longest idle one is closed first
  size_t maxHeldBytes = 32u << 20;  // request bytes held over all connections
  // Answers not yet taken by their clients, over all connections: an answer
  // larger than bigAnswerBytes that would pass maxAnswerBytes is refused
  // (503) instead, and an answer must go at minBytesPerSecond on average
  // once writeStallMs have passed; so clients that ask for large answers
  // and read them slowly cannot make the server hold them all.
  size_t maxAnswerBytes = 64u << 20;
  size_t bigAnswerBytes = 256u << 10;
  size_t minBytesPerSecond = 4096;
  // The kernel's send buffer of each connection (SO_SNDBUF; 0: the
  // system's own, which grows to megabytes per connection).
  int sendBufferBytes = 256 * 1024;
  // Threads that run the routes. A route may wait on its worker (the web
  // program's render queue admits 34 pictures at once, made or waiting),
  // so there are more than routes that can wait: the rest still answer.
  int workers = 48;
};

// Why the server cannot serve: "HOST:PORT is in use", a bad certificate.
struct ListenError {
  std::string what;
};

class HttpServer : public httplib::Server {
 public:
  explicit HttpServer(HttpServerLimits limits);
  ~HttpServer() override;

  // Serves HTTPS with the PEM certificate chain and key.
  void useTls(const std::string& certFile, const std::string& keyFile);
  // Binds HOST:PORT (port 0: a free one) for this server alone; returns
  // the port.
  int bindExclusive(const std::string& host, int port);
  // Serves until stopServing(), from any thread.
  void serve();
  void stopServing();
  bool serving() const;

 private:
  struct Loop;
  std::unique_ptr<Loop> loop_;
};

}  // namespace glowtype
