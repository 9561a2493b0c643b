// The web program's renders (still pictures and animated previews of
// messages) kept from costing the sign its processor or its memory: they
// run on kRenderThreads threads below the sign's priority, so at most that
// many at once, the others waiting their turn (at most kMaxWaiting, past
// that a request is refused as busy); a render asked for again while it is
// made is made once for all who asked; finished renders are kept in a cache
// bounded in bytes, the least recently used going first.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/background_threads.h"

namespace glowtype {

struct Rendered {
  std::string bytes;
  // Empty when the render is whole; else what it covers (a render stops
  // at a bound of work).
  std::string cut;
  // What the page warns of about it ("last-lines-cleared"); empty: nothing.
  std::string warning;
};

// Too many renders wait already.
struct RenderBusy {};
// A newer render of the same slot took this one's place before it began.
struct RenderReplaced {};

class RenderQueue {
 public:
  static constexpr int kRenderThreads = 2;
  static constexpr int kRenderNice = 10;
  static constexpr size_t kCacheBytes = 64u << 20;
  static constexpr size_t kMaxWaiting = 32;

  explicit RenderQueue(size_t cacheBytes = kCacheBytes);
  ~RenderQueue();

  // The render named key: from the cache, from the same render under way,
  // or made now by work on a render thread. A non-empty slot (a session's
  // live picture) replaces a render of that slot still waiting: its
  // callers get RenderReplaced. Throws RenderBusy, RenderReplaced or what
  // work threw.
  std::shared_ptr<const Rendered> get(const std::string& key, const std::string& slot,
                                      std::function<Rendered()> work);

  size_t cachedBytes();
  // Renders waiting their turn.
  size_t waiting();

 private:
  struct Job {
    std::string key, slot;
    std::function<Rendered()> work;
    bool done = false, replaced = false;
    std::shared_ptr<const Rendered> result;
    std::exception_ptr error;
  };
  void serve();
  void keep(const std::string& key, const std::shared_ptr<const Rendered>& r);

  const size_t cacheLimit_;
  std::mutex mutex_;
  std::condition_variable work_;      // a job waits, or the queue stops
  std::condition_variable finished_;  // a job is done or replaced
  bool stopping_ = false;
  std::deque<std::shared_ptr<Job>> waiting_;
  std::map<std::string, std::shared_ptr<Job>> inFlight_;  // waiting or being made, by key
  // The cache: most recently used first.
  std::list<std::pair<std::string, std::shared_ptr<const Rendered>>> lru_;
  std::unordered_map<std::string, decltype(lru_)::iterator> cached_;
  size_t cachedBytes_ = 0;
  // Last: its threads start once everything above is there.
  std::unique_ptr<BackgroundThreads> threads_;
};

}  // namespace glowtype
