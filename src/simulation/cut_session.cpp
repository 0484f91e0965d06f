#include "simulation/cut_session.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace simulation {
namespace {

// Operations a worker takes at a time.
constexpr size_t kChunkSize = 16;
// How often the waiting thread looks for finished chunks to report.
constexpr auto kProgressPoll = std::chrono::milliseconds(2);

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

int32_t CutThreadsFromEnvironment() {
  const unsigned cores = std::thread::hardware_concurrency();
  const int32_t fallback =
      cores == 0 ? 1 : static_cast<int32_t>(std::min<unsigned>(cores, kMaxCutThreads));
  const char* text = std::getenv("SIMULATOR_THREADS");
  if (text == nullptr) return fallback;
  const std::string_view value(text);
  int32_t threads = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), threads);
  if (error != std::errc() || end != value.data() + value.size()) return fallback;
  if (threads < 1 || threads > kMaxCutThreads) return fallback;
  return threads;
}

TCutSession::TCutSession(TStock& stock, int32_t threads, TProgressReport report,
                         double parallelWork)
    : stock_(stock),
      threads_(std::clamp(threads, 1, kMaxCutThreads)),
      report_(std::move(report)),
      parallelWork_(parallelWork) {
  batch_.reserve(kBatchSize);
}

void TCutSession::SetTool(const TToolGeometry& tool) {
  Flush();
  stock_.SetTool(tool);
  recentCount_ = 0;
  recentNext_ = 0;
}

bool TCutSession::RepeatsRecentStamp(float x, float y, float z) {
  for (size_t n = 0; n < recentCount_; ++n) {
    const shared::TPoint3F& p = recent_[n];
    if (SameBits(p.x, x) && SameBits(p.y, y) && SameBits(p.z, z)) return true;
  }
  recent_[recentNext_] = {x, y, z};
  recentNext_ = (recentNext_ + 1) % kRecentStamps;
  recentCount_ = std::min(recentCount_ + 1, kRecentStamps);
  return false;
}

void TCutSession::Stamp(float x, float y, float z) {
  const size_t before = batch_.size();
  stock_.PlanStamp(x, y, z, batch_);
  if (batch_.size() > before && RepeatsRecentStamp(x, y, z)) batch_.pop_back();
  if (batch_.size() >= kBatchSize) Flush();
}

void TCutSession::MoveTo(float x, float y, float z) {
  const size_t before = batch_.size();
  stock_.PlanMoveTo(x, y, z, batch_);
  if (batch_.size() > before && batch_.back().Kind == TCutOperation::TKind::Stamp &&
      RepeatsRecentStamp(x, y, z)) {
    batch_.pop_back();
  }
  if (batch_.size() >= kBatchSize) Flush();
}

void TCutSession::ReportProgress(float fraction) {
  TCutOperation report;
  report.Kind = TCutOperation::TKind::Progress;
  report.Fraction = fraction;
  batch_.push_back(report);
  if (batch_.size() >= kBatchSize) Flush();
}

void TCutSession::Finish() { Flush(); }

void TCutSession::Flush() {
  if (batch_.empty()) return;
  const TCutKernel* kernel = stock_.kernel();
  double work = 0;
  if (kernel != nullptr && threads_ > 1 && !kernel->writesSignedZeros()) {
    for (const TCutOperation& operation : batch_) {
      if (operation.Kind == TCutOperation::TKind::Stamp) work += kernel->StampWork();
      if (operation.Kind == TCutOperation::TKind::Sweep) work += kernel->SweepWork(operation.Length);
      if (work >= parallelWork_) break;
    }
  }
  if (kernel != nullptr && threads_ > 1 && !kernel->writesSignedZeros() && work >= parallelWork_) {
    RunParallel(threads_);
  } else {
    RunHere();
  }
  batch_.clear();
}

void TCutSession::RunHere() {
  TCutScratch scratch;
  TPlainLowering lower = stock_.plainLowering();
  for (const TCutOperation& operation : batch_) {
    if (operation.Kind == TCutOperation::TKind::Progress) {
      if (report_) report_(operation.Fraction);
    } else {
      stock_.Run(operation, scratch, lower);
    }
  }
}

// Workers take chunks of operations in order from a shared counter and mark
// each chunk done; this thread reports the progress of the finished prefix
// of chunks, so that the reports come in the walk's order, and waits.
void TCutSession::RunParallel(int32_t threads) {
  const size_t chunks = (batch_.size() + kChunkSize - 1) / kChunkSize;
  const size_t workers = std::min<size_t>(size_t(threads), chunks);
  std::atomic<size_t> next{0};
  std::vector<std::atomic<bool>> done(chunks);
  std::vector<TCutScratch> scratches(workers);
  std::exception_ptr failure;
  std::mutex failureLock;
  std::atomic<bool> failed{false};
  TAtomicLowering lower{stock_.mutableHeights(), stock_.sinkIndex()};

  auto work = [&](TCutScratch& scratch) {
    try {
      for (size_t chunk = next.fetch_add(1); chunk < chunks; chunk = next.fetch_add(1)) {
        const size_t end = std::min(batch_.size(), (chunk + 1) * kChunkSize);
        for (size_t n = chunk * kChunkSize; n < end; ++n) stock_.Run(batch_[n], scratch, lower);
        done[chunk].store(true, std::memory_order_release);
      }
    } catch (...) {
      const std::lock_guard<std::mutex> guard(failureLock);
      if (!failure) failure = std::current_exception();
      failed.store(true);
      next.store(chunks);  // the others stop at their next chunk
    }
  };
  std::vector<std::thread> pool;
  pool.reserve(workers);
  try {
    for (size_t n = 0; n < workers; ++n) pool.emplace_back(work, std::ref(scratches[n]));
  } catch (const std::system_error&) {
    // Fewer threads than asked for: those started take every chunk.
  }
  if (pool.empty()) {
    RunHere();
    return;
  }

  size_t reported = 0;
  while (reported < chunks && !failed.load()) {
    if (!done[reported].load(std::memory_order_acquire)) {
      std::this_thread::sleep_for(kProgressPoll);
      continue;
    }
    const size_t end = std::min(batch_.size(), (reported + 1) * kChunkSize);
    for (size_t n = reported * kChunkSize; n < end; ++n) {
      if (batch_[n].Kind == TCutOperation::TKind::Progress && report_) report_(batch_[n].Fraction);
    }
    ++reported;
  }
  for (std::thread& worker : pool) worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace simulation
