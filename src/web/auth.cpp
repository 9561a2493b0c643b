/*
 * Makes and checks passwords and keeps the table of open sessions. login() consults the failure
 * record of the address, checks the password, and on success has open() issue a random id and
 * token; tokenOf() later trades the id for the token and renews the session. Both tables are
 * guarded by mutex_, which is released while the password is hashed.
 */
#include "web/auth.h"

#include <crypt.h>

#include <algorithm>
#include <stdexcept>

#include "platform/real_clock.h"

namespace glowtype {

namespace {

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string RandomId() { return Hex(SystemRandomBytes(32)); }

}  // namespace

std::string NewPassword() {
  // 32 letters and digits without the ones that look alike: 5 bits each.
  static const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789AB";
  const std::string bytes = SystemRandomBytes(20);
  std::string out;
  // The mask keeps the index in 0-31, each equally likely because 256 is a multiple of 32; 20
  // bytes give 100 bits.
  for (unsigned char c : bytes) out += alphabet[c & 31];
  return out;
}

std::string HashPassword(const std::string& password) {
  const std::string entropy = SystemRandomBytes(32);
  char salt[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn("$y$", 0, entropy.data(), static_cast<int>(entropy.size()), salt, sizeof salt))
    throw std::runtime_error("cannot make a password salt");
  crypt_data data{};
  const char* hash = crypt_r(password.c_str(), salt, &data);
  if (!hash || hash[0] == '*') throw std::runtime_error("cannot hash the password");
  return hash;
}

bool PasswordMatches(const std::string& password, const std::string& hash) {
  if (hash.empty()) return false;
  crypt_data data{};
  // The stored hash carries its own method, cost and salt, so passing it as the setting repeats
  // the same computation.
  const char* got = crypt_r(password.c_str(), hash.c_str(), &data);
  return got && got[0] != '*' && SameSecret(got, hash);
}

// Gathers differences over the longer length without stopping early, so the time taken does not
// show where the strings first differ.
bool SameSecret(const std::string& a, const std::string& b) {
  unsigned diff = a.size() == b.size() ? 0 : 1;
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    diff |= x ^ y;
  }
  return diff == 0;
}

Sessions::Opened Sessions::open(int64_t nowMs) {
  std::lock_guard lock(mutex_);
  if (sessions_.size() >= kMaxSessions) {
    auto oldest = std::min_element(sessions_.begin(), sessions_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    sessions_.erase(oldest);
  }
  Opened o{RandomId(), RandomId()};
  sessions_[o.id] = Session{o.token, nowMs};
  return o;
}

Sessions::Attempt Sessions::login(const std::string& address, const std::string& password, int64_t nowMs) {
  {
    std::lock_guard lock(mutex_);
    // The table of addresses stays small: old entries go.
    if (failures_.size() > 4096) failures_.clear();
    Failures& f = failures_[address];
    if (nowMs < f.notBefore) return {std::nullopt, f.notBefore - nowMs};
    if (f.checking) return {std::nullopt, 1000};
    // Set before the lock is dropped, so another login from this address is told to wait 1000 ms
    // while the slow hash runs.
    f.checking = true;
  }
  const bool ok = passwordRequired() ? PasswordMatches(password, hash_) : true;
  if (ok) {
    {
      std::lock_guard lock(mutex_);
      failures_.erase(address);
    }
    return {open(nowMs), 0};
  }
  std::lock_guard lock(mutex_);
  Failures& f = failures_[address];
  f.checking = false;
  ++f.count;
  // The third failure brings 1 s, the fourth 2 s, the eighth 32 s; from the ninth, 64 s is cut to
  // 60 s.
  if (f.count >= 3) f.notBefore = nowMs + std::min<int64_t>(1000LL << std::min(f.count - 3, 6), 60'000);
  return {std::nullopt, 0};
}

std::optional<std::string> Sessions::tokenOf(const std::string& id, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return std::nullopt;
  // Idle time runs from the last successful lookup; an expired session stays in the table until it
  // is asked for, closed or pushed out by open().
  if (nowMs - it->second.lastUse > kIdleLimitMs) {
    sessions_.erase(it);
    return std::nullopt;
  }
  it->second.lastUse = nowMs;
  return it->second.token;
}

void Sessions::close(const std::string& id) {
  std::lock_guard lock(mutex_);
  sessions_.erase(id);
}

}  // namespace glowtype
