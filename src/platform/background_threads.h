// Threads for work that must yield to the rest of the process (the web
// program's renders, beside the sign): each raises its own nice value
// (Linux keeps one per thread) before it runs its body, so the scheduler
// gives the processor to the sign first.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace glowtype {

class BackgroundThreads {
 public:
  // Starts count threads, each running body once at `nice` more than the
  // process's own nice value (at most 19).
  BackgroundThreads(int count, int nice, const std::function<void()>& body);
  // Waits for every body to return (the owner tells them to stop first).
  ~BackgroundThreads();
  BackgroundThreads(const BackgroundThreads&) = delete;
  BackgroundThreads& operator=(const BackgroundThreads&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// The nice value of the calling thread.
int ThreadNice();
// The processor time the calling thread has used, in seconds.
double ThreadCpuSeconds();

}  // namespace glowtype
