/*
 * Builds one HTTP request from bytes that arrive in pieces of any size, or refuses it with a
 * status and a reason. feed() steers by state_: blank lines are skipped, feedHead() collects the
 * head, parseHead() checks it and decides how the body is framed, and feedBody() or feedChunked()
 * gathers the body up to limit_. Once the state is Done, request() gives the request back with its
 * body unchunked. After Done or Refused, feed() takes nothing more until reset().
 */
#include "web/http_request_reader.h"

#include <algorithm>
#include <vector>

#include "platform/ascii_case.h"

namespace glowtype {

namespace {

constexpr size_t kMaxChunkLine = 1024;

std::string Lower(std::string_view text) { return AsciiLower(text); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

// A decimal length of at most 18 digits, so it cannot overflow.
bool ParseLength(std::string_view text, size_t& out) {
  if (text.empty() || text.size() > 18) return false;
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + static_cast<size_t>(c - '0');
  }
  return true;
}

bool ParseHex(std::string_view text, size_t& out) {
  // 15 hex digits are 60 bits, which a 64-bit size_t holds without overflow.
  if (text.empty() || text.size() > 15) return false;
  out = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return false;
    out = out * 16 + static_cast<size_t>(digit);
  }
  return true;
}

// Lines may end in CR LF or in a bare LF; the callers have already cut the LF off.
std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

HttpRequestReader::HttpRequestReader(HttpHeadLimits limits, BodyLimitFn bodyLimit)
    : limits_(limits), bodyLimit_(std::move(bodyLimit)) {}

// Readies the reader for the next request on the same limits; limits_ and bodyLimit_ stay as
// constructed.
void HttpRequestReader::reset() {
  state_ = State::Empty;
  refusalStatus_ = 0;
  refusalReason_.clear();
  wantsContinue_ = false;
  head_.clear();
  keptHead_.clear();
  std::string().swap(body_);  // a large body's memory goes back at once
  limit_ = 0;
  chunked_ = false;
  hadLength_ = false;
  remaining_ = 0;
  chunk_ = Chunk::Size;
  line_.clear();
  trailerBytes_ = 0;
  trailerLines_ = 0;
  headerLines_ = 0;
}

void HttpRequestReader::refuse(int status, std::string reason) {
  state_ = State::Refused;
  refusalStatus_ = status;
  refusalReason_ = std::move(reason);
  wantsContinue_ = false;
}

// Returns how many bytes were used. It stops right at the end of a request, so bytes past that
// count belong to the next one and the caller must feed them again after reset().
size_t HttpRequestReader::feed(std::string_view bytes) {
  size_t used = 0;
  while (used < bytes.size() && state_ != State::Done && state_ != State::Refused) {
    const std::string_view rest = bytes.substr(used);
    if (state_ == State::Empty) {
      // Blank lines before a request line are ignored.
      if (rest.front() == '\r' || rest.front() == '\n') {
        ++used;
        continue;
      }
      state_ = State::Head;
    }
    if (state_ == State::Head) used += feedHead(rest);
    else if (chunked_) used += feedChunked(rest);
    else used += feedBody(rest);
  }
  return used;
}

size_t HttpRequestReader::feedHead(std::string_view bytes) {
  const size_t before = head_.size();
  // Room for one byte past the limit, which is enough to tell that a head is too large without
  // storing more of it.
  const size_t room = limits_.maxHeadBytes + 1 - before;
  head_.append(bytes.substr(0, std::min(room, bytes.size())));
  // The head ends at its first blank line.
  size_t end = std::string::npos;
  // The blank line may be split between two feeds, "\n\r" and then "\n", so the search starts
  // again a little before the new bytes. The test for 3 keeps the unsigned subtraction from
  // wrapping.
  for (size_t i = before < 3 ? 0 : before - 3; i < head_.size(); ++i) {
    if (head_[i] != '\n') continue;
    if (i + 1 < head_.size() && head_[i + 1] == '\n') {
      end = i + 2;
      break;
    }
    if (i + 2 < head_.size() && head_[i + 1] == '\r' && head_[i + 2] == '\n') {
      end = i + 3;
      break;
    }
  }
  // An unfinished head is refused as soon as it is too long or has more line ends than the request
  // line and maxHeaderLines together, without waiting for its end.
  if (end == std::string::npos) {
    if (head_.size() > limits_.maxHeadBytes) refuse(431, "the request's header is too large");
    else if (static_cast<size_t>(std::count(head_.begin(), head_.end(), '\n')) > limits_.maxHeaderLines + 1)
      refuse(431, "the request has too many header lines");
    return std::min(room, bytes.size());
  }
  // Bytes after the blank line were appended as well. They are cut off here and left out of the
  // returned count, so feed() offers them again as body.
  head_.resize(end);
  parseHead();
  return end - before;
}

void HttpRequestReader::parseHead() {
  std::string_view head(head_);
  std::vector<std::string_view> lines;
  // The head ends in a line feed, so find succeeds each time round.
  for (size_t pos = 0; pos < head.size();) {
    const size_t nl = head.find('\n', pos);
    lines.push_back(WithoutCr(head.substr(pos, nl - pos)));
    pos = nl + 1;
  }
  lines.pop_back();  // the blank line
  // The request line is not counted. It is always there, because feed() skips line ends before the
  // head, so the subtraction cannot wrap.
  headerLines_ = lines.size() - 1;
  if (headerLines_ > limits_.maxHeaderLines) return refuse(431, "the request has too many header lines");

  const std::string_view requestLine = lines[0];
  const size_t sp1 = requestLine.find(' ');
  // Exactly two spaces are accepted; a missing first one carries its npos over to sp2 and is
  // caught by the same test.
  const size_t sp2 = sp1 == std::string_view::npos ? sp1 : requestLine.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos || requestLine.find(' ', sp2 + 1) != std::string_view::npos)
    return refuse(400, "the request line is not METHOD PATH HTTP/1.1");
  const std::string_view method = requestLine.substr(0, sp1);
  const std::string_view target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = requestLine.substr(sp2 + 1);
  if (!IsToken(method) || target.empty() || (version != "HTTP/1.1" && version != "HTTP/1.0"))
    return refuse(400, "the request line is not METHOD PATH HTTP/1.1");

