// The cutting of one simulation call: the walk hands its stamps, motions and
// progress reports to the session, which records them into a batch of
// bounded size and runs each batch on the stock, on this thread or spread
// over worker threads. Every lowering is a minimum, so the order in which
// the workers make them does not change the heights; progress is reported
// on the calling thread, in the walk's order, while the workers cut.
//
// A batch spread over the workers is cut while the walk records the next
// one: the heights are complete only after Finish (or SetTool, or the
// session's end), which waits for it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shared/geometry_types.h"
#include "simulation/cut_operation.h"
#include "simulation/cut_pool.h"
#include "simulation/line_record.h"
#include "simulation/measured_cut.h"
#include "simulation/stock.h"

namespace simulation {

// The number of cutting threads: SIMULATOR_THREADS when it holds a whole
// number from 1 to kMaxCutThreads, else the number of cores. 1 cuts on the
// calling thread alone.
inline constexpr int32_t kMaxCutThreads = 256;
int32_t CutThreadsFromEnvironment();

class TCutSession {
 public:
  using TProgressReport = std::function<void(float)>;
  // Estimated sample visits below which a batch stays on this thread.
  static constexpr double kParallelWork = 4e6;

  // parallelWork: the estimated sample visits from which a batch is spread
  // over the threads.
  TCutSession(TStock& stock, int32_t threads, TProgressReport report,
              double parallelWork = kParallelWork);
  // Waits for the batch in flight.
  ~TCutSession();
  TCutSession(const TCutSession&) = delete;
  TCutSession& operator=(const TCutSession&) = delete;

  // Cuts what is recorded, then installs the tool.
  void SetTool(const TToolGeometry& tool);
  // Keeps the per-sample line record in record (sized here) from now on;
  // null keeps none, and the cut runs exactly as it would without.
  void RecordLines(TLineRecord* record);
  // The walk's index of the motion that the next stamps and motions cut.
  void SetMotion(uint32_t motion);
  // The motion set last is measured (cut_observer.h) with the probes: its
  // cuts stay in one batch, which is cut as measured_cut.h says, and its
  // figures go to the report set here once the batch is cut, in walk order.
  using TMeasureReport = std::function<void(uint32_t motion, const TMotionFigures& figures)>;
  void ReportMeasures(TMeasureReport report) { measureReport_ = std::move(report); }
  void Measure(std::vector<TClearanceProbe> probes);
  void Stamp(float x, float y, float z);
  void MoveTo(float x, float y, float z);
  // Moves the tool to (x, y, z) without cutting, as a MoveTo there would.
  void Place(float x, float y, float z) { stock_.Place(x, y, z); }
  // Reported once every recorded cut before it is done.
  void ReportProgress(float fraction);
  // Cuts everything still recorded and waits until it is cut: then the
  // stock's heights are those of every cut handed over so far.
  void Finish();

  // Operations per batch: bounds the memory of a walk of any length (two
  // batches, the one in flight and the one being recorded).
  static constexpr size_t kBatchSize = 16384;
  // A batch with measured motions may grow larger: the tiles it is cut in
  // need it to spread over the stock to keep the threads busy.
  static constexpr size_t kMeasuredBatchSize = 4 * kBatchSize;

 private:
  // The batch that the workers cut while the walk goes on.
  struct TFlight {
    TCutBatch operations;
    size_t chunks = 0;
    size_t perWorker = 0;
    // The next chunk of each worker's range, and the chunks that are done.
    std::unique_ptr<std::atomic<size_t>[]> next;
    std::unique_ptr<std::atomic<bool>[]> done;
    // The chunks whose progress reports were passed on.
    size_t reported = 0;
    std::function<void(size_t)> job;
  };

  // Hands the recorded batch over to be cut: to the workers without
  // waiting, or cut here once the batch in flight is done.
  void Flush();
  // The same for a batch without measured motions.
  void FlushBatch();
  // Estimated sample visits of the batch, up to parallelWork_.
  double BatchWork(const TCutBatch& batch) const;
  void FlushMeasured();
  // The batch is full: cut it, unless a measured motion is still adding
  // to it.
  void FlushWhenFull() {
    if (batch_.size() >= (measured_.empty() ? kBatchSize : kMeasuredBatchSize) && !measuring_)
      Flush();
  }
  // Waits for the batch in flight, passing its progress on in order.
  void Land();
  void ReportLanded();
  void RunHere();
  void RunParallel(int32_t threads);
  // The batch over the pool's workers, each with its copy of the lowering.
  template <class Lowering>
  void Launch(const Lowering& lowering);
  bool RepeatsRecentStamp(float x, float y, float z);

  TStock& stock_;
  const int32_t threads_;
  TProgressReport report_;
  const double parallelWork_;
  TCutBatch batch_;
  TLineRecord* record_ = nullptr;
  uint32_t motion_ = 0;
  // The batch's measured motions; the last is still adding to the batch
  // while measuring_.
  std::vector<TMeasuredMotion> measured_;
  bool measuring_ = false;
  TMeasureReport measureReport_;
  // The record's keys while a batch runs on many threads.
  std::vector<uint64_t> keys_;
  // Started with the first batch that is spread over threads.
  std::unique_ptr<TCutPool> pool_;
  std::vector<TCutScratch> scratches_;
  TFlight flight_;
  // The last stamps of the current tool: a stamp at bit-identical x, y and
  // z lowers nothing that its first cut did not (a minimum is idempotent),
  // as at every inner vertex of a chain, which both of its lines stamp.
  static constexpr size_t kRecentStamps = 4;
  std::array<shared::TPoint3F, kRecentStamps> recent_{};
  size_t recentCount_ = 0;
  size_t recentNext_ = 0;
};

}  // namespace simulation
