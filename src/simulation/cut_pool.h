// The worker threads of one simulation call: started once, given one job
// after another, stopped with the call. While they work, the calling thread
// waits and runs a callback every few milliseconds.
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
  // until all have returned; rethrows the first exception a job threw.
  void Run(const std::function<void(size_t)>& job, const std::function<void()>& whileWaiting);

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
