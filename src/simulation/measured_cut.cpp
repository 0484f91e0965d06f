/*
 * Measures single motions while a batch of cuts lowers a height grid: how much each removed, its
 * deepest lowering, and how far the material stood into its clearance cylinders. SplitMeasured
 * first sorts out the cuts whose order matters and renumbers the motions to them. CutMeasured then
 * turns operations and motion openings into event lists per tile, and a TTileRun plays each list,
 * reading the heights before and after a motion's own operations. Tiles write disjoint samples and
 * their own lists of parts, which Join merges at the end. The motions must come in batch order
 * without overlapping, as both entry points walk them with one forward index.
 */
#include "simulation/measured_cut.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <cmath>
#include <exception>
#include <functional>

namespace simulation {
namespace {

using shared::TPoint3D;

// The exact sum of a motion's lowerings: each in units of 2^-64 mm.
__extension__ typedef __int128 TExactSum;
constexpr int kSumScale = 64;  // bits; ExactPart scales by 2^32 twice

// lowered (positive) truncated to a whole number of units, in two
// hardware conversions where it is below 2^31 mm (the library's conversion
// to 128 bits is slow); the same number either way. Scaling by a power of
// two is exact.
TExactSum ExactPart(double lowered) {
  // For lowered = 1.5 the first product is 1.5 * 2^32 with no fraction, so the result is that
  // number shifted up by 32 bits, or 1.5 * 2^64 units.
  constexpr double kHalfScale = 0x1p32;
  // The limit keeps high below 2^63, so that its whole part fits int64_t. The negated test also
  // sends a NaN this way.
  if (!(lowered < 0x1p31)) return TExactSum(lowered * kHalfScale * kHalfScale);
  const double high = lowered * kHalfScale;
  const double whole = std::floor(high);
  return (TExactSum(int64_t(whole)) << 32) + TExactSum(int64_t((high - whole) * kHalfScale));
}

// The figures of the part of one measured motion that lies in one tile.
struct TPart {
  size_t Motion = 0;  // index into the batch's measured motions
  double Deepest = 0;
  // Stays -1, with Deepest 0, while the motion has lowered nothing in the tile; Join skips such a
  // part when it looks for the deepest sample.
  int64_t DeepestSample = -1;
  // A signed 128-bit sum in units of 2^-64 has room for totals up to 2^63 mm.
  TExactSum Removed = 0;
  // (probe, slot in its depths, depth, sample) of the clearances found.
  struct TClearanceFound {
    size_t Probe = 0, Slot = 0;
    double Depth = 0;
    int64_t Sample = 0;
  };
  std::vector<TClearanceFound> Clearances;
};

// The deeper of two finds, the first sample in row order on a tie.
bool Deeper(double depth, int64_t sample, double thanDepth, int64_t thanSample) {
  // The tie rule needs a real earlier find: with thanSample at -1 only a greater depth wins.
  return depth > thanDepth || (depth == thanDepth && thanSample >= 0 && sample < thanSample);
}

// Windows that do not overlap give a first index above the last, so a loop over that axis runs
// zero times. The other axis may still hold a valid range.
TSampleWindow Intersect(const TSampleWindow& a, const TSampleWindow& b) {
  return {std::max(a.FirstColumn, b.FirstColumn), std::min(a.LastColumn, b.LastColumn),
          std::max(a.FirstRow, b.FirstRow), std::min(a.LastRow, b.LastRow)};
}

// An empty window must be left out rather than merged, since its bounds would stretch the result
// over samples that neither window holds.
TSampleWindow Join(const TSampleWindow& a, const TSampleWindow& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.FirstColumn, b.FirstColumn), std::max(a.LastColumn, b.LastColumn),
          std::min(a.FirstRow, b.FirstRow), std::max(a.LastRow, b.LastRow)};
}

// The grid as the measures read it.
struct TGridFrame {
  TPoint3D Origin;
  double Cell = 0;
  double Top = 0;
  int32_t CellsX = 0, CellsY = 0;
  int32_t Width = 0;  // samples per row

