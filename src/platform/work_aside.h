// One piece of slow work (an outside tool the sign drives) on a thread of
// its own, so that the caller goes on meanwhile and looks for its answer
// now and then. Where the caller's clock is virtual (the simulated host),
// it may ask for the answer "as of" so many seconds after the start: the
// look then waits, in real time, until the work has ended or has had that
// long, so that a run sees the same answers at the same virtual moments
// however fast its clock goes.
#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <utility>

namespace glowtype {

template <typename T>
struct WorkAside {
  std::future<T> answer;  // its destructor waits for the work
  std::chrono::steady_clock::time_point started;
};

template <typename T>
WorkAside<T> StartAside(std::function<T()> work) {
  return {std::async(std::launch::async, std::move(work)), std::chrono::steady_clock::now()};
}

// The work's answer once it has ended (taken once), nullopt while it runs.
// asOfSeconds < 0: does not wait; else waits until the work has had that
// many seconds of real time since its start.
template <typename T>
std::optional<T> AnswerOf(WorkAside<T>& w, double asOfSeconds = -1) {
  if (!w.answer.valid()) return std::nullopt;
  const auto until = asOfSeconds < 0 ? std::chrono::steady_clock::now()
                                     : w.started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                       std::chrono::duration<double>(asOfSeconds));
  if (w.answer.wait_until(until) != std::future_status::ready) return std::nullopt;
  return w.answer.get();
}

}  // namespace glowtype
