#include "simulation/driver.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <typeinfo>
#include <utility>
#include <vector>

#include "geometry/kernel/arc_approximation.h"
#include "geometry/kernel/points.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/line.h"
#include "geometry/objects/stream_loader.h"
#include "platform/core/file_system.h"
#include "platform/core/gl_seam.h"
#include "platform/core/stream_error.h"
#include "shared/numerics.h"
#include "shared/settings.h"
#include "simulation/cut_session.h"
#include "simulation/tool_geometry.h"

namespace simulation {

using objects::TCommonChain;
using objects::TCommonGraphObj;
using shared::TPoint3F;

namespace {

// The far point that makes the first line of every chain start with a full
// plunge of the tool.
constexpr TPoint3F kFarPosition{1e30f, 1e30f, 1e30f};

using shared::IsFinite;

// The chords of an arc as plain pairs, in the kernel's order.
class ChordList final : public kernel::TLineSink {
 public:
  void AppendLine(const TPoint3F& from, const TPoint3F& to) override {
    chords.push_back({from, to});
  }
  std::vector<std::pair<TPoint3F, TPoint3F>> chords;
};

void ExtendBox(TPoint3F& low, TPoint3F& high, const TPoint3F& p) {
  low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
  high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

// The walk of one call: the cuts, the shared last position, the progress,
// and the observer with the motions it watches.
class Cutter {
 public:
  Cutter(TCutSession& cuts, const TStock& stock, double cell, float progressStep,
         const TRunOptions& options)
      : cuts_(cuts), stock_(stock), cell_(cell), progressStep_(progressStep), options_(options) {
    // A measured motion's figures come once its batch is cut, in walk order.
    cuts_.ReportMeasures([this](uint32_t, const TMotionFigures& figures) {
      const TCutMotion motion = measuring_.front();
      measuring_.pop_front();
      options_.Observer->Measured(motion, figures);
    });
  }

  // False once an observer has stopped the walk.
  bool SimulateGroup(const objects::TCommonGroup& group) {
    const TToolGeometry tool = TToolGeometry::FromRecord(group.Tool);
    cuts_.SetTool(tool);
    Walk(*group.RootChain);
    // The tool lives until its cuts are made.
    cuts_.Finish();
    return !stopped_;
  }

 private:
  // Every chain starts away from wherever the previous one ended.
  void Walk(const TCommonChain& chain) {
    objects::WalkChain(
        chain, [this](TCommonGraphObj& entity) { CutMotion(entity); },
        [this](const TCommonChain&) { lastPos_ = kFarPosition; });
  }

  // The object's class decides how it is cut, never the kind field read
  // from the file with it: a line is cut as a line and an arc as an arc,
  // whatever their heads say. No other class is cut, not even the
  // five-axis line, which derives from the line.
  void CutMotion(TCommonGraphObj& entity) {
    if (stopped_) return;
    TCutMotion motion;
    motion.Index = nextIndex_++;
    motion.Rapid =
        size_t(motion.Index) < options_.Rapids.size() && options_.Rapids[size_t(motion.Index)];
    chords_.chords.clear();
    const bool line = typeid(entity) == typeid(objects::TCommonLine);
    const bool arc = typeid(entity) == typeid(objects::TCommonArc);
    motion.Start = entity.StartPoint;
    motion.End = entity.EndPoint;
    if (line) {
      entity.GetStartPoint(motion.Start);
      entity.GetEndPoint(motion.End);
      // A motion to or from a point that is not finite cannot be cut; it is
      // skipped without moving the tool.
      motion.Cut = IsFinite(motion.Start) && IsFinite(motion.End);
    } else if (arc) {
      const auto& curve = static_cast<const objects::TCommonArc&>(entity);
      motion.Start = curve.StartPoint;
      motion.End = curve.EndPoint;
      motion.Arc = true;
      motion.Bulge = curve.Bulge;
      motion.Cut = IsFinite(motion.Start) && IsFinite(motion.End) && std::isfinite(curve.Bulge);
      if (motion.Cut) {
        kernel::AddBulgeSegment(chords_, motion.Start.x, motion.Start.y, motion.End.x, motion.End.y,
                                motion.Start.z, curve.Bulge, cell_, cell_);
      }
    }
    motion.Low = motion.High = motion.Start;
    ExtendBox(motion.Low, motion.High, motion.End);
    for (const auto& [from, to] : chords_.chords) {
      ExtendBox(motion.Low, motion.High, from);
      ExtendBox(motion.Low, motion.High, to);
    }
    cuts_.SetMotion(uint32_t(motion.Index));
    placing_ = motion.Index < options_.FirstCut;
    TCutObserver* observer = placing_ ? nullptr : options_.Observer;
    const bool watched = observer != nullptr && observer->Watches(motion);
    probes_.clear();
    const bool measured =
        observer != nullptr && motion.Cut && observer->Measures(motion, Setting(), probes_);
    if (watched) {
      cuts_.Finish();
      observer->Before(motion, stock_);
    }
    if (measured) {
      measuring_.push_back(motion);
      cuts_.Measure(std::move(probes_));
    }
    if (line) {
      CutLine(motion.Start, motion.End);
    } else if (arc && motion.Cut) {
      // The chords start a chain of their own.
      lastPos_ = kFarPosition;
      for (const auto& [from, to] : chords_.chords) CutLine(from, to);
    }
    if (watched) {
      cuts_.Finish();
      stopped_ = observer->After(motion, stock_) == TCutContinuation::Stop;
    }
  }

  TCutSetting Setting() const {
    return {stock_.GetCurrentTool(), cell_, stock_.GetStockMin(), stock_.GetStockMax()};
  }

  // A line is cut from its end back to its start. Every line advances the
  // progress, each chord of an arc too, and one that cannot be cut as well.
  void CutLine(const TPoint3F& s, const TPoint3F& e) {
    if (IsFinite(s) && IsFinite(e)) {
      if (placing_) {
        cuts_.Place(s.x, s.y, s.z);
      } else {
        if (!kernel::NearPoint3F(lastPos_, e, shared::Tol4)) cuts_.Stamp(e.x, e.y, e.z);
        cuts_.MoveTo(s.x, s.y, s.z);
      }
      lastPos_ = s;
    }
    progressValue_ += progressStep_;
    cuts_.ReportProgress(progressValue_);
  }

  TCutSession& cuts_;
  const TStock& stock_;
  const double cell_;
  const float progressStep_;
  const TRunOptions& options_;
  float progressValue_ = 0;
  TPoint3F lastPos_ = kFarPosition;
  int64_t nextIndex_ = 0;
  bool placing_ = false;  // the motion lies before TRunOptions::FirstCut
  bool stopped_ = false;
  ChordList chords_;
  std::vector<TClearanceProbe> probes_;
  // The motions measured and not yet handed their figures.
  std::deque<TCutMotion> measuring_;
};

}  // namespace

TGridRefusal ComputeGrid(const TSimulationRequest& request, TGrid& grid) {
  const auto& lo = request.StockMin;
  const auto& hi = request.StockMax;
  if (!IsFinite(lo) || !IsFinite(hi) || !(lo.x < hi.x) || !(lo.y < hi.y))
    return TGridRefusal::NoExtent;
  const bool xGoverns = request.CountY < request.CountX;
  const int32_t count = xGoverns ? request.CountX : request.CountY;
  if (count <= 0) return TGridRefusal::NoCount;
  const double extX = std::fabs(hi.x - lo.x);
  const double extY = std::fabs(hi.y - lo.y);
  const double cell = 2 * (xGoverns ? extX : extY) / count;
  if (!(cell > 0) || !std::isfinite(cell)) return TGridRefusal::NoExtent;
  const double cellsX = std::nearbyint(extX / cell);
  const double cellsY = std::nearbyint(extY / cell);
  // Compared in double first, so that no cell count overflows an integer.
  if (!((cellsX + 1) * (cellsY + 1) <= double(TStock::kMaxSamples)))
    return TGridRefusal::TooManySamples;
  if (cellsX < 1 || cellsY < 1) return TGridRefusal::NoWholeCell;
  if (!TStock::HoldsBox(lo, hi, cell)) return TGridRefusal::BeyondStock;
  grid.Cell = cell;
  grid.CellsX = static_cast<int32_t>(cellsX);
  grid.CellsY = static_cast<int32_t>(cellsY);
  return TGridRefusal::None;
}

std::string MailFileName() { return shared::MailDir + "\\mail.sim"; }

TSimulationOutcome RunSimulation(std::unique_ptr<objects::TCommonGalaxy> galaxy,
                                 const TSimulationRequest& request, TSimulationProgress& progress,
                                 const TStockObserver& observer) {
  TRunOptions options;
  options.Finished = observer;
  return RunSimulation(std::move(galaxy), request, progress, options);
}

namespace {

// The run of a galaxy; release lets it go before the drawing.
TSimulationOutcome Simulate(const objects::TCommonGalaxy& galaxy,
                            const std::function<void()>& release, const TSimulationRequest& request,
                            TSimulationProgress& progress, const TRunOptions& options) {
  TGrid grid;
  if (ComputeGrid(request, grid) != TGridRefusal::None) return TSimulationOutcome::NoGrid;
  std::unique_ptr<TStock> stock =
      TStock::Create(request.StockMin, request.StockMax, grid.Cell, grid.CellsX, grid.CellsY);
  if (!stock) return TSimulationOutcome::NoGrid;

  const int32_t entities = galaxy.CountEntities();
  const float step = entities > 0 ? 1.0f / static_cast<float>(entities) : 0.0f;
  if (options.Prepare) options.Prepare(*stock);
  progress.Start();
  {
    TCutSession cuts(*stock, CutThreadsFromEnvironment(),
                     [&progress](float fraction) { progress.SetFraction(fraction); });
    cuts.RecordLines(options.LineRecord);
    Cutter cutter(cuts, *stock, grid.Cell, step, options);
    bool going = true;
    objects::ForEachGroup(galaxy, [&](const objects::TCommonGroup& group) {
      if (going) going = cutter.SimulateGroup(group);
    });
  }
  if (release) release();

  if (options.Drawing == TDrawing::Draw) {
    platform::gl::PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    platform::gl::Begin(GL_QUADS);
    stock->Draw([&progress](float drawn) { progress.SetDrawn(drawn); });
    platform::gl::End();
  }
  if (options.Finished) options.Finished(*stock);

  stock.reset();
  progress.Finish();
  return TSimulationOutcome::Simulated;
}

}  // namespace

TSimulationOutcome RunSimulation(std::unique_ptr<objects::TCommonGalaxy> galaxy,
                                 const TSimulationRequest& request, TSimulationProgress& progress,
                                 const TRunOptions& options) {
  const objects::TCommonGalaxy& walked = *galaxy;
  return Simulate(
      walked, [&galaxy] { galaxy.reset(); }, request, progress, options);
}

TSimulationOutcome RunSimulation(const objects::TCommonGalaxy& galaxy,
                                 const TSimulationRequest& request, TSimulationProgress& progress,
                                 const TRunOptions& options) {
  return Simulate(galaxy, {}, request, progress, options);
}

TSimulationOutcome SimulateMailFile(const TSimulationRequest& request,
                                    TSimulationProgress& progress, const TStockObserver& observer) {
  TRunOptions options;
  options.Finished = observer;
  return SimulateMailFile(request, progress, options);
}

TSimulationOutcome SimulateMailFile(const TSimulationRequest& request,
                                    TSimulationProgress& progress, const TRunOptions& options) {
  const std::string fileName = MailFileName();
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  TSimulationOutcome outcome = TSimulationOutcome::NothingToSimulate;
  // A read error leaves here before the file is deleted. So does a file
  // that loads nothing and still holds bytes beyond what was read: that is
  // not an empty toolpath but a malformed one, and the host may want it.
  uint64_t unread = 0;
  if (objects::LoadToolpath(fileName, galaxy, true, &unread) == objects::kLoadSucceeded) {
    outcome = RunSimulation(std::move(galaxy), request, progress, options);
  } else if (unread > 0) {
    throw platform::EStreamError();
  }
  galaxy.reset();
  platform::DeleteFile(fileName);
  return outcome;
}

}  // namespace simulation
