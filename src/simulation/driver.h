// The simulation driver: from the toolpath in the mail directory to the
// machined stock drawn into the current OpenGL context. Free of Qt: the
// progress window is reached through TSimulationProgress.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/objects/galaxy.h"
#include "shared/geometry_types.h"
#include "simulation/cut_observer.h"
#include "simulation/line_record.h"
#include "simulation/stock.h"

namespace simulation {

// What the host asked for: a resolution and the box of the raw stock.
struct TSimulationRequest {
  int32_t CountX = 0;
  int32_t CountY = 0;
  shared::TPoint3D StockMin;
  shared::TPoint3D StockMax;
};

// The grid that a request gives.
struct TGrid {
  double Cell = 0;
  int32_t CellsX = 0;
  int32_t CellsY = 0;
};

// Why a request has no grid.
enum class TGridRefusal {
  None,
  NoCount,         // the governing count is 0 or below
  NoExtent,        // StockMin is not below StockMax in x and y, or a corner is not finite
  TooManySamples,  // more samples than a stock may hold
  NoWholeCell,     // a side of the stock is shorter than half a cell: no cell along it
  BeyondStock      // a box that no stock of the cell holds (TStock::HoldsBox)
};

// The grid of a request: the larger count governs (CountY on a tie), the cell
// is twice the governing extent over that count, and the cell counts are the
// extents over the cell rounded half to even. Refuses requests that give no
// usable grid, without dividing by zero or overflowing.
TGridRefusal ComputeGrid(const TSimulationRequest& request, TGrid& grid);

// Share of a progress display that the cutting takes when the stock is
// drawn afterwards; the drawing takes the rest.
inline constexpr float kCutProgressShare = 0.8f;

// The progress window as the driver sees it.
class TSimulationProgress {
 public:
  virtual ~TSimulationProgress() = default;
  // Range 0..1, fraction 0, Abort button hidden, shown without being modal.
  virtual void Start() = 0;
  virtual void SetFraction(float fraction) = 0;
  // How much of the drawing that follows the cut is done (0..1), now and
  // then while it draws; a window that shows the whole run gives the
  // drawing its share (kCutProgressShare).
  virtual void SetDrawn(float drawn) { static_cast<void>(drawn); }
  // Fraction 1, then hidden.
  virtual void Finish() = 0;
};

// The progress of a run that shows none (a command that prints no bar).
class TNoProgress : public TSimulationProgress {
 public:
  void Start() override {}
  void SetFraction(float) override {}
  void Finish() override {}
};

// How a simulation call ended (read errors propagate as an exception).
enum class TSimulationOutcome {
  Simulated,          // the stock was cut and drawn
  NothingToSimulate,  // no toolpath file, no group or no entity: nothing drawn
  NoGrid              // the request gives no usable grid: nothing drawn
};

// Called with the cut stock after it was drawn and before it is destroyed;
// lets a caller read the final heights.
using TStockObserver = std::function<void(const TStock&)>;

// Whether a run draws the stock into the current OpenGL context. A caller
// that only reads the cut stock (its heights, its mesh) skips the drawing.
enum class TDrawing { Draw, Skip };

// How a run is watched and what it makes.
struct TRunOptions {
  // Shown every motion of the walk (cut_observer.h); may be null.
  TCutObserver* Observer = nullptr;
  // Rapids[i]: motion i of the walk is a rapid. Motions past its end are feeds.
  std::vector<bool> Rapids;
  TDrawing Drawing = TDrawing::Draw;
  // Called with the cut stock after the drawing, as TStockObserver above.
  TStockObserver Finished;
  // Keeps the per-sample line record (line_record.h) here when not null;
  // read it in Finished.
  TLineRecord* LineRecord = nullptr;
  // Resuming a cut: Prepare is called with the new stock before the walk
  // (it may fill the heights, MutableHeights, from a copy taken after
  // motion FirstCut - 1 of an earlier run), and the motions before
  // FirstCut are walked without cutting: the tool moves as if they were
  // cut, the progress advances, and no observer is shown them.
  std::function<void(TStock&)> Prepare;
  int64_t FirstCut = 0;
};

// Name of the toolpath file in the mail directory, as the system spells it.
std::string MailFileName();

// Loads the mail file (entities kept), simulates it when it holds anything,
// and deletes it, whether or not it held a toolpath. A stream read error
// propagates as platform::EStreamError and leaves the file in place; so does
// a file that loads nothing but has bytes left beyond what was read (random
// bytes, another kind of file), which is malformed rather than empty.
TSimulationOutcome SimulateMailFile(const TSimulationRequest& request,
                                    TSimulationProgress& progress,
                                    const TStockObserver& observer = {});
TSimulationOutcome SimulateMailFile(const TSimulationRequest& request,
                                    TSimulationProgress& progress, const TRunOptions& options);

// Cuts every group of the galaxy into a new stock and draws it: polygon mode
// filled, then one GL_QUADS primitive around the stock's drawing. Releases
// the galaxy before drawing. A request without a grid draws nothing.
TSimulationOutcome RunSimulation(std::unique_ptr<objects::TCommonGalaxy> galaxy,
                                 const TSimulationRequest& request, TSimulationProgress& progress,
                                 const TStockObserver& observer = {});
// The same with an observer of the walk, the caller's rapid record and the
// choice of drawing.
TSimulationOutcome RunSimulation(std::unique_ptr<objects::TCommonGalaxy> galaxy,
                                 const TSimulationRequest& request, TSimulationProgress& progress,
                                 const TRunOptions& options);
// The same on a galaxy that the caller keeps.
TSimulationOutcome RunSimulation(const objects::TCommonGalaxy& galaxy,
                                 const TSimulationRequest& request, TSimulationProgress& progress,
                                 const TRunOptions& options);

}  // namespace simulation