  // The samples within reach of a box of positions: a lowering reaches the
  // sample nearest to a raster point within reach of the box, which lies
  // within half a cell of it.
  TSampleWindow Around(double lowX, double lowY, double highX, double highY, double reach) const {
    // The clamp comes before the cast, so a far position cannot overflow int32_t. A box wholly
    // past the high edge gives cells + 1, which is above any last and so makes the window empty.
    auto first = [&](double low, double origin, int32_t cells) {
      return int32_t(std::clamp(std::floor((low - reach - origin) / Cell), 0.0, double(cells) + 1));
    };
    // The lower limit of -1 does the same for a box wholly before the first sample. With origin 0,
    // cell 0.5 and 100 cells, a box at 10 with reach 3 gives first 14 and last 26.
    auto last = [&](double high, double origin, int32_t cells) {
      return int32_t(std::clamp(std::ceil((high + reach - origin) / Cell), -1.0, double(cells)));
    };
    return {first(lowX, Origin.x, CellsX), last(highX, Origin.x, CellsX),
            first(lowY, Origin.y, CellsY), last(highY, Origin.y, CellsY)};
  }
  // Undoes row * Width + column: with 101 samples per row, sample 205 is column 3 of row 2.
  double X(int64_t sample) const { return Origin.x + double(sample % Width) * Cell; }
  double Y(int64_t sample) const { return Origin.y + double(sample / Width) * Cell; }
};

// The range of sample indices whose positions lie within [lo, hi].
bool SampleRange(double lo, double hi, double origin, double cell, int32_t cells, int32_t& first,
                 int32_t& last) {
  // Rounds inwards, unlike Around, as only samples truly inside the range count. With origin 0 and
  // cell 1, the range 1.2 to 1.4 gives f = 2 and l = 1, so no sample.
  const double f = std::ceil((lo - origin) / cell), l = std::floor((hi - origin) / cell);
  // Written as !(f <= l) so that a NaN bound is refused too, before the casts below.
  if (!(f <= l) || l < 0 || f > cells) return false;
  first = int32_t(std::max(f, 0.0));
  last = int32_t(std::min(l, double(cells)));
  return true;
}

// The part [t0, t1] of the segment a -> b (t from 0 to 1) whose point lies
// within radius of (x, y) in the plane; false when none does.
bool WithinRadius(const TPoint3D& a, const TPoint3D& b, double x, double y, double radius,
                  double& t0, double& t1) {
  // Solves |a + t(b - a) - (x, y)|^2 = radius^2 for t. For a = (0, 0), b = (10, 0), point (5, 3)
  // and radius 5: qa = 100, qb = -100, qc = 9, the root is 80, and t runs from 0.1 to 0.9.
  const double dx = b.x - a.x, dy = b.y - a.y, ox = a.x - x, oy = a.y - y;
  const double qa = dx * dx + dy * dy, qb = 2 * (dx * ox + dy * oy),
               qc = ox * ox + oy * oy - radius * radius;
  // A segment that hardly moves in the plane, such as a plunge, would divide by nearly zero. Its
  // distance to the point is constant, so either the whole segment counts or none of it.
  if (qa < 1e-18) {
    if (qc > 0) return false;
    t0 = 0;
    t1 = 1;
    return true;
  }
  const double discriminant = qb * qb - 4 * qa * qc;
  if (discriminant < 0) return false;
  const double root = std::sqrt(discriminant);
  t0 = std::max(0.0, (-qb - root) / (2 * qa));
  t1 = std::min(1.0, (-qb + root) / (2 * qa));
  // After clamping, a crossing that lies wholly before a or beyond b leaves t0 above t1, and is
  // refused here.
  return t0 <= t1;
}

