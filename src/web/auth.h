// Who may use the web program: the password (kept only as a salted hash),
// the sessions that a login opens, each with a token that every changing
// request must carry, and the slowing down of repeated failed logins.
// Thread-safe: the server calls it from several threads.
#pragma once

#include <cstdint>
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
  static constexpr size_t kMaxSessions = 256;

  // passwordHash empty: no password (the page opens a session by asking).
  explicit Sessions(std::string passwordHash) : hash_(std::move(passwordHash)) {}

  bool passwordRequired() const { return !hash_.empty(); }

  struct Opened {
    std::string id;     // the cookie's value
    std::string token;  // what changing requests send in X-Glowtype-Token
  };
  // A new session (the oldest is dropped past kMaxSessions).
  Opened open(int64_t nowMs);

  // The outcome of a login attempt from one address.
  struct Attempt {
    std::optional<Opened> session;  // set on success
    int64_t retryAfterMs = 0;       // > 0: refused unchecked, too soon after failures
  };
  // Failed logins from one address are slowed: after the third failure
  // each further try has to wait 1 s, 2 s, 4 s, ... up to 60 s.
  Attempt login(const std::string& address, const std::string& password, int64_t nowMs);

  // The session's token when the id names a live session (and renews it).
  std::optional<std::string> tokenOf(const std::string& id, int64_t nowMs);
  void close(const std::string& id);

 private:
  struct Session {
    std::string token;
    int64_t lastUse = 0;
  };
  struct Failures {
    int count = 0;
    int64_t notBefore = 0;
    bool checking = false;  // one attempt at a time from an address
  };
  std::string hash_;
  std::mutex mutex_;
  std::map<std::string, Session> sessions_;
  std::map<std::string, Failures> failures_;
};

// Equal texts compared in a time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b);

}  // namespace glowtype
