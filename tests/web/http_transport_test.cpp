// The web program's transport against hostile and careless clients: huge
// bodies, header floods, slow and idle connections, a second server on the
// same port, and what a killed server left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/sim_run.h"
#include "web/body_limits.h"
#include "web/http_server.h"
#include "web/web_fixture.h"
#include "web/web_process.h"
#include "web/web_server.h"

namespace glowtype {
namespace {

std::string Head(int port, const std::string& requestLine, const std::string& more = "") {
  return requestLine + "\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n" + more + "\r\n";
}

// GET / on a new connection: the page's answer within the time.
int GetPage(int port, int ms) {
  RawClient c(port);
  c.send(Head(port, "GET / HTTP/1.1"));
  return StatusOfAnswer(c.read(ms));
}

TEST(HttpTransport, AHugeBodyIsCutAtItsRouteLimitWithoutCostingMemory) {
  SimFolder folder;
  WebProcess web(folder.dir());
  ASSERT_GT(web.port(), 0) << web.errors();
  const long peakBefore = web.peakRssKiB();
  constexpr size_t kGiB = size_t(1) << 30;
  const std::string chunk(64 * 1024, 'x');
  // 1 GiB in chunks, then 1 GiB announced by its length; neither needs a
  // session, and both stop at the limit of an upload.
  for (const bool chunked : {true, false}) {
    RawClient c(web.port());
    const std::string length = chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(kGiB) + "\r\n";
    c.send(Head(web.port(), "PUT /api/messages/BIG/raw HTTP/1.1", length));
    size_t sent = 0;
    while (sent < kGiB && !c.readable(0)) {
      if (!c.send(chunked ? "10000\r\n" + chunk + "\r\n" : chunk)) break;
      sent += chunk.size();
    }
    const std::string answer = c.read();
    EXPECT_EQ(StatusOfAnswer(answer), 413) << answer.substr(0, 200);
    EXPECT_NE(answer.find("Connection: close"), std::string::npos);
    EXPECT_LT(sent, size_t(64) << 20) << "the server took the body past its limit";
    c.read(3000);
    EXPECT_TRUE(c.closed());
  }
  EXPECT_LT(web.peakRssKiB() - peakBefore, 8 * 1024) << "peak RSS grew from " << peakBefore << " KiB";
  EXPECT_FALSE(folder.exists("BIG.MES"));

  // A header flood: refused at its limits, and the page still answers.
  for (const std::string& flood : {std::string(17 * 1024, 'a'), [] {
         std::string lines;
         for (int i = 0; i < 101; ++i) lines += "X-" + std::to_string(i) + ": y\r\n";
         return lines;
       }()}) {
    RawClient c(web.port());
    c.send("GET / HTTP/1.1\r\nX-Flood: " + flood + "\r\n\r\n");
    EXPECT_EQ(StatusOfAnswer(c.read()), 431);
  }
  EXPECT_EQ(GetPage(web.port(), 3000), 200);
}

TEST(HttpTransport, SlowAndIdleClientsDoNotHoldUpThePage) {
  SimFolder folder;
  WebProcess web(folder.dir());
  ASSERT_GT(web.port(), 0) << web.errors();
  const long rssBefore = web.rssKiB();
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 300; ++i) held.push_back(std::make_unique<RawClient>(web.port()));
  for (int i = 0; i < 30; ++i) {
    held.push_back(std::make_unique<RawClient>(web.port()));
    held.back()->send("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ");
  }
  for (const auto& c : held) ASSERT_TRUE(c->connected());
  // Generous bounds: the figures themselves are the benchmark's.
  EXPECT_EQ(GetPage(web.port(), 2000), 200);
  EXPECT_EQ(UploadWithSession(web.port(), "SAVED", kHelloMessage, 2000), 200);
  EXPECT_EQ(folder.readFile("SAVED.MES"), kHelloMessage);
  const long grown = web.rssKiB() - rssBefore;
  EXPECT_LT(grown, 16 * 1024) << "330 connections took " << grown << " KiB";
}

TEST(HttpTransport, ASecondServerOnAPortInUseSaysSoAndEnds) {
  SimFolder folder;
  WebProcess first(folder.dir());
  ASSERT_GT(first.port(), 0) << first.errors();
  const std::string where = "127.0.0.1:" + std::to_string(first.port());
  WebProcess second(folder.dir(), {"--listen", where});
  EXPECT_EQ(second.exitStatus(), 1);
  EXPECT_NE(second.errors().find("glowtype-web: " + where + " is in use"), std::string::npos) << second.errors();
  EXPECT_EQ(GetPage(first.port(), 3000), 200);
}

TEST(HttpTransport, TemporariesOfASaveKilledHalfWayAreRemovedAtStart) {
  SimFolder folder;
  folder.writeFile(".glowtype-a1b2c3.tmp", "half a message");
  folder.writeFile("NOTES.TMP", "the user's");
  WebProcess web(folder.dir());
  ASSERT_GT(web.port(), 0) << web.errors();
  EXPECT_FALSE(folder.exists(".glowtype-a1b2c3.tmp"));
  EXPECT_TRUE(folder.exists("NOTES.TMP"));
}

// The bounds of time, on a server of short deadlines in this process.
HttpServerLimits ShortLimits() {
  HttpServerLimits limits = WebLimits();
  limits.requestDeadlineMs = 400;
  limits.idleMs = 400;
  limits.maxConnections = 8;
  limits.writeStallMs = 400;
  limits.maxAnswerBytes = 1536 * 1024;
  limits.sendBufferBytes = 16 * 1024;
  return limits;
}

class ShortDeadlines : public ::testing::Test {
 protected:
  SimFolder folder_;
  WebServer server_{folder_.dir(), "", ShortLimits()};
  int port_ = server_.port();
};

TEST_F(ShortDeadlines, ARequestNotWholeInTimeIsRefusedAndAnIdleConnectionClosed) {
  RawClient slow(port_);
  RawClient idle(port_);
  // A byte every 50 ms keeps the connection busy, but not past the
  // deadline of the whole head.
  slow.send("GET / HTTP/1.1\r\n");
  std::string answer;
  for (int i = 0; i < 40 && answer.empty(); ++i) {
    slow.send("X");
    answer = slow.read(50);
  }
  EXPECT_EQ(StatusOfAnswer(answer), 408) << answer;
  idle.read(2000);
  EXPECT_TRUE(idle.closed());
}

// Blank lines before a request are allowed, but they are no request: a
// client that sends one now and then is still idle, and is closed.
TEST_F(ShortDeadlines, BlankLinesDoNotKeepAnIdleConnectionOpen) {
  RawClient c(port_);
  for (int i = 0; i < 16 && !c.closed(); ++i) {
    c.send("\r\n");
    c.read(100);
  }
  EXPECT_TRUE(c.closed()) << "1.6 s of blank lines kept a connection open past its idle time";
}

TEST_F(ShortDeadlines, WhenConnectionsRunShortTheLongestIdleIsClosedFirst) {
  std::vector<std::unique_ptr<RawClient>> idle;
  for (int i = 0; i < 8; ++i) {
    idle.push_back(std::make_unique<RawClient>(port_));
    // Each has been served once, so all are kept-alive and idle.
    idle.back()->send(Head(port_, "GET /favicon.ico HTTP/1.1"));
    ASSERT_EQ(StatusOfAnswer(idle.back()->read()), 204);
  }
  EXPECT_EQ(GetPage(port_, 2000), 200);
  idle[0]->read(300);
  EXPECT_TRUE(idle[0]->closed());
  idle[7]->send(Head(port_, "GET /favicon.ico HTTP/1.1"));
  EXPECT_EQ(StatusOfAnswer(idle[7]->read()), 204);
}

}  // namespace
}  // namespace glowtype

namespace glowtype {
namespace {

// Clients that ask for a large answer and do not read it: the server holds
// so much of them and no more, the page's small answers still go, and a
// client that takes nothing is dropped, which makes room again.
TEST_F(ShortDeadlines, AnswersNotTakenByTheirClientsAreBounded) {
  folder_.writeFile("BIG.MES", std::string(1000 * 1000, 'x'));
  const std::string big = Head(port_, "GET /api/messages/BIG/raw HTTP/1.1");
  RawClient first(port_, 4096), second(port_, 4096);
  first.send(big);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  second.send(big);
  EXPECT_EQ(StatusOfAnswer(second.read(2000)), 503);
  EXPECT_EQ(GetPage(port_, 2000), 200);
  first.read(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  RawClient third(port_);
  third.send(big);
  const std::string answer = third.read(3000);
  EXPECT_EQ(StatusOfAnswer(answer), 200);
  EXPECT_GT(answer.size(), 1000u * 1000);
}

}  // namespace
}  // namespace glowtype