// How far the heights of the region stand into the cylinder along a -> b:
// the deepest sample beyond threshold (its index, -1 for none).
double ClearanceDepth(const TGridFrame& grid, const float* heights, const TSampleWindow& region,
                      const TPoint3D& a, const TPoint3D& b, const TClearance& cylinder,
                      double threshold, int64_t& sample) {
  sample = -1;
  // The lowest level the cylinder's underside takes anywhere on the segment; it bounds the depth
  // at every sample from above.
  const double lowest = std::min(a.z, b.z) + cylinder.Lift;
  // Nothing stands above the stock's top.
  if (lowest + threshold >= grid.Top) return 0;
  const double radius = cylinder.Radius;
  TSampleWindow window;
  if (!SampleRange(std::min(a.x, b.x) - radius, std::max(a.x, b.x) + radius, grid.Origin.x,
                   grid.Cell, grid.CellsX, window.FirstColumn, window.LastColumn) ||
      !SampleRange(std::min(a.y, b.y) - radius, std::max(a.y, b.y) + radius, grid.Origin.y,
                   grid.Cell, grid.CellsY, window.FirstRow, window.LastRow))
    return 0;
  // Each tile looks only at its own samples, since others may be in the middle of a cut by another
  // worker.
  window = Intersect(window, region);
  // Starting at the threshold lets one comparison serve both as the limit and as the running
  // maximum.
  double deepest = threshold;
  for (int32_t row = window.FirstRow; row <= window.LastRow; ++row) {
    const double y = grid.Origin.y + row * grid.Cell;
    for (int32_t column = window.FirstColumn; column <= window.LastColumn; ++column) {
      const int64_t index = int64_t(row) * grid.Width + column;
      const double height = heights[index];
      // height - lowest is the most this sample could give, so one that cannot beat the current
      // find is dropped before the square root.
      if (height - lowest <= deepest) continue;
      const double x = grid.Origin.x + column * grid.Cell;
      double t0 = 0, t1 = 0;
      if (!WithinRadius(a, b, x, y, radius, t0, t1)) continue;
      // The height along the segment is linear in t, so its minimum over [t0, t1] is at one of the
      // ends. With a.z = 10, b.z = 0, Lift = 1 and t from 0.1 to 0.9, the lower end is 1 + 1 = 2,
      // and a height of 5 stands 3 deep.
      const double depth =
          height - (std::min(a.z + t0 * (b.z - a.z), a.z + t1 * (b.z - a.z)) + cylinder.Lift);
      // The strict comparison keeps the first sample in row order on a tie, the same rule that
      // Deeper applies between tiles.
      if (depth > deepest) {
        deepest = depth;
        sample = index;
      }
    }
  }
  return sample >= 0 ? deepest : 0;
}

// What the tiles share: the batch, its measured motions and their windows.
struct TMeasuredBatch {
  // Batch and Motions are references, so both must outlive the frame and every TTileRun built on
  // it.
  const TCutBatch& Batch;
  const std::vector<TMeasuredMotion>& Motions;
  TGridFrame Grid;
  // Per measured motion: the samples its operations can lower, and those
  // its operations and probes can reach.
  std::vector<TSampleWindow> Cuts, Reads;
};

// One tile's run: its events in walk order, a measured motion's opening
// before its first operation, with the parts it measured.
class TTileRun {
 public:
  TTileRun(const TMeasuredBatch& batch, const TStock& stock, float* heights, TCutScratch& scratch,
           std::vector<float>& before)
      : batch_(batch), stock_(stock), heights_(heights), scratch_(scratch), before_(before) {}

  // Events: an operation's position in the batch, or kOpening | k for the
  // opening of measured motion k.
  static constexpr uint32_t kOpening = 0x80000000u;

