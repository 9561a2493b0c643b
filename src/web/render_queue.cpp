/*
 * Callers block in get while a pool thread running serve makes their render. One mutex guards the
 * waiting list, the in-flight map and the cache, and is released only while a job's work runs or a
 * thread sleeps. Jobs are held by shared_ptr, so a caller can still read the outcome after the job
 * has left the list and the map.
 */
#include "web/render_queue.h"

#include <algorithm>

namespace glowtype {

RenderQueue::RenderQueue(size_t cacheBytes) : cacheLimit_(cacheBytes) {
  threads_ = std::make_unique<BackgroundThreads>(kRenderThreads, kRenderNice, [this] { serve(); });
}

RenderQueue::~RenderQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (const auto& job : waiting_) job->replaced = true;
    waiting_.clear();
  }
  work_.notify_all();
  finished_.notify_all();
  threads_.reset();
}

std::shared_ptr<const Rendered> RenderQueue::get(const std::string& key, const std::string& slot,
                                                 std::function<Rendered()> work) {
  std::unique_lock lock(mutex_);
  if (const auto hit = cached_.find(key); hit != cached_.end()) {
    // Splicing moves the list node itself, so the iterator held in cached_ stays valid.
    lru_.splice(lru_.begin(), lru_, hit->second);
    return hit->second->second;
  }
  std::shared_ptr<Job> job;
  if (const auto same = inFlight_.find(key); same != inFlight_.end()) {
    job = same->second;
  } else {
    if (!slot.empty()) {
      // Only waiting jobs are searched: a render of the slot that has begun runs to its end.
      const auto old = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& j) { return j->slot == slot; });
      if (old != waiting_.end()) {
        (*old)->replaced = true;
        inFlight_.erase((*old)->key);
        waiting_.erase(old);
        finished_.notify_all();
      }
    }
    // Tested after the replacement, so a full queue still takes a newer render of a slot that
    // waits in it.
    if (waiting_.size() >= kMaxWaiting) throw RenderBusy{};
    job = std::make_shared<Job>();
    job->key = key;
    job->slot = slot;
    job->work = std::move(work);
    waiting_.push_back(job);
    inFlight_[key] = job;
    work_.notify_one();
  }
  finished_.wait(lock, [&] { return job->done || job->replaced; });
  if (job->replaced) throw RenderReplaced{};
  if (job->error) std::rethrow_exception(job->error);
  return job->result;
}

void RenderQueue::serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || !waiting_.empty(); });
    if (stopping_) return;
    const std::shared_ptr<Job> job = waiting_.front();
    waiting_.pop_front();
    lock.unlock();
    std::shared_ptr<const Rendered> result;
    std::exception_ptr error;
    try {
      result = std::make_shared<const Rendered>(job->work());
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    job->result = result;
    job->error = error;
    job->done = true;
    job->work = nullptr;
    if (const auto it = inFlight_.find(job->key); it != inFlight_.end() && it->second == job) inFlight_.erase(it);
    // A failed render is not kept, so the next request for its key tries again.
    if (result) keep(job->key, result);
    finished_.notify_all();
  }
}

void RenderQueue::keep(const std::string& key, const std::shared_ptr<const Rendered>& r) {
  const size_t size = r->bytes.size() + key.size();
  // A render too large for the cache still reaches its callers through the job.
  if (size > cacheLimit_ || cached_.contains(key)) return;
  while (cachedBytes_ + size > cacheLimit_) {
    const auto& last = lru_.back();
    cachedBytes_ -= last.second->bytes.size() + last.first.size();
    // last refers into the list node, so the map entry must go before pop_back destroys it.
    cached_.erase(last.first);
    lru_.pop_back();
  }
  lru_.emplace_front(key, r);
  cached_[key] = lru_.begin();
  cachedBytes_ += size;
}

size_t RenderQueue::cachedBytes() {
  std::lock_guard lock(mutex_);
  return cachedBytes_;
}

size_t RenderQueue::waiting() {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

}  // namespace glowtype
