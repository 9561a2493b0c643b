// Reads one HTTP/1.1 request from the bytes of a connection as they come,
// with bounds: the head (request line and header lines) and the body are
// cut at their limits before they are held, and a chunked body is decoded
// as it arrives. What it hands on is the request in one plain form: the
// head without Transfer-Encoding and Expect, the body's length in
// Content-Length, then the body.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace glowtype {

struct HttpHeadLimits {
  size_t maxHeadBytes = 16 * 1024;  // request line, header lines and a chunked body's trailer
  size_t maxHeaderLines = 100;
};

// The most body bytes a request to the path may carry.
using BodyLimitFn = std::function<size_t(std::string_view method, std::string_view path)>;

class HttpRequestReader {
 public:
  enum class State { Empty, Head, Body, Done, Refused };

  HttpRequestReader(HttpHeadLimits limits, BodyLimitFn bodyLimit);

  // Takes bytes of the connection; returns how many it used (fewer than
  // given once the request is done or refused: the rest belongs to the
  // next request).
  size_t feed(std::string_view bytes);

  State state() const { return state_; }
  // A refusal: its status (400, 408, 413, 431, 501) and its reason.
  int refusalStatus() const { return refusalStatus_; }
  const std::string& refusalReason() const { return refusalReason_; }
  // The head asked to be told to go on (Expect: 100-continue) and its body
  // fits: the server says so once.
  bool wantsContinue() const { return wantsContinue_; }
  void continueSent() { wantsContinue_ = false; }
  // Bytes held now, for the server's bound over all connections.
  size_t heldBytes() const { return head_.size() + body_.size(); }

  // The done request in its plain form.
  std::string request() const;
  // Ready for the next request of the connection.
  void reset();

 private:
  enum class Chunk { Size, Data, DataEnd, Trailer };

  size_t feedHead(std::string_view bytes);
  size_t feedBody(std::string_view bytes);
  size_t feedChunked(std::string_view bytes);
  void parseHead();
  void refuse(int status, std::string reason);
  bool takeBodyBytes(size_t n);

  HttpHeadLimits limits_;
  BodyLimitFn bodyLimit_;
  State state_ = State::Empty;
  int refusalStatus_ = 0;
  std::string refusalReason_;
  bool wantsContinue_ = false;

  std::string head_;     // as received, up to and with its blank line
  std::string keptHead_; // the plain head handed on, without its blank line
  std::string body_;
  size_t limit_ = 0;
  bool chunked_ = false;
  bool hadLength_ = false; // the head gave a length or a chunked body: the plain form gives its length
  size_t headerLines_ = 0;
  size_t remaining_ = 0; // of the body (Content-Length) or of the chunk
  Chunk chunk_ = Chunk::Size;
  std::string line_;     // a chunk-size or trailer line being read
  size_t trailerBytes_ = 0;
  size_t trailerLines_ = 0;
};

}  // namespace glowtype