  // Only one motion is open at a time. It is closed by the next opening, by the first operation at
  // or past its End, or by the end of the list, so later cuts never count towards its figures.
  // Each opening adds exactly one part to parts. The events must be in walk order.
  template <class Lowering>
  void Run(const TSampleWindow& tile, const std::vector<uint32_t>& events, Lowering lower,
           std::vector<TPart>& parts) {
    tile_ = tile;
    open_ = false;
    for (const uint32_t event : events) {
      // The top bit tells the two kinds apart, so batch positions and motion indices must both
      // stay below 2^31.
      if ((event & kOpening) != 0) {
        Close(parts);
        Open(event & ~kOpening);
        continue;
      }
      if (open_ && event >= batch_.Motions[part_.Motion].End) Close(parts);
      const TCutOperation& operation = batch_.Batch[event];
      // A lowering without a motion field compiles without this line; one that has it gets the
      // operation's Motion before any sample is lowered, as the line record stores that number.
      if constexpr (requires { lower.motion; }) lower.motion = operation.Motion;
      stock_.Run(operation, scratch_, lower);
    }
    Close(parts);
  }

 private:
  // Must run before the motion's first operation in this tile: the probes read the heights as they
  // stand, and the copy taken here is what Close subtracts from.
  void Open(size_t motion) {
    const TGridFrame& grid = batch_.Grid;
    part_ = TPart{};
    part_.Motion = motion;
    open_ = true;
    const std::vector<TClearanceProbe>& probes = batch_.Motions[motion].Probes;
    for (size_t p = 0; p < probes.size(); ++p) {
      const TClearanceProbe& probe = probes[p];
      // A path of n points has n - 1 pieces; the test keeps an empty path from wrapping size_t
      // around.
      const size_t pieces = probe.Path.size() < 2 ? 0 : probe.Path.size() - 1;
      for (size_t c = 0; c < probe.Cylinders.size(); ++c) {
        for (size_t n = 0; n < pieces; ++n) {
          int64_t sample = -1;
          const double depth = ClearanceDepth(grid, heights_, tile_, probe.Path[n],
                                              probe.Path[n + 1], probe.Cylinders[c],
                                              probe.Threshold, sample);
          // Slots run through all pieces of one cylinder before the next: with 3 pieces, piece 2
          // of cylinder 1 is slot 5. Join sizes its arrays by the same layout.
          if (sample >= 0) part_.Clearances.push_back({p, c * pieces + n, depth, sample});
        }
      }
    }
    window_ = Intersect(batch_.Cuts[motion], tile_);
    // An intersection may be empty in its columns alone, for example 300 .. 255, while its rows
    // still run. The insert below would then get a reversed range, so the window goes back to its
    // default, which Close reuses.
    if (window_.Empty()) window_ = {};
    // Clearing keeps the capacity, so one buffer serves all the openings of a run.
    before_.clear();
    for (int32_t row = window_.FirstRow; row <= window_.LastRow; ++row) {
      const float* line = heights_ + int64_t(row) * grid.Width;
      before_.insert(before_.end(), line + window_.FirstColumn, line + window_.LastColumn + 1);
    }
  }

  // Walks window_ in the same row order in which Open filled before_, so a single advancing
  // pointer pairs each old height with its new one. Does nothing when no motion is open, so it can
  // be called freely.
  void Close(std::vector<TPart>& parts) {
    if (!open_) return;
    open_ = false;
    const TGridFrame& grid = batch_.Grid;
    const float* before = before_.data();
    for (int32_t row = window_.FirstRow; row <= window_.LastRow; ++row) {
      const int64_t rowStart = int64_t(row) * grid.Width;
      const float* after = heights_ + rowStart;
      for (int32_t column = window_.FirstColumn; column <= window_.LastColumn; ++column, ++before) {
        if (!(*before > after[column])) continue;
        const double lowered = double(*before) - double(after[column]);
        part_.Removed += ExactPart(lowered);
        // Strictly deeper, so that the first sample in row order keeps a tie.
        if (lowered > part_.Deepest) {
          part_.Deepest = lowered;
          part_.DeepestSample = rowStart + column;
        }
      }
    }
    // Leaves part_ moved from; Open assigns a fresh TPart before it is used again.
    parts.push_back(std::move(part_));
  }

  const TMeasuredBatch& batch_;
  const TStock& stock_;
  float* heights_;
  TCutScratch& scratch_;
  std::vector<float>& before_;
  TSampleWindow tile_;
  TSampleWindow window_;
  TPart part_;
  bool open_ = false;
};

