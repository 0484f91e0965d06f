#include "simulation/driver.h"

#include <cmath>
#include <typeinfo>
#include <utility>

#include "geometry/kernel/arc_approximation.h"
#include "geometry/kernel/points.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/chain_line_sink.h"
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

// The walk of one call: the cuts, the shared last position and the progress.
class Cutter {
 public:
  Cutter(TCutSession& cuts, double cell, float progressStep)
      : cuts_(cuts), cell_(cell), progressStep_(progressStep) {}

  void SimulateGroup(const objects::TCommonGroup& group) {
    TToolGeometry tool(0, 0, 0, 0, 0, 0, "", "");
    tool.Assign(group.Tool);
    cuts_.SetTool(tool);
    Walk(*group.RootChain);
    // The tool lives until its cuts are made.
    cuts_.Finish();
  }

 private:
  // Every chain starts away from wherever the previous one ended.
  void Walk(const TCommonChain& chain) {
    objects::WalkChain(
        chain, [this](TCommonGraphObj& entity) { CutEntity(entity); },
        [this](const TCommonChain&) { lastPos_ = kFarPosition; });
  }

  // The object's class decides how it is cut, never the kind field read
  // from the file with it: a line is cut as a line and an arc as an arc,
  // whatever their heads say. No other class is cut, not even the
  // five-axis line, which derives from the line.
  void CutEntity(TCommonGraphObj& entity) {
    if (typeid(entity) == typeid(objects::TCommonLine)) {
      CutLine(entity);
    } else if (typeid(entity) == typeid(objects::TCommonArc)) {
      CutArc(static_cast<objects::TCommonArc&>(entity));
    }
  }

  // A line is cut from its end back to its start.
  void CutLine(TCommonGraphObj& line) {
    TPoint3F s, e;
    line.GetStartPoint(s);
    line.GetEndPoint(e);
    // A motion to or from a point that is not finite cannot be cut; it is
    // skipped without moving the tool.
    if (IsFinite(s) && IsFinite(e)) {
      if (!kernel::NearPoint3F(lastPos_, e, shared::Tol4)) cuts_.Stamp(e.x, e.y, e.z);
      cuts_.MoveTo(s.x, s.y, s.z);
      lastPos_ = s;
    }
    progressValue_ += progressStep_;
    cuts_.ReportProgress(progressValue_);
  }

  void CutArc(const objects::TCommonArc& arc) {
    TPoint3F s = arc.StartPoint, e = arc.EndPoint;
    if (!IsFinite(s) || !IsFinite(e) || !std::isfinite(arc.Bulge)) return;
    TCommonChain chords(objects::kChainPlaceholder, objects::kChainPlaceholder,
                        objects::kChainPlaceholder, 0);
    objects::TChainLineSink sink(chords);
    kernel::AddBulgeSegment(sink, s.x, s.y, e.x, e.y, s.z, arc.Bulge, cell_, cell_);
    Walk(chords);
  }

  TCutSession& cuts_;
  const double cell_;
  const float progressStep_;
  float progressValue_ = 0;
  TPoint3F lastPos_ = kFarPosition;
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
  grid.Cell = cell;
  grid.CellsX = static_cast<int32_t>(cellsX);
  grid.CellsY = static_cast<int32_t>(cellsY);
  return TGridRefusal::None;
}

std::string MailFileName() { return shared::MailDir + "\\mail.sim"; }

TSimulationOutcome RunSimulation(std::unique_ptr<objects::TCommonGalaxy> galaxy,
                                 const TSimulationRequest& request,
                                 TSimulationProgress& progress,
                                 const TStockObserver& observer) {
  TGrid grid;
  if (ComputeGrid(request, grid) != TGridRefusal::None) return TSimulationOutcome::NoGrid;
  std::unique_ptr<TStock> stock =
      TStock::Create(request.StockMin, request.StockMax, grid.Cell, grid.CellsX, grid.CellsY);
  if (!stock) return TSimulationOutcome::NoGrid;

  const int32_t entities = galaxy->CountEntities();
  const float step = entities > 0 ? 1.0f / static_cast<float>(entities) : 0.0f;
  progress.Start();
  TCutSession cuts(*stock, CutThreadsFromEnvironment(),
                   [&progress](float fraction) { progress.SetFraction(fraction); });
  Cutter cutter(cuts, grid.Cell, step);
  objects::ForEachGroup(*galaxy, [&](const objects::TCommonGroup& group) { cutter.SimulateGroup(group); });
  galaxy.reset();

  platform::gl::PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  platform::gl::Begin(GL_QUADS);
  stock->Draw();
  platform::gl::End();
  if (observer) observer(*stock);

  stock.reset();
  progress.Finish();
  return TSimulationOutcome::Simulated;
}

TSimulationOutcome SimulateMailFile(const TSimulationRequest& request,
                                    TSimulationProgress& progress,
                                    const TStockObserver& observer) {
  const std::string fileName = MailFileName();
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  TSimulationOutcome outcome = TSimulationOutcome::NothingToSimulate;
  // A read error leaves here before the file is deleted. So does a file
  // that loads nothing and still holds bytes beyond what was read: that is
  // not an empty toolpath but a malformed one, and the host may want it.
  uint64_t unread = 0;
  if (objects::LoadToolpath(fileName, galaxy, true, &unread) == objects::kLoadSucceeded) {
    outcome = RunSimulation(std::move(galaxy), request, progress, observer);
  } else if (unread > 0) {
    throw platform::EStreamError();
  }
  galaxy.reset();
  platform::DeleteFile(fileName);
  return outcome;
}

}  // namespace simulation
