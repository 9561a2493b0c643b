// Who keeps a session and who may try a password: sessions handed only to
// the page itself and kept per client, so that a flood of new ones cannot
// push out one in use; a lifetime however busy a session is; failed logins
// slowed per address and for all addresses together, with a slowed address
// kept slowed however many others fail.
#include <crypt.h>

#include "web/web_fixture.h"

namespace glowtype {
namespace {

constexpr int64_t kDayMs = 24LL * 3600 * 1000;

// A quick hash for tests that try thousands of passwords.
std::string QuickHash(const std::string& password) {
  crypt_data data{};
  return crypt_r(password.c_str(), "$5$rounds=1000$testsalt$", &data);
}

TEST(WebSessions, ANewSessionGoesOnlyToThePageItself) {
  SimFolder folder;
  WebServer server(folder.dir());
  httplib::Client other("127.0.0.1", server.port());
  // A no-cors fetch from another site: no Origin, Sec-Fetch-Site cross-site.
  auto res = other.Get("/api/session", {{"Sec-Fetch-Site", "cross-site"}});
  EXPECT_EQ(StatusOf(res), 403);
  EXPECT_FALSE(res->has_header("Set-Cookie"));
  EXPECT_EQ(StatusOf(other.Get("/api/session")), 403);
  EXPECT_EQ(StatusOf(other.Get("/api/session", {{"Sec-Fetch-Site", "same-origin"}})), 200);
  // The live picture needs the session and its token like a change.
  EXPECT_EQ(StatusOf(other.Post("/api/thumbnail", {{"Origin", server.origin()}}, R"({"lines":[]})",
                                "application/json")),
            401);
}

TEST(WebSessions, AFloodOfNewSessionsKeepsTheOneInUse) {
  SimFolder folder;
  WebServer server(folder.dir());
  WebUser user(server);
  ASSERT_EQ(user.start(), 200);
  ASSERT_EQ(StatusOf(user.get("/api/messages")), 200);
  httplib::Client flood("127.0.0.1", server.port());
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(StatusOf(flood.Get("/api/session", {{"Origin", server.origin()}})), 200) << i;
  const std::string body = json{{"lines", json::array()}}.dump();
  EXPECT_EQ(StatusOf(user.put("/api/messages/STILL", body)), 200);
}

TEST(WebSessions, RoomIsMadeFromTheFloodingClientAndNeverFromASessionInUse) {
  Sessions sessions("");
  const auto mine = sessions.open("10.0.0.1", 0);
  ASSERT_TRUE(sessions.tokenOf(mine.id, 1));
  for (int i = 0; i < 1000; ++i) sessions.open("10.0.0.2", 2 + i);  // another client
  for (int i = 0; i < 1000; ++i) sessions.open("10.0.0.1", 2000 + i);  // the same client
  EXPECT_EQ(sessions.tokenOf(mine.id, 5000), mine.token);
  // Many clients with one session each: the one in use stays.
  for (int i = 0; i < 1000; ++i) sessions.open("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250), 6000 + i);
  EXPECT_EQ(sessions.tokenOf(mine.id, 8000), mine.token);
}

TEST(WebSessions, ASessionEndsAfterItsLifetimeHoweverBusy) {
  Sessions sessions("");
  const auto o = sessions.open("10.0.0.1", 0);
  for (int64_t day = 1; day <= 30; ++day) ASSERT_TRUE(sessions.tokenOf(o.id, day * kDayMs)) << day;
  EXPECT_FALSE(sessions.tokenOf(o.id, 30 * kDayMs + 1));
  const auto idle = sessions.open("10.0.0.1", 0);
  EXPECT_FALSE(sessions.tokenOf(idle.id, Sessions::kIdleLimitMs + 1));
}

// Failures from anywhere count together: past the global limit even the
// right password from a new address waits, until the failures age.
TEST(WebLogins, ManyAddressesTogetherAreSlowed) {
  Sessions sessions(QuickHash("right password"));
  int64_t now = 1'000'000;
  for (size_t i = 0; i < Sessions::kGlobalFailures; ++i)
    EXPECT_FALSE(sessions.login("10.0.0." + std::to_string(i), "wrong", now += 10).session);
  const auto waits = sessions.login("10.9.9.9", "right password", now += 10);
  EXPECT_FALSE(waits.session);
  EXPECT_GT(waits.retryAfterMs, 0);
  EXPECT_LE(waits.retryAfterMs, Sessions::kGlobalWindowMs);
  EXPECT_TRUE(sessions.login("10.9.9.9", "right password", now + waits.retryAfterMs).session);
}

// A full table of addresses drops those with the fewest failures: one
// that is being slowed stays slowed, whatever number of others try.
TEST(WebLogins, ASlowedAddressStaysSlowedWhenTheTableIsFull) {
  Sessions sessions(QuickHash("right password"));
  int64_t now = 0;
  // Far enough apart that the limit of all addresses never holds.
  const int64_t gap = Sessions::kGlobalWindowMs / (Sessions::kGlobalFailures - 1) + 1;
  for (int i = 0; i < 3; ++i) sessions.login("10.0.0.1", "wrong", now += 61'000);
  ASSERT_GT(sessions.login("10.0.0.1", "wrong", now + 1).retryAfterMs, 0);
  for (size_t i = 0; i < Sessions::kMaxFailureAddresses + 100; ++i)
    ASSERT_EQ(sessions.login("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250), "wrong", now += gap)
                  .retryAfterMs,
              0)
        << i;
  // Its wait is long over, but its failures are remembered: one more
  // wrong try and it waits again.
  EXPECT_EQ(sessions.login("10.0.0.1", "wrong", now += gap).retryAfterMs, 0);
  EXPECT_GT(sessions.login("10.0.0.1", "right password", now + 1).retryAfterMs, 0);
}

}  // namespace
}  // namespace glowtype