TMeasuredBatch Frame(const TStock& stock, const TCutBatch& batch,
                     const std::vector<TMeasuredMotion>& motions) {
  TMeasuredBatch frame{batch, motions, {}, {}, {}};
  TGridFrame& grid = frame.Grid;
  grid.Origin = stock.GetStockMin();
  grid.Cell = stock.GetCell();
  grid.Top = stock.GetStockMax().z;
  grid.CellsX = stock.GetCellsX();
  grid.CellsY = stock.GetCellsY();
  // Samples sit on the cell corners, so a row has one more sample than it has cells, and the
  // column indices run from 0 to CellsX.
  grid.Width = stock.GetCellsX() + 1;
  frame.Cuts.resize(motions.size());
  frame.Reads.resize(motions.size());
  return frame;
}

// The samples an operation can lower.
TSampleWindow OperationReach(const TGridFrame& grid, const TCutOperation& operation,
                             double radius) {
  const double reach = radius + grid.Cell;
  const TPoint3D& to = operation.To;
  // A stamp acts at To alone, so From is not read for it.
  if (operation.Kind == TCutOperation::TKind::Stamp)
    return grid.Around(to.x, to.y, to.x, to.y, reach);
  const TPoint3D& from = operation.From;
  return grid.Around(std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                     std::max(from.y, to.y), reach);
}

// Uses the widest cylinder for the whole path plus a cell of margin. The window may be larger than
// what ClearanceDepth reads, but not smaller; a probe without points or cylinders adds nothing.
TSampleWindow ProbeReach(const TGridFrame& grid, const TClearanceProbe& probe) {
  double radius = 0;
  for (const TClearance& cylinder : probe.Cylinders) radius = std::max(radius, cylinder.Radius);
  if (probe.Path.empty() || probe.Cylinders.empty()) return {};
  double lowX = probe.Path[0].x, lowY = probe.Path[0].y, highX = lowX, highY = lowY;
  for (const TPoint3D& p : probe.Path) {
    lowX = std::min(lowX, p.x), lowY = std::min(lowY, p.y);
    highX = std::max(highX, p.x), highY = std::max(highY, p.y);
  }
  return grid.Around(lowX, lowY, highX, highY, radius + grid.Cell);
}

bool Cuts(const TCutOperation& operation) {
  return operation.Kind != TCutOperation::TKind::Progress;
}

