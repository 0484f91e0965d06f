// The worker threads of one simulation call: started once, given one job
// after another, stopped with the call. While they work, the calling thread
// either waits, running a callback every few milliseconds, or goes on with
// work of its own and waits later.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace simulation {

class TCutPool {
 public:
  // Starts up to `threads` workers; fewer when the system refuses more.
  explicit TCutPool(size_t threads);
  // Stops and joins the workers.
  ~TCutPool();
  TCutPool(const TCutPool&) = delete;
  TCutPool& operator=(const TCutPool&) = delete;

  size_t size() const { return workers_.size(); }
  // Runs job(worker) on every worker, calling whileWaiting on this thread
  // (at least once) until all have returned; rethrows the first exception a
  // job threw.
  void Run(const std::function<void(size_t)>& job, const std::function<void()>& whileWaiting);
  // The same in two halves: Start hands job (which must live until Wait
  // returns) to the workers and returns at once; Wait then calls
  // whileWaiting until they have returned, and rethrows. A Start must be
  // followed by a Wait before the next Start, and before the pool is
  // destroyed.
  void Start(const std::function<void(size_t)>& job);
  void Wait(const std::function<void()>& whileWaiting);
  // True between a Start and its Wait.
  bool Busy() const { return job_ != nullptr; }

 private:
  void Work(size_t worker);

  std::vector<std::thread> workers_;
  std::mutex lock_;
  std::condition_variable start_;
  std::condition_variable finished_;
  const std::function<void(size_t)>* job_ = nullptr;
  uint64_t generation_ = 0;
  size_t running_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
};

}  // namespace simulation
