// The cutting arithmetic of one tool on one stock, with everything that a
// stamp or a sweep step shares worked out once: the profile table read by
// step across a sweep, the across-step fractions, the cells of each stamp's
// raster, and a template of the stamp's quadrant. Every lowering it makes is
// the one the plain per-sample steps make, bit for bit; the fast paths are
// taken only where the text beside them shows that they cannot differ, and
// fall back to the plain computation otherwise.
//
// A lowering reaches the sample nearest to the raster point whenever that
// sample exists, whether or not the point itself lies inside the stock box
// (a point half a cell beyond the border still has the border sample as its
// nearest). A point whose position in cells lies within kTieCells of a half
// has two nearest samples on that axis and lowers both, to the same value:
// a raster one cell apart that sits half a cell off the grid would otherwise
// send two neighbouring points to one sample and leave the one between them
// uncut. A tie just beyond the first or last sample lowers that sample.
//
// The kernel computes the (sample, height) pairs of one raster row or one
// sweep position into a scratch block and hands the block to a lowering
// policy: plain stores for one thread, a compare-and-swap minimum for many.
// It keeps no state of its own while cutting, so any number of threads may
// share one kernel, each with its own scratch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "shared/geometry_types.h"
#include "simulation/sim_tool.h"
#include "simulation/tool_geometry.h"

namespace simulation {

// The grid as the kernel sees it.
struct TCutGrid {
  double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
  double Top = 0;  // StockMax.z
  double Cell = 0;
  int32_t CellsX = 0, CellsY = 0;
  // Index of a spare sample past the grid that takes the lowerings of
  // positions outside it, so that a block needs no branch per pair. A grid
  // holds at most 2^26 samples, so every index fits 32 bits.
  int32_t Sink = 0;
};

// Distance in cells from a half within which a position counts as halfway
// between two samples.
inline constexpr double kTieCells = 1e-9;

// The samples nearest to a position along one axis: First, and Second too
// when the position lies halfway between two that both exist; -1 for none.
struct TAxisSamples {
  int64_t First = -1;
  int64_t Second = -1;
};

// Scratch space of one cutting thread; sized on first use for the tool.
struct TCutScratch {
  std::vector<double> columnsX, rowsY;  // raster values of a stamp
  std::vector<TAxisSamples> columnA, columnB, rowA, rowB;
  std::vector<int32_t> index;
  std::vector<float> height;
  std::vector<uint8_t> nearHalf;  // per sweep step: a lane near a half-integer
};

// The vectors of the sweep's first pass: the widest the processor has
// (four doubles with AVX2, else two), or always two, to check one against
// the other. Both make the same pairs.
enum class TVectorWidth { Widest, Two };

class TCutKernel {
 public:
  // Null when the tool cannot cut (see TStock::SetTool).
  static std::unique_ptr<TCutKernel> Create(const TCutGrid& grid, const TToolGeometry& tool,
                                            const TSimTool& table,
                                            TVectorWidth width = TVectorWidth::Widest);

  // A stamp at (x, y, z), finite and within reach of the stock.
  template <class Lowering>
  void Stamp(float x, float y, float z, TCutScratch& scratch, Lowering& lower) const;
  // The band of the straight motion a -> b (length as Distance3D gives it,
  // above Tol4), without its closing stamp. Only the positions whose band can
  // touch the stock are visited; they are the same positions as those of
  // the full loop.
  template <class Lowering>
  void Sweep(const shared::TPoint3D& a, const shared::TPoint3D& b, double length,
             TCutScratch& scratch, Lowering& lower) const;

  // True when the tool's table holds a negative zero: then two lowerings to
  // zero of opposite signs could meet in one sample, where the order of the
  // writes decides the sign that stays, so such a tool is cut in the order
  // of the plain cutter.
  bool WritesSignedZeros() const { return signedZeros_; }
  // Rough number of sample visits, for deciding whether threads pay.
  double StampWork() const;
  double SweepWork(double length) const;
  double Radius() const { return radius_; }

 private:
  TCutKernel(const TCutGrid& grid, const TToolGeometry& tool, const TSimTool& table);
  void BuildStampTemplate();

