/*
 * Hashes and checks passwords with crypt(3) and keeps sessions and failed logins in memory, in
 * maps behind one mutex. A login passes the limit shared by the addresses, then its own address's
 * record, then the password check, and only then opens a session. The id of that session later
 * fetches its token through tokenOf(), which also renews it. dropOneOf() and makeRoomForFailures()
 * lock nothing themselves: their caller must hold the mutex.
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
  // 256 is a multiple of 32, so the mask picks each index from 0 to 31 equally often.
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
  // crypt_r can report a failure by a string that begins with '*' as well as by null.
  if (!hash || hash[0] == '*') throw std::runtime_error("cannot hash the password");
  return hash;
}

bool PasswordMatches(const std::string& password, const std::string& hash) {
  if (hash.empty()) return false;
  crypt_data data{};
  // The stored hash carries its own method and salt, so it serves as the setting: the right
  // password gives the same string again.
  const char* got = crypt_r(password.c_str(), hash.c_str(), &data);
  return got && got[0] != '*' && SameSecret(got, hash);
}

bool SameSecret(const std::string& a, const std::string& b) {
  // Missing bytes count as 0 below, so without this bit a text would equal itself with a zero byte
  // added.
  unsigned diff = a.size() == b.size() ? 0 : 1;
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
    diff |= x ^ y;
  }
  return diff == 0;
}

void Sessions::dropOneOf(const std::string& client) {
  std::map<std::string, size_t> held;
  for (const auto& [id, s] : sessions_) ++held[s.client];
  auto victim = sessions_.end();
  for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
    if (!client.empty() && it->second.client != client) continue;
    if (victim == sessions_.end()) {
      victim = it;
      continue;
    }
    const Session& a = it->second;
    const Session& b = victim->second;
    // Never used before used; then of the client holding the most; then
    // the one unused longest.
    if (a.used != b.used) {
      if (!a.used) victim = it;
    } else if (held[a.client] != held[b.client]) {
      if (held[a.client] > held[b.client]) victim = it;
    } else if (a.lastUse < b.lastUse) {
      victim = it;
    }
  }
  if (victim != sessions_.end()) sessions_.erase(victim);
}

Sessions::Opened Sessions::open(const std::string& client, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  std::erase_if(sessions_, [&](const auto& item) { return !live(item.second, nowMs); });
  size_t mine = 0;
  for (const auto& [id, s] : sessions_) mine += s.client == client;
  // At 16 sessions the client gives one up before the new one comes in; the total then does not
  // grow, so the second limit needs no check.
  if (mine >= kMaxSessionsPerClient) dropOneOf(client);
  else if (sessions_.size() >= kMaxSessions) dropOneOf("");
  Opened o{RandomId(), RandomId()};
  sessions_[o.id] = Session{o.token, client, nowMs, nowMs, false};
  return o;
}

bool Sessions::makeRoomForFailures(int64_t nowMs) {
  auto victim = failures_.end();
  for (auto it = failures_.begin(); it != failures_.end(); ++it) {
    const Failures& f = it->second;
    // An address that is being checked or still waiting keeps its record: dropping it would lift
    // the delay.
    if (f.checking || nowMs < f.notBefore) continue;
    if (victim == failures_.end() || f.count < victim->second.count ||
        (f.count == victim->second.count && f.last < victim->second.last))
      victim = it;
  }
  if (victim == failures_.end()) return false;
  failures_.erase(victim);
  return true;
}

Sessions::Attempt Sessions::login(const std::string& address, const std::string& password, int64_t nowMs) {
  {
    std::lock_guard lock(mutex_);
    // With 20 failures held, the oldest at 10 000 ms, a try at 40 000 ms is told to wait 30 000
    // ms. It is not counted as a failure itself.
    if (recentFailures_.size() >= kGlobalFailures && nowMs - recentFailures_.front() < kGlobalWindowMs)
      return {std::nullopt, recentFailures_.front() + kGlobalWindowMs - nowMs};
    auto known = failures_.find(address);
    if (known == failures_.end() && (failures_.size() < kMaxFailureAddresses || makeRoomForFailures(nowMs)))
      known = failures_.emplace(address, Failures{}).first;
    // (A full table of waiting addresses leaves this one unrecorded: the
    // limit of all addresses together still holds for it.)
    if (known != failures_.end()) {
      Failures& f = known->second;
      if (nowMs < f.notBefore) return {std::nullopt, f.notBefore - nowMs};
      if (f.checking) return {std::nullopt, 1000};
      f.checking = true;
    }
  }
  // The hash is slow by design, so it runs without the lock and other requests go on; the checking
  // flag holds back a second try from the address meanwhile.
  const bool ok = passwordRequired() ? PasswordMatches(password, hash_) : true;
  if (ok) {
    {
      // The lock must end with this block: open() takes the same mutex, which is not recursive.
      std::lock_guard lock(mutex_);
      failures_.erase(address);
    }
    return {open(address, nowMs), 0};
  }
  std::lock_guard lock(mutex_);
  recentFailures_.push_back(nowMs);
  while (recentFailures_.size() > kGlobalFailures) recentFailures_.pop_front();
  if (auto known = failures_.find(address); known != failures_.end()) {
    Failures& f = known->second;
    f.checking = false;
    f.last = nowMs;
    ++f.count;
    // The third failure waits 1000 << 0 = 1 s, the eighth 32 s; the ninth would give 64 s and is
    // cut to 60 s. The inner min keeps the shift at 6 however high the count goes.
    if (f.count >= 3) f.notBefore = nowMs + std::min<int64_t>(1000LL << std::min(f.count - 3, 6), 60'000);
  }
  return {std::nullopt, 0};
}

std::optional<std::string> Sessions::tokenOf(const std::string& id, int64_t nowMs) {
  std::lock_guard lock(mutex_);
  auto it = sessions_.find(id);
  if (it == sessions_.end()) return std::nullopt;
  if (!live(it->second, nowMs)) {
    sessions_.erase(it);
    return std::nullopt;
  }
  // Only lastUse moves; opened stays, so kLifetimeMs still ends a busy session.
  it->second.lastUse = nowMs;
  it->second.used = true;
  return it->second.token;
}

void Sessions::close(const std::string& id) {
  std::lock_guard lock(mutex_);
  sessions_.erase(id);
}

}  // namespace glowtype