  // The kept head leaves out Content-Length, Transfer-Encoding and Expect, which describe the body
  // as it was sent; request() writes a length of its own.
  keptHead_.assign(requestLine);
  keptHead_ += "\r\n";
  bool hasLength = false;
  size_t length = 0;
  std::string coding;
  bool expectContinue = false;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)))
      return refuse(400, "a header line is not NAME: VALUE");
    const std::string name = Lower(line.substr(0, colon));
    const std::string_view value = Trim(line.substr(colon + 1));
    if (name == "content-length") {
      size_t n = 0;
      // A repeated length passes only with the same number: 5 and 5 is taken, 5 and 6 refused.
      if (!ParseLength(value, n) || (hasLength && n != length)) return refuse(400, "the Content-Length is not a length");
      hasLength = true;
      length = n;
    } else if (name == "transfer-encoding") {
      // Repeated fields are joined as one list, so "gzip" and then "chunked" becomes
      // "gzip,chunked" and is refused below.
      if (!coding.empty()) coding += ",";
      coding += Lower(value);
    } else if (name == "expect") {
      expectContinue = Lower(value) == "100-continue";
    } else {
      keptHead_.append(line);
      keptHead_ += "\r\n";
    }
  }
  // The query is cut off, so that the bound depends on the route alone.
  const std::string_view path = target.substr(0, target.find('?'));
  // Without a limit function the bound is 0 and a request with body bytes is refused.
  limit_ = bodyLimit_ ? bodyLimit_(method, path) : 0;
  if (!coding.empty()) {
    // A chunked body does not tell its size beforehand, so its bound is applied to each chunk in
    // takeBodyBytes().
    if (coding != "chunked") return refuse(501, "only the chunked transfer coding is supported");
    if (hasLength) return refuse(400, "the request has both a Content-Length and a Transfer-Encoding");
    chunked_ = true;
  } else if (length > limit_) {
    return refuse(413, "the request is too large");
  }
  // True for "Content-Length: 0" too, so that request() still writes the field.
  hadLength_ = hasLength || chunked_;
  remaining_ = length;
  // There is nothing to continue with when no body follows.
  wantsContinue_ = expectContinue && (chunked_ || length > 0);
  state_ = chunked_ || length > 0 ? State::Body : State::Done;
}

