#include "simulation/cut_pool.h"

#include <chrono>
#include <system_error>

namespace simulation {
namespace {

// How often the waiting thread runs its callback.
constexpr auto kWaitStep = std::chrono::milliseconds(2);

}  // namespace

TCutPool::TCutPool(size_t threads) {
  workers_.reserve(threads);
  try {
    for (size_t n = 0; n < threads; ++n) workers_.emplace_back(&TCutPool::Work, this, n);
  } catch (const std::system_error&) {
    // Fewer threads than asked for: the jobs go to those that started.
  }
}

TCutPool::~TCutPool() {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void TCutPool::Run(const std::function<void(size_t)>& job,
                   const std::function<void()>& whileWaiting) {
  Start(job);
  Wait(whileWaiting);
}

void TCutPool::Start(const std::function<void(size_t)>& job) {
  {
    const std::lock_guard<std::mutex> guard(lock_);
    job_ = &job;
    running_ = workers_.size();
    failure_ = nullptr;
    ++generation_;
  }
  start_.notify_all();
}

void TCutPool::Wait(const std::function<void()>& whileWaiting) {
  std::unique_lock<std::mutex> guard(lock_);
  // At least once, even when the workers were done before the wait began.
  do {
    guard.unlock();
    whileWaiting();
    guard.lock();
    finished_.wait_for(guard, kWaitStep, [this] { return running_ == 0; });
  } while (running_ > 0);
  job_ = nullptr;
  if (failure_) std::rethrow_exception(failure_);
}

void TCutPool::Work(size_t worker) {
  uint64_t seen = 0;
  std::unique_lock<std::mutex> guard(lock_);
  for (;;) {
    start_.wait(guard, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    const std::function<void(size_t)>* job = job_;
    guard.unlock();
    std::exception_ptr failure;
    try {
      (*job)(worker);
    } catch (...) {
      failure = std::current_exception();
    }
    guard.lock();
    if (failure && !failure_) failure_ = failure;
    if (--running_ == 0) finished_.notify_all();
  }
}

}  // namespace simulation
