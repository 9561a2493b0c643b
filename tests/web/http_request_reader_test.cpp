// The transport's request reader: what it hands on, and what it refuses
// before it holds it.
#include "web/http_request_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace glowtype {
namespace {

using State = HttpRequestReader::State;

// PUT bodies up to 10 bytes; no body on anything else.
HttpRequestReader Reader() {
  // The limit is chosen by method alone and the target is ignored, so a PUT of 10 bytes passes,
  // one of 11 does not, and a GET may carry nothing.
  return HttpRequestReader({}, [](std::string_view method, std::string_view) -> size_t {
    return method == "PUT" ? 10 : 0;
  });
}

// Feeds the bytes one at a time, as the slowest client sends them.
size_t FeedByBytes(HttpRequestReader& r, const std::string& bytes) {
  size_t used = 0;
  // The state is checked before each byte because the reader may finish or refuse with input left
  // over; the count returned then shows how far it got.
  while (used < bytes.size() && r.state() != State::Done && r.state() != State::Refused)
    used += r.feed(std::string_view(bytes).substr(used, 1));
  return used;
}

TEST(HttpRequestReader, HandsOnThePlainFormOfEveryBodyWithinItsLimit) {
  struct Case {
    const char* name;
    std::string in;
    std::string plain;
  };
  const Case cases[] = {
      {"no body", "GET /a?b HTTP/1.1\r\nHost: h\r\n\r\n", "GET /a?b HTTP/1.1\r\nHost: h\r\n\r\n"},
      {"bare line ends and blank lines before", "\r\n\nGET / HTTP/1.0\nHost: h\n\n", "GET / HTTP/1.0\r\nHost: h\r\n\r\n"},
      {"a length", "PUT /x HTTP/1.1\r\nContent-Length: 10\r\n\r\n0123456789",
       "PUT /x HTTP/1.1\r\nContent-Length: 10\r\n\r\n0123456789"},
      {"chunks, an extension and a trailer",
       "PUT /x HTTP/1.1\r\nTransfer-Encoding: chunked\r\nHost: h\r\n\r\n4;x=y\r\n0123\r\n6\r\n456789\r\n0\r\nT: 1\r\n\r\n",
       "PUT /x HTTP/1.1\r\nHost: h\r\nContent-Length: 10\r\n\r\n0123456789"},
      {"expect is answered by the server, not passed on",
       "PUT /x HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2\r\n\r\nab",
       "PUT /x HTTP/1.1\r\nContent-Length: 2\r\n\r\nab"},
  };
  for (const Case& c : cases) {
    // Each input goes in whole and then byte by byte, so the result cannot depend on where the
    // reads happen to split it.
    for (bool byBytes : {false, true}) {
      HttpRequestReader r = Reader();
      const size_t used = byBytes ? FeedByBytes(r, c.in) : r.feed(c.in);
      ASSERT_EQ(r.state(), State::Done) << c.name << " " << r.refusalReason();
      // Bytes that leave no trace in the plain form, such as leading blank lines, chunk sizes and
      // the trailer, still count as used.
      EXPECT_EQ(used, c.in.size()) << c.name;
      EXPECT_EQ(r.request(), c.plain) << c.name;
    }
  }
}

TEST(HttpRequestReader, RefusesAtTheFirstByteItCannotTake) {
  const std::string head = "PUT /x HTTP/1.1\r\n";
  std::string manyLines = "GET / HTTP/1.1\r\n";
  // These 101 lines come to only 900 bytes, so it is their number that is refused and not their
  // size.
  for (int i = 0; i < 101; ++i) manyLines += "X-" + std::to_string(i) + ": y\r\n";
  struct Case {
    std::string in;
    int status;
    // Zero means that the place of the refusal is not checked, only its status.
    size_t refusedBy;  // the refusal comes before more than this many bytes
  };
  // The body limit holds for the sum of the chunks: 8 and then 3 make 11, over 10. The chunk
  // announced as b (11) is over by itself, and its size line ends at byte 50, so the bound of 100
  // proves that the 1 MiB behind it is not awaited.
  const Case cases[] = {
      {head + "Content-Length: 11\r\n\r\n", 413, 0},
      {head + "Transfer-Encoding: chunked\r\n\r\n8\r\n01234567\r\n3\r\n", 413, 0},
      {head + "Transfer-Encoding: chunked\r\n\r\n" + "b\r\n" + std::string(1 << 20, 'a'), 413, 100},
      {"GET / HTTP/1.1\r\nContent-Length: 1\r\n\r\n", 413, 0},
      {manyLines + "\r\n", 431, 0},
      {"GET / HTTP/1.1\r\nX: " + std::string(16 * 1024, 'a'), 431, 16 * 1024 + 1},
      {head + "Transfer-Encoding: chunked\r\n\r\n0\r\nT: " + std::string(16 * 1024, 'a'), 431, 16 * 1024 + 80},
      {head + "Transfer-Encoding: chunked\r\n\r\nzz\r\n", 400, 0},
      {head + "Transfer-Encoding: chunked\r\n\r\n2\r\nabc", 400, 0},
      {head + "Transfer-Encoding: chunked\r\nContent-Length: 2\r\n\r\n", 400, 0},
      {head + "Transfer-Encoding: gzip, chunked\r\n\r\n", 501, 0},
      {head + "Content-Length: 1\r\nContent-Length: 2\r\n\r\n", 400, 0},
      {head + "Content-Length: -1\r\n\r\n", 400, 0},
      {"GET / HTTP/2\r\n\r\n", 400, 0},
      {"GET  / HTTP/1.1\r\n\r\n", 400, 0},
      {"GET / HTTP/1.1\r\nNo colon\r\n\r\n", 400, 0},
      {"GET / HTTP/1.1\r\n Folded: x\r\n\r\n", 400, 0},
  };
  for (const Case& c : cases) {
    HttpRequestReader r = Reader();
    const size_t used = FeedByBytes(r, c.in);
    ASSERT_EQ(r.state(), State::Refused) << c.in.substr(0, 80);
    EXPECT_EQ(r.refusalStatus(), c.status) << c.in.substr(0, 80);
    if (c.refusedBy) EXPECT_LE(used, c.refusedBy) << c.in.substr(0, 80);
    // Holds for every case, however long its input: the reader may keep about one full head of 16
    // KiB, never the body it refuses.
    EXPECT_LE(r.heldBytes(), 17u * 1024) << c.in.substr(0, 80);
  }
}

TEST(HttpRequestReader, LeavesTheNextRequestOfTheConnectionAndStartsAfreshOnReset) {
  HttpRequestReader r = Reader();
  // The head is sent without its 3 bytes of body, which leaves the reader waiting at the point
  // where a client expects the interim answer.
  const std::string first = "PUT /x HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 3\r\n\r\n";
  const std::string second = "GET /next HTTP/1.1\r\n\r\n";
  EXPECT_EQ(r.feed(first), first.size());
  EXPECT_TRUE(r.wantsContinue());
  r.continueSent();
  // Only the 3 bytes of body are taken from the 25 offered; the rest stays with the caller, who
  // must feed it again after the reset.
  EXPECT_EQ(r.feed("abc" + second), 3u);
  ASSERT_EQ(r.state(), State::Done);
  EXPECT_FALSE(r.wantsContinue());
  r.reset();
  EXPECT_EQ(r.state(), State::Empty);
  EXPECT_EQ(r.heldBytes(), 0u);
  EXPECT_EQ(r.feed(second), second.size());
  EXPECT_EQ(r.request(), second);
}

}  // namespace
}  // namespace glowtype