// Joins the tiles' parts into the figures, in any order (maxima and an
// exact sum).
void Join(const TMeasuredBatch& batch, const std::vector<std::vector<TPart>>& tiles,
          std::vector<TMotionFigures>& figures) {
  // The figures are built anew, with a parallel array of sample indices beside them, since a tie
  // is settled by index while the figures hold only positions.
  const size_t count = batch.Motions.size();
  figures.assign(count, {});
  std::vector<int64_t> deepestSample(count, -1);
  std::vector<TExactSum> removed(count, 0);
  std::vector<std::vector<std::vector<int64_t>>> clearanceSample(count);
  for (size_t k = 0; k < count; ++k) {
    const std::vector<TClearanceProbe>& probes = batch.Motions[k].Probes;
    figures[k].Clearances.resize(probes.size());
    clearanceSample[k].resize(probes.size());
    for (size_t p = 0; p < probes.size(); ++p) {
      const size_t pieces = probes[p].Path.size() < 2 ? 0 : probes[p].Path.size() - 1;
      // Every slot exists even where nothing was found, so a find can be stored by its slot
      // directly and a caller sees cylinders times pieces entries.
      figures[k].Clearances[p].assign(probes[p].Cylinders.size() * pieces, {});
      clearanceSample[k][p].assign(probes[p].Cylinders.size() * pieces, -1);
    }
  }
  for (const std::vector<TPart>& parts : tiles) {
    for (const TPart& part : parts) {
      TMotionFigures& f = figures[part.Motion];
      // Integer addition gives the same sum in whatever order the parts arrive, which a sum of
      // doubles would not.
      removed[part.Motion] += part.Removed;
      if (part.DeepestSample >= 0 &&
          Deeper(part.Deepest, part.DeepestSample, f.Deepest, deepestSample[part.Motion])) {
        f.Deepest = part.Deepest;
        deepestSample[part.Motion] = part.DeepestSample;
      }
      for (const TPart::TClearanceFound& found : part.Clearances) {
        TClearanceDepth& depth = f.Clearances[found.Probe][found.Slot];
        int64_t& sample = clearanceSample[part.Motion][found.Probe][found.Slot];
        // The first find is taken whatever its depth: with a negative threshold it may be no
        // greater than the value the slot started with.
        if (sample < 0 || Deeper(found.Depth, found.Sample, depth.Depth, sample)) {
          depth.Depth = found.Depth;
          sample = found.Sample;
        }
      }
    }
  }
  const TGridFrame& grid = batch.Grid;
  for (size_t k = 0; k < count; ++k) {
    TMotionFigures& f = figures[k];
    // The only rounding of the total happens here, after the sum. Lowerings of 0.5 and 0.25 add up
    // to 0.75 * 2^64 units and come out as 0.75. The result is a sum of heights, not multiplied by
    // any cell area.
    f.Removed = std::ldexp(double(removed[k]), -kSumScale);
    if (deepestSample[k] >= 0) {
      f.DeepestX = grid.X(deepestSample[k]);
      f.DeepestY = grid.Y(deepestSample[k]);
    }
    for (size_t p = 0; p < f.Clearances.size(); ++p) {
      for (size_t s = 0; s < f.Clearances[p].size(); ++s) {
        const int64_t sample = clearanceSample[k][p][s];
        // Without a find the slot keeps its default depth and position.
        if (sample < 0) continue;
        f.Clearances[p][s].X = grid.X(sample);
        f.Clearances[p][s].Y = grid.Y(sample);
      }
    }
  }
}


// The samples each operation can lower, and the windows of the motions.
std::vector<TSampleWindow> Reaches(const TStock& stock, TMeasuredBatch& frame) {
  const TCutKernel* kernel = stock.GetKernel();
  // Operations exist only while the stock can cut.
  const double radius = kernel != nullptr ? kernel->Radius() : 0;
  const TCutBatch& batch = frame.Batch;
  const std::vector<TMeasuredMotion>& motions = frame.Motions;
  std::vector<TSampleWindow> reaches(batch.size());
  for (size_t i = 0; i < batch.size(); ++i) {
    // A progress report keeps the default window, which the joins and the tile loops treat as
    // empty.
    if (Cuts(batch[i])) reaches[i] = OperationReach(frame.Grid, batch[i], radius);
  }
  for (size_t k = 0; k < motions.size(); ++k) {
    for (size_t i = motions[k].First; i < motions[k].End; ++i)
      frame.Cuts[k] = Join(frame.Cuts[k], reaches[i]);
    // Reads includes Cuts, so a motion is opened in every tile that one of its own operations can
    // lower, even when it has no probes.
    frame.Reads[k] = frame.Cuts[k];
    for (const TClearanceProbe& probe : motions[k].Probes)
      frame.Reads[k] = Join(frame.Reads[k], ProbeReach(frame.Grid, probe));
  }
  return reaches;
}

}  // namespace

