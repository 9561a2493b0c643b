/*
 * Starts threads that each lower their own priority and then run a copy of one body; the
 * destructor joins them. The two free functions measure the calling thread only.
 */
#include "platform/background_threads.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <thread>

namespace glowtype {

struct BackgroundThreads::Impl {
  std::vector<std::thread> threads;
};

int ThreadNice() {
  // -1 is also a valid nice value, so only errno, cleared first, can mark a failure.
  errno = 0;
  return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

double ThreadCpuSeconds() {
  timespec t{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

BackgroundThreads::BackgroundThreads(int count, int nice, const std::function<void()>& body)
    : impl_(std::make_unique<Impl>()) {
  // Read once, in the starting thread; a base of 10 with nice 15 gives 19, not 25.
  const int base = ThreadNice();
  for (int i = 0; i < count; ++i)
    impl_->threads.emplace_back([body, target = std::min(base + nice, 19)] {
      // Lowering a thread's priority needs no privilege; should it fail,
      // the work still runs.
      ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), target);
      body();
    });
}

BackgroundThreads::~BackgroundThreads() {
  for (std::thread& t : impl_->threads) t.join();
}

}  // namespace glowtype
