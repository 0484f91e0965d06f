// The straightforward cutter, kept as the oracle of the production cutter:
// every stamp and every sweep step exactly as the cutting steps describe
// them, sample by sample, with a division and a rounding per lowering. A
// lowering reaches every nearest sample that exists: the one the rounded
// position names, or both neighbours of a position halfway between two. It
// keeps its own heights and its own last position, and it walks a galaxy the
// plain recursive way. Slow by design; only tests and benchmarks link it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/objects/galaxy.h"
#include "shared/geometry_types.h"
#include "simulation/sim_tool.h"
#include "simulation/tool_geometry.h"

namespace simulation::reference {

class TReferenceCutter {
 public:
  // The same grid as TStock::Create; the caller passes one it accepts.
  TReferenceCutter(const shared::TPoint3D& stockMin, const shared::TPoint3D& stockMax, double cell,
                   int32_t cellsX, int32_t cellsY);

  void SetTool(const TToolGeometry& tool);
  void Stamp(float x, float y, float z);
  void MoveTo(float x, float y, float z);

  // Every group of the galaxy, each chain with a plunge, lines from their end
  // back to their start, arcs along their chords.
  void CutGalaxy(const objects::TCommonGalaxy& galaxy);

  const std::vector<float>& Heights() const { return heights_; }
  // Sample positions examined so far: four per raster point of a stamp's
  // quadrant, two per step across a sweep.
  int64_t Visits() const { return visits_; }
  // Motions whose box, grown by the tool radius and two cells, misses the
  // stock are passed over whole: every one of their steps would be beyond
  // reach. Lets a test afford toolpaths that run far outside the stock.
  void SkipMotionsFarOutside() { skipFar_ = true; }

 private:
  int Nearest(double offset, int32_t cells, int64_t found[2]) const;
  template <class Lower>
  void ForNearest(double x, double y, Lower lower);
  void LowerToDouble(double x, double y, double h);
  void LowerToSingle(double x, double y, float h);
  bool OutOfReach(double x, double y) const;
  bool MotionFarOutside(const shared::TPoint3D& a, const shared::TPoint3D& b) const;
  void Sweep(const shared::TPoint3D& a, const shared::TPoint3D& b, double length);
  void WalkChain(const objects::TCommonChain& chain, double cell);
  void CutLine(const shared::TPoint3F& s, const shared::TPoint3F& e);

  shared::TPoint3D min_, max_;
  double cell_;
  int32_t cellsX_, cellsY_;
  std::vector<float> heights_;
  shared::TPoint3D last_{0, 0, 1000};
  const TToolGeometry* tool_ = nullptr;
  std::unique_ptr<TSimTool> table_;
  double radius_ = 0;
  bool canCut_ = false;
  bool skipFar_ = false;
  int64_t visits_ = 0;
  shared::TPoint3F walkLast_{};
};

}  // namespace simulation::reference