size_t HttpRequestReader::feedBody(std::string_view bytes) {
  const size_t n = std::min(remaining_, bytes.size());
  body_.append(bytes.substr(0, n));
  remaining_ -= n;
  if (remaining_ == 0) state_ = State::Done;
  return n;
}

// Only checks that a chunk of n bytes still fits; feedChunked() does the appending. As each chunk
// passes here before its data is read, body_ never outgrows limit_ and the subtraction cannot
// wrap. With a limit of 4096 and 4000 bytes held, a chunk of 96 passes and one of 97 is refused.
bool HttpRequestReader::takeBodyBytes(size_t n) {
  if (n > limit_ - body_.size()) {
    refuse(413, "the request is too large");
    return false;
  }
  return true;
}

// Goes round Size, Data and DataEnd for each chunk; a size of 0 leads to Trailer, whose empty line
// ends the request. chunk_, line_ and remaining_ outlast the call, so the input may break off at
// any byte.
size_t HttpRequestReader::feedChunked(std::string_view bytes) {
  size_t used = 0;
  while (used < bytes.size() && state_ == State::Body) {
    if (chunk_ == Chunk::Data) {
      const size_t n = std::min(remaining_, bytes.size() - used);
      body_.append(bytes.substr(used, n));
      used += n;
      remaining_ -= n;
      if (remaining_ == 0) chunk_ = Chunk::DataEnd;
      continue;
    }
    // The other parts are lines: a chunk's size, the end of its data, the
    // trailer's fields.
    const char c = bytes[used++];
    // Only a line end may follow the data, so a chunk longer than its stated size is noticed at
    // its first extra byte.
    if (chunk_ == Chunk::DataEnd && c != '\r' && c != '\n') {
      refuse(400, "the chunked body is damaged");
      break;
    }
    if (c != '\n') {
      line_ += c;
      if (chunk_ == Chunk::Trailer) {
        // Trailer bytes share the head's limit, just as trailer lines are counted together with
        // the header lines.
        if (head_.size() + ++trailerBytes_ > limits_.maxHeadBytes) refuse(431, "the request's header is too large");
      } else if (line_.size() > kMaxChunkLine) {
        refuse(400, "the chunked body is damaged");
      }
      continue;
    }
    const std::string_view line = WithoutCr(line_);
    if (chunk_ == Chunk::Size) {
      size_t size = 0;
      // What follows a ';' is an extension and is ignored: "1a;x=1" is a chunk of 26 bytes.
      if (!ParseHex(Trim(line.substr(0, line.find(';'))), size)) {
        refuse(400, "the chunked body is damaged");
      } else if (size == 0) {
        chunk_ = Chunk::Trailer;
      } else if (takeBodyBytes(size)) {
        remaining_ = size;
        chunk_ = Chunk::Data;
      }
    } else if (chunk_ == Chunk::DataEnd) {
      if (!line.empty()) refuse(400, "the chunked body is damaged");
      chunk_ = Chunk::Size;
    } else if (line.empty()) {
      state_ = State::Done;
    } else if (headerLines_ + ++trailerLines_ > limits_.maxHeaderLines) {
      refuse(431, "the request has too many header lines");
    }
    // Trailer fields are dropped here: they count against the limits but do not reach request().
    line_.clear();
  }
  return used;
}

// Meant for a reader in state Done. The chunks "5", "hello", "0" come out as "Content-Length: 5"
// and the body "hello".
std::string HttpRequestReader::request() const {
  std::string out = keptHead_;
  if (hadLength_) out += "Content-Length: " + std::to_string(body_.size()) + "\r\n";
  out += "\r\n";
  out += body_;
  return out;
}

}  // namespace glowtype
