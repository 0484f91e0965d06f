#include "simulation/cut_session.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string_view>
#include <thread>
#include <vector>

namespace simulation {
namespace {

// Operations a worker takes at a time.
constexpr size_t kChunkSize = 16;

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

TCutSession::~TCutSession() {
  // A worker's exception was the walk's to see; here the batch only has to
  // be over before what it cuts goes away.
  try {
    Land();
  } catch (...) {
  }
}

void TCutSession::RecordLines(TLineRecord* record) {
  Finish();
  record_ = record;
  if (record_ != nullptr) record_->Reset(size_t(stock_.GetSampleCount()) + 1);
}

void TCutSession::SetTool(const TToolGeometry& tool) {
  // The batch in flight cuts with the kernel of the current tool.
  Finish();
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

void TCutSession::SetMotion(uint32_t motion) {
  if (measuring_) {
    measured_.back().End = batch_.size();
    measuring_ = false;
    FlushWhenFull();
  }
  motion_ = motion;
}

void TCutSession::Measure(std::vector<TClearanceProbe> probes) {
  TMeasuredMotion measured;
  measured.Motion = motion_;
  measured.First = measured.End = batch_.size();
  measured.Probes = std::move(probes);
  measured_.push_back(std::move(measured));
  measuring_ = true;
}

void TCutSession::Stamp(float x, float y, float z) {
  const size_t before = batch_.size();
  stock_.PlanStamp(x, y, z, batch_);
  if (batch_.size() > before && RepeatsRecentStamp(x, y, z)) batch_.pop_back();
  for (size_t i = before; i < batch_.size(); ++i) batch_[i].Motion = motion_;
  FlushWhenFull();
}

void TCutSession::MoveTo(float x, float y, float z) {
  const size_t before = batch_.size();
  stock_.PlanMoveTo(x, y, z, batch_);
  if (batch_.size() > before && batch_.back().Kind == TCutOperation::TKind::Stamp &&
      RepeatsRecentStamp(x, y, z)) {
    batch_.pop_back();
  }
  for (size_t i = before; i < batch_.size(); ++i) batch_[i].Motion = motion_;
  FlushWhenFull();
}

void TCutSession::ReportProgress(float fraction) {
  TCutOperation report;
  report.Kind = TCutOperation::TKind::Progress;
  report.Fraction = fraction;
  batch_.push_back(report);
  FlushWhenFull();
}

void TCutSession::Finish() {
  Flush();
  Land();
}

double TCutSession::BatchWork(const TCutBatch& batch) const {
  const TCutKernel* kernel = stock_.GetKernel();
  double work = 0;
  if (kernel == nullptr) return work;
  for (const TCutOperation& operation : batch) {
    if (operation.Kind == TCutOperation::TKind::Stamp) work += kernel->StampWork();
    if (operation.Kind == TCutOperation::TKind::Sweep) work += kernel->SweepWork(operation.Length);
    if (work >= parallelWork_) break;
  }
  return work;
}

void TCutSession::Flush() {
  if (!measured_.empty()) {
    FlushMeasured();
  } else {
    FlushBatch();
  }
}

void TCutSession::FlushBatch() {
  if (batch_.empty()) return;
  const TCutKernel* kernel = stock_.GetKernel();
  if (kernel != nullptr && threads_ > 1 && !kernel->WritesSignedZeros() &&
      BatchWork(batch_) >= parallelWork_) {
    RunParallel(threads_);
  } else {
    Land();
    RunHere();
  }
  batch_.clear();
}

// The cuts that reach no sample a measured motion reads are cut as any
// batch; the others, with the measured motions, in tiles that keep the
// walk's order in every sample (measured_cut.h). The tiles go first: the
// others commute with them (a minimum; the line record's keys), so they may
// still be in flight while the walk goes on, as any batch.
void TCutSession::FlushMeasured() {
  if (measuring_) measured_.back().End = batch_.size();
  measuring_ = false;
  Land();
  std::vector<TMeasuredMotion> motions = std::move(measured_);
  measured_.clear();
  TCutBatch ordered;
  SplitMeasured(stock_, batch_, motions, ordered);
  TCutPool* pool = nullptr;
  if (threads_ > 1 && BatchWork(ordered) >= parallelWork_) {
    if (!pool_) pool_ = std::make_unique<TCutPool>(size_t(threads_) - 1);
    pool = pool_.get();
  }
  std::vector<TMotionFigures> figures;
  CutMeasured(stock_, ordered, motions, record_ != nullptr ? record_->MutableMotions() : nullptr,
              pool, scratches_, figures);
  FlushBatch();
  for (size_t k = 0; k < motions.size(); ++k) {
    if (measureReport_) measureReport_(motions[k].Motion, figures[k]);
  }
}

void TCutSession::ReportLanded() {
  TFlight& f = flight_;
  while (f.reported < f.chunks && f.done[f.reported].load(std::memory_order_acquire)) {
    const size_t end = std::min(f.operations.size(), (f.reported + 1) * kChunkSize);
    for (size_t i = f.reported * kChunkSize; i < end; ++i) {
      if (f.operations[i].Kind == TCutOperation::TKind::Progress && report_)
        report_(f.operations[i].Fraction);
    }
    ++f.reported;
  }
}

// This thread, done with recording, cuts what is left of the batch beside
// the workers before it waits for them.
void TCutSession::Land() {
  if (!pool_ || !pool_->Busy()) return;
  std::exception_ptr failure;
  try {
    flight_.job(pool_->size());
  } catch (...) {
    failure = std::current_exception();
  }
  pool_->Wait([this] { ReportLanded(); });
  if (failure) std::rethrow_exception(failure);
  ReportLanded();
}

void TCutSession::RunHere() {
  TCutScratch scratch;
  TPlainLowering lower = stock_.PlainLowering();
  TRecordingLowering recording{stock_.MutableHeights(),
                               record_ != nullptr ? record_->MutableMotions() : nullptr};
  for (const TCutOperation& operation : batch_) {
    if (operation.Kind == TCutOperation::TKind::Progress) {
      if (report_) report_(operation.Fraction);
    } else if (record_ != nullptr) {
      recording.motion = operation.Motion;
      stock_.Run(operation, scratch, recording);
    } else {
      stock_.Run(operation, scratch, lower);
    }
  }
}

// The batch is split into one contiguous range of chunks per worker; each
// worker cuts its own range front to back (so that the samples it lowers
// stay in its cache, and the ranges cut at the same time lie far apart
// along the path) and then helps with the others' ranges. Each finished
// chunk is marked; this thread reports the progress of the finished prefix
// of chunks in the walk's order whenever it waits. Without the line record
// the walk goes on recording the next batch meanwhile; the record's keys
// are unpacked right after their batch. The pool has one worker fewer than
// the threads asked for: this thread is the last, and cuts when it waits.
void TCutSession::RunParallel(int32_t threads) {
  if (!pool_) pool_ = std::make_unique<TCutPool>(size_t(threads) - 1);
  if (pool_->size() == 0) {
    RunHere();
    return;
  }
  if (record_ == nullptr) {
    Launch(TAtomicLowering{stock_.MutableHeights(), stock_.SinkIndex()});
    return;
  }
  Land();
  const size_t samples = size_t(stock_.GetSampleCount()) + 1;
  const std::span<float> heights(stock_.MutableHeights(), samples);
  const std::span<uint32_t> motions(record_->MutableMotions(), samples);
  PackLineKeys(heights, motions, keys_);
  Launch(TAtomicRecordingLowering{keys_.data(), stock_.SinkIndex()});
  Land();
  UnpackLineKeys(keys_, heights, motions);
}

template <class Lowering>
void TCutSession::Launch(const Lowering& lowering) {
  Land();
  const size_t workers = pool_->size();
  if (scratches_.size() < workers + 1) scratches_.resize(workers + 1);
  TFlight& f = flight_;
  std::swap(f.operations, batch_);
  batch_.reserve(kBatchSize);
  f.chunks = (f.operations.size() + kChunkSize - 1) / kChunkSize;
  f.perWorker = (f.chunks + workers - 1) / workers;
  f.next = std::make_unique<std::atomic<size_t>[]>(workers);
  for (size_t w = 0; w < workers; ++w) f.next[w].store(w * f.perWorker);
  f.done = std::make_unique<std::atomic<bool>[]>(f.chunks);
  for (size_t c = 0; c < f.chunks; ++c) f.done[c].store(false);
  f.reported = 0;
  // The workers compute in this thread's floating-point environment
  // (rounding, x87 precision), as the cut on this thread would.
  std::fenv_t environment;
  std::fegetenv(&environment);
  f.job = [this, lowering, environment, workers](size_t worker) {
    if (worker < workers) std::fesetenv(&environment);
    TFlight& flight = flight_;
    const TCutBatch& operations = flight.operations;
    TCutScratch& scratch = scratches_[worker];
    Lowering lower = lowering;
    for (size_t turn = 0; turn < workers; ++turn) {
      const size_t range = (worker + turn) % workers;
      const size_t rangeEnd = std::min(flight.chunks, (range + 1) * flight.perWorker);
      for (size_t chunk = flight.next[range].fetch_add(1); chunk < rangeEnd;
           chunk = flight.next[range].fetch_add(1)) {
        const size_t end = std::min(operations.size(), (chunk + 1) * kChunkSize);
        for (size_t i = chunk * kChunkSize; i < end; ++i) {
          if constexpr (requires { lower.motion; }) lower.motion = operations[i].Motion;
          stock_.Run(operations[i], scratch, lower);
        }
        flight.done[chunk].store(true, std::memory_order_release);
      }
    }
  };
  pool_->Start(f.job);
}

}  // namespace simulation