  // The nearest samples along one axis of a position offset from the
  // grid's first sample, out of 0..cells: offset / Cell rounded half to
  // even, or both neighbours of a tie.
  [[gnu::always_inline]] TAxisSamples NearestSamples(double offset, int32_t cells) const;
  TAxisSamples ColumnsOf(double x) const { return NearestSamples(x - grid_.MinX, grid_.CellsX); }
  TAxisSamples RowsOf(double y) const { return NearestSamples(y - grid_.MinY, grid_.CellsY); }
  // Appends the (sample, h) pairs of one lowering at columns x rows, rows
  // outer, each in ascending order; returns how many.
  static size_t AppendLowering(TAxisSamples columns, TAxisSamples rows, int64_t width, float h,
                               int32_t* index, float* height);
  // The pairs of the sweep's across-steps k < end at (cx +- s_k * ex,
  // cy +- s_k * ey), each A point before its B point, all lowered to the
  // step's height above cz; returns how many (2 per step without ties).
  // nearHalfSteps: the last position's steps with a lane near a
  // half-integer on entry, this position's on return.
  size_t SweepSamples(double cx, double cy, double ex, double ey, double cz, int32_t end,
                      TCutScratch& scratch, int32_t& nearHalfSteps) const;
#if defined(__SSE2__)
  // The constants of one sweep position, two lanes wide.
  struct TSweepVectors {
    TSweepVectors(const TCutKernel& kernel, double cx, double cy, double ex, double ey);
    __m128d zero, minX, minY, cellsX, cellsY, width, sink, inverse, shift, half, margin, magnitude;
    __m128d centreX, centreY, alongX, alongY, cell, tieCells;
  };
  struct TStepCells {
    __m128d x, y, c, r;
    int nearHalf;
  };
  TStepCells MultipliedCells(const TSweepVectors& v, int32_t k) const;
  void StorePairs(const TSweepVectors& v, __m128d c, __m128d r, int32_t k, double cz,
                  int32_t* index, float* height) const;
  // Counts the step in nearHalfSteps when a lane lies near a half-integer.
  size_t CarefulStep(const TSweepVectors& v, int32_t k, double cz, int32_t* index, float* height,
                     int32_t& nearHalfSteps) const;
  bool NarrowSteps(const TSweepVectors& v, double cz, int32_t first, int32_t end, int32_t* index,
                   float* height, uint8_t* nearHalf) const;
  bool WideSteps(double cx, double cy, double ex, double ey, double cz, int32_t end,
                 int32_t* index, float* height, uint8_t* nearHalf) const;
  size_t TiedSamples(__m128d qx, __m128d c, __m128d tieX, __m128d qy, __m128d r, __m128d tieY,
                     int32_t k, double cz, int32_t* index, float* height) const;
#endif
  bool OutOfReach(double x, double y) const;
  // Height of the plain stamp step at one raster point, +inf when skipped.
  float ExactStampHeight(double i, double j, float x, float y, float z, double reach) const;
  // Index of the first across-step whose distance exceeds rz.
  int32_t SweepEnd(double cx, double cy, double ex, double ey, double rz, int32_t guess) const;
  // The range of sweep positions [first, last] that can touch the stock.
  bool SweepRange(const shared::TPoint3D& a, const shared::TPoint3D& b, double stepT,
                  int64_t& first, int64_t& last) const;

  TCutGrid grid_;
  double inverseCell_;
  int64_t width_;
  const TToolGeometry& tool_;
  const TSimTool& table_;
  double radius_;
  bool signedZeros_ = false;

  // Across a sweep: the accumulated fractions s and the table entry per step.
  std::vector<double> acrossFraction_;
  std::vector<float> acrossHeight_;
  // The entries widened to double, each twice (the A and B lanes of a step).
  std::vector<double> pairedHeight_;
  // The sweep's first pass takes four lanes (WideSteps).
  bool wideVectors_ = false;
  // s and -s of every step, side by side: cx + (-s) * ex is cx - s * ex.
  std::vector<double> signedFraction_;

  // The stamp's quadrant for offsets -R + m * Cell (m < templateCount_) and 0
  // (index templateCount_): nominal distance, the table entry and whether the
  // plain step would keep the point (kKeep), skip it for its distance beyond
  // R (kSkip), or is too close to call (kNear).
  int32_t templateCount_ = -1;  // -1: no template, every stamp point is exact
  double templateMargin_ = 0;
  std::vector<long double> templateOffset_;
  std::vector<double> templateDistance_;
  std::vector<float> templateHeight_;
  std::vector<int8_t> templateState_;
};

// One thread's lowering: load, minimum, store, with no branch per pair.
struct TPlainLowering {
  float* heights;
  void Lower(const int32_t* index, const float* height, size_t count) const {
    for (size_t n = 0; n < count; ++n) {
      float& sample = heights[index[n]];
      const float value = sample;
      sample = value > height[n] ? height[n] : value;
    }
  }
};

// Many threads' lowering: a compare-and-swap minimum per pair, so that a
// lower value is never overwritten by a higher one whatever the order.
struct TAtomicLowering {
  float* heights;
  int32_t sink;
  void Lower(const int32_t* index, const float* height, size_t count) const;
};

}  // namespace simulation
