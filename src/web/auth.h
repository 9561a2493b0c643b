// Who may use the web program: the password (kept only as a salted hash),
// the sessions that a login opens, each with a token that every changing
// request must carry, and the slowing down of repeated failed logins.
// Thread-safe: the server calls it from several threads.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace glowtype {

// A new random password for web.key: 20 letters and digits.
std::string NewPassword();
// A salted one-way hash of a password (crypt(3), yescrypt) and its check.
std::string HashPassword(const std::string& password);
bool PasswordMatches(const std::string& password, const std::string& hash);

class Sessions {
 public:
  static constexpr int64_t kIdleLimitMs = 7LL * 24 * 3600 * 1000;
  // However much it is used, a session ends this long after the login.
  static constexpr int64_t kLifetimeMs = 30LL * 24 * 3600 * 1000;
  static constexpr size_t kMaxSessions = 256;
  static constexpr size_t kMaxSessionsPerClient = 16;
  // Addresses whose failed logins are remembered.
  static constexpr size_t kMaxFailureAddresses = 4096;
  // Past this many failed logins within a minute, from all addresses
  // together, every login waits until the oldest of them is a minute old.
  static constexpr size_t kGlobalFailures = 20;
  static constexpr int64_t kGlobalWindowMs = 60'000;

  // passwordHash empty: no password (the page opens a session by asking).
  explicit Sessions(std::string passwordHash) : hash_(std::move(passwordHash)) {}

  bool passwordRequired() const { return !hash_.empty(); }

  struct Opened {
    std::string id;     // the cookie's value
    std::string token;  // what changing requests send in X-Glowtype-Token
  };
  // A new session for a client (its address). Room is made from the
  // client's own sessions past kMaxSessionsPerClient, and from all past
  // kMaxSessions: a session never used since it was opened goes first, then
  // one of the client holding the most, then the one unused longest. So a
  // flood of new sessions takes room from itself, not from a session in use.
  Opened open(const std::string& client, int64_t nowMs);

  // The outcome of a login attempt from one address.
  struct Attempt {
    std::optional<Opened> session;  // set on success
    int64_t retryAfterMs = 0;       // > 0: refused unchecked, too soon after failures
  };
  // Failed logins from one address are slowed: after the third failure
  // each further try has to wait 1 s, 2 s, 4 s, ... up to 60 s; and all
  // logins wait past kGlobalFailures failures a minute. When the table of
  // addresses is full, the addresses with the fewest failures (and not
  // waiting) make room: a slowed address stays slowed.
  Attempt login(const std::string& address, const std::string& password, int64_t nowMs);

  // The session's token when the id names a live session (and renews it).
  std::optional<std::string> tokenOf(const std::string& id, int64_t nowMs);
  void close(const std::string& id);

 private:
  struct Session {
    std::string token;
    std::string client;
    int64_t opened = 0;
    int64_t lastUse = 0;
    bool used = false;  // asked for since it was opened
  };
  struct Failures {
    int count = 0;
    int64_t notBefore = 0;
    int64_t last = 0;
    bool checking = false;  // one attempt at a time from an address
  };
  bool live(const Session& s, int64_t nowMs) const {
    return nowMs - s.lastUse <= kIdleLimitMs && nowMs - s.opened <= kLifetimeMs;
  }
  // Drops one session of the client (of any when client is empty): one
  // never used first, then one of the client holding the most, then the
  // one unused longest.
  void dropOneOf(const std::string& client);
  // Frees a place in the table of failures; false when every address in
  // it is waiting.
  bool makeRoomForFailures(int64_t nowMs);

  std::string hash_;
  std::mutex mutex_;
  std::map<std::string, Session> sessions_;
  std::map<std::string, Failures> failures_;
  std::deque<int64_t> recentFailures_;  // the times of the last kGlobalFailures failures
};

// Equal texts compared in a time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b);

}  // namespace glowtype