// Example: in a batch of five, a motion owns operations 2 and 3, where 3 is a progress report, and
// only operation 0 reaches a tile it reads. Then ordered holds 0 and 2, the motion becomes First
// 1, End 2, and batch keeps 1, 3 and 4 in their old order.
void SplitMeasured(const TStock& stock, TCutBatch& batch, std::vector<TMeasuredMotion>& motions,
                   TCutBatch& ordered) {
  TMeasuredBatch frame = Frame(stock, batch, motions);
  const TGridFrame& grid = frame.Grid;
  const std::vector<TSampleWindow> reaches = Reaches(stock, frame);
  const TCutKernel* kernel = stock.GetKernel();
  // Zeros of either sign compare equal in the lowering, so the one written first stays. The order
  // of all cuts would then show in the stored heights, and none may be moved ahead.
  const bool everyCut = kernel != nullptr && kernel->WritesSignedZeros();
  // The tiles that a measured motion reads.
  const int32_t tilesX = grid.CellsX / kMeasureTile + 1, tilesY = grid.CellsY / kMeasureTile + 1;
  std::vector<uint8_t> read(size_t(tilesX) * size_t(tilesY), 0);
  // Calls visit with the index of each tile the window touches, and stops as soon as visit returns
  // true.
  auto tiles = [&](const TSampleWindow& window, auto visit) {
    if (window.Empty()) return;
    for (int32_t ty = window.FirstRow / kMeasureTile; ty <= window.LastRow / kMeasureTile; ++ty) {
      for (int32_t tx = window.FirstColumn / kMeasureTile; tx <= window.LastColumn / kMeasureTile;
           ++tx) {
        if (visit(size_t(ty) * size_t(tilesX) + size_t(tx))) return;
      }
    }
  };
  for (const TSampleWindow& window : frame.Reads) tiles(window, [&](size_t t) {
      read[t] = 1;
      return false;
    });
  TCutBatch free;
  free.reserve(batch.size());
  ordered.clear();
  std::vector<std::pair<size_t, size_t>> ranges;
  // Copies the old ranges, because First and End are overwritten below while the loop still
  // compares against positions in the old batch.
  for (const TMeasuredMotion& motion : motions) ranges.emplace_back(motion.First, motion.End);
  size_t k = 0;  // the first motion not wholly renumbered
  for (size_t i = 0; i < batch.size(); ++i) {
    // Motions without operations are never entered as own, so they are renumbered here to an empty
    // range at the current end of ordered; otherwise k would stick at them.
    for (; k < motions.size() && ranges[k].first == i && ranges[k].second == i; ++k)
      motions[k].First = motions[k].End = ordered.size();
    if (k < motions.size() && ranges[k].first == i) motions[k].First = ordered.size();
    const bool own = k < motions.size() && ranges[k].first <= i && i < ranges[k].second;
    bool needed = false;
    if (Cuts(batch[i])) {
      needed = everyCut || own;
      // The assignment inside the visitor both records the answer and ends the search at the first
      // tile that is read.
      if (!needed) tiles(reaches[i], [&](size_t t) { return needed = read[t] != 0; });
    }
    (needed ? ordered : free).push_back(batch[i]);
    // The End is set after the push, so it counts the motion's last operation if that went to
    // ordered.
    if (own && i + 1 == ranges[k].second) motions[k++].End = ordered.size();
  }
  // What is left are empty motions placed at the very end of the batch, which the loop above does
  // not reach.
  for (; k < motions.size(); ++k) motions[k].First = motions[k].End = ordered.size();
  // Comes last, as frame refers to batch and the loop reads from it.
  batch = std::move(free);
}

void CutMeasured(TStock& stock, const TCutBatch& batch, const std::vector<TMeasuredMotion>& motions,
                 uint32_t* record, TCutPool* pool, std::vector<TCutScratch>& scratches,
                 std::vector<TMotionFigures>& figures) {
  TMeasuredBatch frame = Frame(stock, batch, motions);
  const TGridFrame& grid = frame.Grid;
  const std::vector<TSampleWindow> reaches = Reaches(stock, frame);

  const bool tiled = pool != nullptr && pool->size() > 0;
  // Without workers the side is one more than the longer axis, which makes a single tile: 100 by
  // 60 cells give side 101, and (100 + 101) / 101 = 1 and (60 + 101) / 101 = 1.
  const int32_t side = tiled ? kMeasureTile : std::max(grid.CellsX, grid.CellsY) + 1;
  const int32_t tilesX = (grid.CellsX + side) / side, tilesY = (grid.CellsY + side) / side;
  std::vector<std::vector<uint32_t>> events(size_t(tilesX) * size_t(tilesY));
  // An event goes to every tile its window touches, so an operation across a border runs once in
  // each, and TTileLowering keeps only the samples of that tile.
  auto post = [&](const TSampleWindow& window, uint32_t event) {
    if (window.Empty()) return;
    for (int32_t ty = window.FirstRow / side; ty <= window.LastRow / side; ++ty) {
      for (int32_t tx = window.FirstColumn / side; tx <= window.LastColumn / side; ++tx)
        events[size_t(ty) * size_t(tilesX) + size_t(tx)].push_back(event);
    }
  };
  size_t next = 0;
  // Runs one step past the last operation so that motions starting at the batch's end are opened
  // too. Openings are posted before the operation at the same position, which gives each tile its
  // list in walk order.
  for (size_t i = 0; i <= batch.size(); ++i) {
    while (next < motions.size() && motions[next].First <= i) {
      post(frame.Reads[next], TTileRun::kOpening | uint32_t(next));
      ++next;
    }
    if (i < batch.size() && Cuts(batch[i])) post(reaches[i], uint32_t(i));
  }

  std::vector<size_t> order;
  for (size_t t = 0; t < events.size(); ++t) {
    if (!events[t].empty()) order.push_back(t);
  }
  // The busiest tiles first, so that no worker is left with a long one at
  // the end.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return events[a].size() > events[b].size(); });
  // One list per tile, sized beforehand, so that workers store their parts without a lock.
  std::vector<std::vector<TPart>> parts(events.size());
  float* heights = stock.MutableHeights();
  // The last tile of a row or column is trimmed to the grid: with 300 cells and side 256, tile 1
  // covers columns 256 .. 300.
  auto tileWindow = [&](size_t t) {
    const int32_t tx = int32_t(t % size_t(tilesX)), ty = int32_t(t / size_t(tilesX));
    return TSampleWindow{tx * side, std::min(grid.CellsX, tx * side + side - 1), ty * side,
                         std::min(grid.CellsY, ty * side + side - 1)};
  };

  auto lowering = [&](const TSampleWindow& tile) {
    return TTileLowering(heights, record, grid.Width, stock.GetSampleCount(), tile, grid.Origin,
                         grid.Cell);
  };
  if (!tiled) {
    if (scratches.empty()) scratches.resize(1);
    std::vector<float> before;
    TTileRun run(frame, stock, heights, scratches[0], before);
    for (const size_t t : order) run.Run(tileWindow(t), events[t], lowering(tileWindow(t)), parts[t]);
    Join(frame, parts, figures);
    return;
  }

  // The pool's workers and this thread.
  const size_t workers = pool->size() + 1;
  if (scratches.size() < workers) scratches.resize(workers);
  // Each fetch_add hands out a different place in order, so a tile is run by one worker only.
  std::atomic<size_t> taken{0};
  // The caller's floating-point environment, such as its rounding mode, is set on every worker, so
  // that a tile's heights do not depend on which thread cuts it.
  std::fenv_t environment;
  std::fegetenv(&environment);
  const std::function<void(size_t)> job = [&](size_t worker) {
    std::fesetenv(&environment);
    std::vector<float> before;
    TTileRun run(frame, stock, heights, scratches[worker], before);
    for (size_t n = taken.fetch_add(1); n < order.size(); n = taken.fetch_add(1)) {
      const size_t t = order[n];
      const TSampleWindow tile = tileWindow(t);
      run.Run(tile, events[t], lowering(tile), parts[t]);
    }
  };
  pool->Start(job);
  std::exception_ptr failure;
  try {
    // This thread takes the last scratch, leaving the indices below it to the pool.
    job(workers - 1);
  } catch (...) {
    // The exception is held until Wait returns: the workers still use job, order, parts and other
    // locals here, which unwinding would destroy under them.
    failure = std::current_exception();
  }
  pool->Wait([] {});
  if (failure) std::rethrow_exception(failure);
  Join(frame, parts, figures);
}

}  // namespace simulation
