#include "simulation/cut_kernel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "geometry/kernel/angles.h"
#include "shared/numerics.h"
#include "simulation/line_record.h"
#include "simulation/measured_cut.h"
#include "simulation/repeated_addition.h"

namespace simulation {
namespace {

constexpr float kSkipped = std::numeric_limits<float>::infinity();
constexpr int8_t kSkip = -1;
constexpr int8_t kNear = 0;
constexpr int8_t kKeep = 1;
// Tools wider than this many cells get no stamp template (it would grow
// with the square); their stamps take the plain step at every point.
constexpr double kTemplateCells = 512;
// Half-width, relative to the radius, of the band around a template
// distance within which the template does not decide.
constexpr double kTemplateMargin = 0x1p-24;
// Below this many cells of rounding error a stamp's raster is close enough
// to the template's (see Stamp).
constexpr long double kRoundingSlack = 0x1p-48L;
// Distance from a half-integer below which the multiplied cell position is
// rounded by the division instead (see NearestSamples).
constexpr double kTieMargin = 0x1p-20;
constexpr double kRoundingShift = 0x1.8p52;
// A sweep position is cut step by step when the last one had at least one
// step in this many near a half-integer (SweepSamples).
constexpr int32_t kMendedShare = 8;

}  // namespace

std::unique_ptr<TCutKernel> TCutKernel::Create(const TCutGrid& grid, const TToolGeometry& tool,
                                               const TSimTool& table, TVectorWidth width) {
  const double radius = tool.MaxRadius();
  if (!(radius > 0) || !std::isfinite(radius)) return nullptr;
  std::unique_ptr<TCutKernel> kernel(new TCutKernel(grid, tool, table));
  kernel->BuildStampTemplate();
#if defined(__SSE2__) && defined(__x86_64__)
  kernel->wideVectors_ = width == TVectorWidth::Widest && __builtin_cpu_supports("avx2");
#else
  // The first pass is two lanes wide wherever AVX2 is not known.
  static_cast<void>(width);
#endif
  return kernel;
}

TCutKernel::TCutKernel(const TCutGrid& grid, const TToolGeometry& tool, const TSimTool& table)
    : grid_(grid),
      inverseCell_(1.0 / grid.Cell),
      width_(int64_t(grid.CellsX) + 1),
      tool_(tool),
      table_(table),
      radius_(tool.MaxRadius()) {
  // The across-step fractions accumulate by addition, as the sweep's loop
  // makes them, and are the same for every position of every motion.
  const double stepS = grid_.Cell / radius_ / 2;
  int32_t k = 0;
  for (double s = 0; s <= 1; s += stepS, ++k) {
    acrossFraction_.push_back(s);
    acrossHeight_.push_back(table_.Lookup(k));
    pairedHeight_.push_back(static_cast<double>(acrossHeight_.back()));
    pairedHeight_.push_back(static_cast<double>(acrossHeight_.back()));
    signedFraction_.push_back(s);
    signedFraction_.push_back(-s);
  }
  for (float entry : table_.Entries()) {
    if (entry == 0 && std::signbit(entry)) signedZeros_ = true;
  }
}

void TCutKernel::BuildStampTemplate() {
  const double ratio = radius_ / grid_.Cell;
  if (!(ratio < kTemplateCells)) return;
  // The raster values below the axis number ceil(R / Cell), or one more when
  // the accumulated sum falls just short of the axis.
  const int32_t count = static_cast<int32_t>(std::ceil(ratio)) + 1;
  const size_t side = size_t(count) + 1;
  templateOffset_.resize(side);
  for (int32_t m = 0; m < count; ++m) {
    templateOffset_[m] = -static_cast<long double>(radius_) +
                         static_cast<long double>(m) * static_cast<long double>(grid_.Cell);
  }
  templateOffset_[count] = 0;
  templateMargin_ = radius_ * kTemplateMargin;
  templateDistance_.resize(side * side);
  templateHeight_.assign(side * side, 0.0f);
  templateState_.resize(side * side);
  for (size_t a = 0; a < side; ++a) {
    for (size_t b = 0; b < side; ++b) {
      const long double oy = templateOffset_[a], ox = templateOffset_[b];
      const double distance = static_cast<double>(std::sqrt(ox * ox + oy * oy));
      const double low = distance - templateMargin_, high = distance + templateMargin_;
      const size_t e = a * side + b;
      templateDistance_[e] = distance;
      templateState_[e] = kNear;
      if (low > radius_) {
        templateState_[e] = kSkip;
      } else if (high <= radius_) {
        // The entry read grows with the distance: the same entry at both ends
        // of the band is the entry for every distance inside it.
        const int32_t lowIndex = table_.FractionIndex(static_cast<float>(low / radius_));
        const int32_t highIndex = table_.FractionIndex(static_cast<float>(high / radius_));
        if (lowIndex == highIndex) {
          templateState_[e] = kKeep;
          templateHeight_[e] = table_.Lookup(lowIndex);
        }
      }
    }
  }
  templateCount_ = count;
}

double TCutKernel::StampWork() const {
  const double side = radius_ / grid_.Cell + 1;
  return 4 * side * side;
}

double TCutKernel::SweepWork(double length) const {
  return (length / grid_.Cell * 2 + 1) * double(acrossFraction_.size()) * 2;
}

// The plain rounding divides; here the position is multiplied by 1 / Cell
// and rounded by adding and removing 1.5 * 2^52 (exact for |u| < 2^51, half
// to even under the default rounding mode, since the shift is even). Both
// quotients are within 1.5 * 2^-52 * |u| of the true one, and the positions
// a cut produces lie within a few grid widths of the grid (a tool is at
// most ToolCellLimit cells wide), |u| < 2^30, so they differ by less than
// 2^-21: unless u lies within kTieMargin of a half-integer, both round to
// the same whole number and neither lies within kTieCells of a half. Near a
// half-integer the division decides.
inline TAxisSamples TCutKernel::NearestSamples(double offset, int32_t cells) const {
  const double u = offset * inverseCell_;
  double rounded = (u + kRoundingShift) - kRoundingShift;
  TAxisSamples samples;
  if (std::fabs(std::fabs(u - rounded) - 0.5) < kTieMargin) {
    const double q = offset / grid_.Cell;
    const double below = std::floor(q);
    if (std::fabs(q - below - 0.5) < kTieCells) {
      const bool belowExists = below >= 0 && below <= cells;
      const bool aboveExists = below + 1 >= 0 && below + 1 <= cells;
      if (belowExists) samples.First = static_cast<int64_t>(below);
      if (aboveExists)
        (belowExists ? samples.Second : samples.First) = static_cast<int64_t>(below) + 1;
      return samples;
    }
    rounded = std::nearbyint(q);
  }
  // Written as acceptance so that NaN is refused too; -0 is column 0.
  if (rounded >= 0 && rounded <= cells) samples.First = static_cast<int64_t>(rounded);
  return samples;
}

size_t TCutKernel::AppendLowering(TAxisSamples columns, TAxisSamples rows, int64_t width, float h,
                                  int32_t* index, float* height) {
  size_t count = 0;
  for (const int64_t row : {rows.First, rows.Second}) {
    if (row < 0) continue;
    for (const int64_t column : {columns.First, columns.Second}) {
      if (column < 0) continue;
      index[count] = static_cast<int32_t>(row * width + column);
      height[count] = h;
      ++count;
    }
  }
  return count;
}

#if defined(__SSE2__)
// The samples of a sweep step whose A or B point lies halfway between two
// samples on an axis: per lane (A first, then B), every nearest sample,
// each lowered to the step's height. Within a lane all share one height,
// so their order does not matter.
size_t TCutKernel::TiedSamples(__m128d qx, __m128d c, __m128d tieX, __m128d qy, __m128d r,
                               __m128d tieY, int32_t k, double cz, int32_t* index,
                               float* height) const {
  alignas(16) double q[2][2], rounded[2][2];
  _mm_store_pd(q[0], qx);
  _mm_store_pd(q[1], qy);
  _mm_store_pd(rounded[0], c);
  _mm_store_pd(rounded[1], r);
  const int ties[2] = {_mm_movemask_pd(tieX), _mm_movemask_pd(tieY)};
  const int32_t cells[2] = {grid_.CellsX, grid_.CellsY};
  const float h = static_cast<float>(static_cast<double>(acrossHeight_[k]) + cz);
  size_t count = 0;
  for (int lane = 0; lane < 2; ++lane) {
    TAxisSamples axis[2];
    for (int a = 0; a < 2; ++a) {
      const double near = rounded[a][lane];
      const double other = q[a][lane] > near ? near + 1 : near - 1;
      if (near >= 0 && near <= cells[a]) axis[a].First = static_cast<int64_t>(near);
      if ((ties[a] >> lane & 1) != 0 && other >= 0 && other <= cells[a]) {
        (axis[a].First < 0 ? axis[a].First : axis[a].Second) = static_cast<int64_t>(other);
      }
    }
    count += AppendLowering(axis[0], axis[1], width_, h, index + count, height + count);
  }
  return count;
}
#endif

// The cells of a block, the A point (cx + s * ex) in the low lane and the B
// point (cx - s * ex, formed as cx + (-s) * ex, which is the same number) in
// the high lane of one vector: the rounding of NearestSamples as masks, the
// index formed in double (exact below 2^53) and converted once chosen. A
// step with a lane near a half-integer is rounded by the division, and one
// with a tie, which lowers two samples or four, goes to TiedSamples.
//
// Unless the tool writes signed zeros, the order of the pairs within a block
// does not change the heights (each lowering is a minimum), so the block is
// made in two passes: a branch-free one that rounds every step by the
// multiplication and notes the steps with a lane near a half-integer, and a
// mend of the noted steps: their two pairs go to the sink and the careful
// step's pairs are appended. Where the last position had many such steps,
// the mend would redo much of the first pass, and the careful step is taken
// at every step instead; so it is for a tool that writes signed zeros, in
// the plain order.
size_t TCutKernel::SweepSamples(double cx, double cy, double ex, double ey, double cz, int32_t end,
                                TCutScratch& scratch, int32_t& nearHalfSteps) const {
  int32_t* index = scratch.index.data();
  float* height = scratch.height.data();
  size_t count = 0;
#if defined(__SSE2__)
  const TSweepVectors vectors(*this, cx, cy, ex, ey);
  // A position like the last, many of whose steps lay near half-integers
  // (a pass along a grid row: every other step), is cut step by step.
  if (signedZeros_ || nearHalfSteps * kMendedShare >= end) {
    nearHalfSteps = 0;
    for (int32_t k = 0; k < end; ++k)
      count += CarefulStep(vectors, k, cz, index + count, height + count, nearHalfSteps);
    return count;
  }
  uint8_t* nearHalf = scratch.nearHalf.data();
  const bool mend = wideVectors_ ? WideSteps(cx, cy, ex, ey, cz, end, index, height, nearHalf)
                                 : NarrowSteps(vectors, cz, 0, end, index, height, nearHalf);
  count = 2 * size_t(end);
  nearHalfSteps = 0;
  if (!mend) return count;
  for (int32_t k = 0; k < end; ++k) {
    if (nearHalf[k] == 0) continue;
    index[2 * k] = index[2 * k + 1] = grid_.Sink;
    count += CarefulStep(vectors, k, cz, index + count, height + count, nearHalfSteps);
  }
  return count;
#else
  const double* fraction = signedFraction_.data();
  for (int32_t k = 0; k < end; ++k) {
    const float h = static_cast<float>(static_cast<double>(acrossHeight_[k]) + cz);
    for (int lane = 0; lane < 2; ++lane) {
      const double f = fraction[2 * k + lane];
      count += AppendLowering(ColumnsOf(cx + f * ex), RowsOf(cy + f * ey), width_, h, index + count,
                              height + count);
    }
  }
#endif
  return count;
}

#if defined(__SSE2__)
TCutKernel::TSweepVectors::TSweepVectors(const TCutKernel& kernel, double cx, double cy, double ex,
                                         double ey)
    : zero(_mm_setzero_pd()),
      minX(_mm_set1_pd(kernel.grid_.MinX)),
      minY(_mm_set1_pd(kernel.grid_.MinY)),
      cellsX(_mm_set1_pd(kernel.grid_.CellsX)),
      cellsY(_mm_set1_pd(kernel.grid_.CellsY)),
      width(_mm_set1_pd(double(kernel.width_))),
      sink(_mm_set1_pd(kernel.grid_.Sink)),
      inverse(_mm_set1_pd(kernel.inverseCell_)),
      shift(_mm_set1_pd(kRoundingShift)),
      half(_mm_set1_pd(0.5)),
      margin(_mm_set1_pd(kTieMargin)),
      magnitude(_mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff))),
      centreX(_mm_set1_pd(cx)),
      centreY(_mm_set1_pd(cy)),
      alongX(_mm_set1_pd(ex)),
      alongY(_mm_set1_pd(ey)),
      cell(_mm_set1_pd(kernel.grid_.Cell)),
      tieCells(_mm_set1_pd(kTieCells)) {}

namespace {

// |q - rounded| - 0.5 in magnitude: how far q lies from a half-integer.
[[gnu::always_inline]] inline __m128d OffHalf(__m128d q, __m128d rounded, __m128d magnitude,
                                              __m128d half) {
  return _mm_and_pd(_mm_sub_pd(_mm_and_pd(_mm_sub_pd(q, rounded), magnitude), half), magnitude);
}

// The same, four lanes wide.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d OffHalfWide(__m256d q, __m256d rounded,
                                                                       __m256d magnitude,
                                                                       __m256d half) {
  return _mm256_and_pd(_mm256_sub_pd(_mm256_and_pd(_mm256_sub_pd(q, rounded), magnitude), half),
                       magnitude);
}

}  // namespace

// A step's two points and their cells rounded by the multiplication, with
// the mask of the lanes that lie within kTieMargin of a half-integer.
inline TCutKernel::TStepCells TCutKernel::MultipliedCells(const TSweepVectors& v,
                                                          int32_t k) const {
  const __m128d f = _mm_loadu_pd(signedFraction_.data() + 2 * k);
  TStepCells cells;
  cells.x = _mm_add_pd(v.centreX, _mm_mul_pd(f, v.alongX));
  cells.y = _mm_add_pd(v.centreY, _mm_mul_pd(f, v.alongY));
  const __m128d u = _mm_mul_pd(_mm_sub_pd(cells.x, v.minX), v.inverse);
  const __m128d w = _mm_mul_pd(_mm_sub_pd(cells.y, v.minY), v.inverse);
  cells.c = _mm_sub_pd(_mm_add_pd(u, v.shift), v.shift);
  cells.r = _mm_sub_pd(_mm_add_pd(w, v.shift), v.shift);
  const __m128d nearU = _mm_cmplt_pd(OffHalf(u, cells.c, v.magnitude, v.half), v.margin);
  const __m128d nearW = _mm_cmplt_pd(OffHalf(w, cells.r, v.magnitude, v.half), v.margin);
  cells.nearHalf = _mm_movemask_pd(_mm_or_pd(nearU, nearW));
  return cells;
}

// The step's two pairs at cells (c, r), the sink for a cell outside the grid.
inline void TCutKernel::StorePairs(const TSweepVectors& v, __m128d c, __m128d r, int32_t k,
                                   double cz, int32_t* index, float* height) const {
  __m128d accepted = _mm_and_pd(_mm_cmpge_pd(c, v.zero), _mm_cmple_pd(c, v.cellsX));
  accepted = _mm_and_pd(accepted, _mm_and_pd(_mm_cmpge_pd(r, v.zero), _mm_cmple_pd(r, v.cellsY)));
  const __m128d chosen = _mm_or_pd(_mm_and_pd(accepted, _mm_add_pd(_mm_mul_pd(r, v.width), c)),
                                   _mm_andnot_pd(accepted, v.sink));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(index), _mm_cvttpd_epi32(chosen));
  height[0] = height[1] = static_cast<float>(static_cast<double>(acrossHeight_[k]) + cz);
}

// One step as the plain rounding makes it: by the multiplication, by the
// division near a half-integer, and both neighbours of a tie.
inline size_t TCutKernel::CarefulStep(const TSweepVectors& v, int32_t k, double cz, int32_t* index,
                                      float* height, int32_t& nearHalfSteps) const {
  TStepCells cells = MultipliedCells(v, k);
  if (cells.nearHalf != 0) {
    ++nearHalfSteps;
    // The division decides, as in NearestSamples: q rounded half to even
    // is one of floor(q) and floor(q) + 1, and |q - c| - 0.5 is the very
    // q - floor(q) - 0.5 (up to sign) that marks a tie there.
    const __m128d qx = _mm_div_pd(_mm_sub_pd(cells.x, v.minX), v.cell);
    const __m128d qy = _mm_div_pd(_mm_sub_pd(cells.y, v.minY), v.cell);
    cells.c = _mm_sub_pd(_mm_add_pd(qx, v.shift), v.shift);
    cells.r = _mm_sub_pd(_mm_add_pd(qy, v.shift), v.shift);
    const __m128d tieX = _mm_cmplt_pd(OffHalf(qx, cells.c, v.magnitude, v.half), v.tieCells);
    const __m128d tieY = _mm_cmplt_pd(OffHalf(qy, cells.r, v.magnitude, v.half), v.tieCells);
    if (_mm_movemask_pd(_mm_or_pd(tieX, tieY)) != 0)
      return TiedSamples(qx, cells.c, tieX, qy, cells.r, tieY, k, cz, index, height);
  }
  StorePairs(v, cells.c, cells.r, k, cz, index, height);
  return 2;
}

// The first pass over the steps first..end - 1, two lanes a step: every
// step rounded by the multiplication, nearHalf[k] set where a lane lies
// within kTieMargin of a half-integer. True when any does.
bool TCutKernel::NarrowSteps(const TSweepVectors& v, double cz, int32_t first, int32_t end,
                             int32_t* index, float* height, uint8_t* nearHalf) const {
  int any = 0;
  for (int32_t k = first; k < end; ++k) {
    const TStepCells cells = MultipliedCells(v, k);
    nearHalf[k] = static_cast<uint8_t>(cells.nearHalf);
    any |= cells.nearHalf;
    StorePairs(v, cells.c, cells.r, k, cz, index + 2 * k, height + 2 * k);
  }
  return any != 0;
}

// The first pass with four lanes (two steps) a vector, where the processor
// has AVX2: the same operations on the same doubles, so the same pairs. An
// odd last step takes the two-lane pass.
[[gnu::target("avx2")]] bool TCutKernel::WideSteps(double cx, double cy, double ex, double ey,
                                                   double cz, int32_t end, int32_t* index,
                                                   float* height, uint8_t* nearHalf) const {
  const double* fraction = signedFraction_.data();
  const double* heights = pairedHeight_.data();
  const __m256d zero = _mm256_setzero_pd();
  const __m256d minX = _mm256_set1_pd(grid_.MinX), minY = _mm256_set1_pd(grid_.MinY);
  const __m256d cellsX = _mm256_set1_pd(grid_.CellsX), cellsY = _mm256_set1_pd(grid_.CellsY);
  const __m256d width = _mm256_set1_pd(double(width_)), sink = _mm256_set1_pd(grid_.Sink);
  const __m256d inverse = _mm256_set1_pd(inverseCell_), shift = _mm256_set1_pd(kRoundingShift);
  const __m256d half = _mm256_set1_pd(0.5), margin = _mm256_set1_pd(kTieMargin);
  const __m256d magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(0x7fffffffffffffff));
  const __m256d centreX = _mm256_set1_pd(cx), centreY = _mm256_set1_pd(cy);
  const __m256d alongX = _mm256_set1_pd(ex), alongY = _mm256_set1_pd(ey);
  const __m256d base = _mm256_set1_pd(cz);
  int any = 0;
  int32_t k = 0;
  for (; k + 2 <= end; k += 2) {
    const __m256d f = _mm256_loadu_pd(fraction + 2 * k);
    const __m256d x = _mm256_add_pd(centreX, _mm256_mul_pd(f, alongX));
    const __m256d y = _mm256_add_pd(centreY, _mm256_mul_pd(f, alongY));
    const __m256d u = _mm256_mul_pd(_mm256_sub_pd(x, minX), inverse);
    const __m256d w = _mm256_mul_pd(_mm256_sub_pd(y, minY), inverse);
    const __m256d c = _mm256_sub_pd(_mm256_add_pd(u, shift), shift);
    const __m256d r = _mm256_sub_pd(_mm256_add_pd(w, shift), shift);
    const __m256d nearU = _mm256_cmp_pd(OffHalfWide(u, c, magnitude, half), margin, _CMP_LT_OQ);
    const __m256d nearW = _mm256_cmp_pd(OffHalfWide(w, r, magnitude, half), margin, _CMP_LT_OQ);
    const int mask = _mm256_movemask_pd(_mm256_or_pd(nearU, nearW));
    nearHalf[k] = static_cast<uint8_t>(mask & 3);
    nearHalf[k + 1] = static_cast<uint8_t>(mask >> 2);
    any |= mask;
    __m256d accepted =
        _mm256_and_pd(_mm256_cmp_pd(c, zero, _CMP_GE_OQ), _mm256_cmp_pd(c, cellsX, _CMP_LE_OQ));
    accepted = _mm256_and_pd(accepted, _mm256_and_pd(_mm256_cmp_pd(r, zero, _CMP_GE_OQ),
                                                     _mm256_cmp_pd(r, cellsY, _CMP_LE_OQ)));
    const __m256d chosen =
        _mm256_or_pd(_mm256_and_pd(accepted, _mm256_add_pd(_mm256_mul_pd(r, width), c)),
                     _mm256_andnot_pd(accepted, sink));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(index + 2 * k), _mm256_cvttpd_epi32(chosen));
    _mm_storeu_ps(height + 2 * k,
                  _mm256_cvtpd_ps(_mm256_add_pd(_mm256_loadu_pd(heights + 2 * k), base)));
  }
  if (k < end) {
    const TSweepVectors vectors(*this, cx, cy, ex, ey);
    any |= NarrowSteps(vectors, cz, k, end, index, height, nearHalf) ? 1 : 0;
  }
  return any != 0;
}
#endif

bool TCutKernel::OutOfReach(double x, double y) const {
  const double reach = radius_ + grid_.Cell;
  return x < grid_.MinX - reach || x > grid_.MaxX + reach || y < grid_.MinY - reach ||
         y > grid_.MaxY + reach;
}

float TCutKernel::ExactStampHeight(double i, double j, float x, float y, float z,
                                   double reach) const {
  const double d = shared::Dist2D(i, j, x, y);
  if (d > radius_ || d > reach) return kSkipped;
  // The plain step compares the sample widened to double with K and stores
  // K rounded. K is the sum of two singles, so it rounds to a zero only when
  // it is a zero, and a sample above K is never below K rounded: comparing
  // the sample with K rounded, as singles, stores the same bits.
  const double K = static_cast<double>(table_.LookupFraction(static_cast<float>(d / radius_))) + z;
  return static_cast<float>(K);
}

// The stamp's quadrant, raster row by raster row. The raster values are made
// as the plain loops make them (accumulated from x - R, then the axis), and
// their cells are computed once per stamp rather than once per lowering.
//
// The template: the plain step keeps a point when its distance d to the axis
// is at most R and at most the reach, and reads the table entry of
// round(n * (single)(d / R)), which grows with d. The template holds, for the
// nominal offsets -R + m * Cell, the distance worked out in extended
// precision; a stamp's real offsets differ from the nominal ones by the
// rounding of its accumulated raster, at most dev, so its d differs from the
// template's by at most 1.5 * dev plus the roundings of the two square roots
// (below 2^-48 * R). When that is within the template margin, every point
// whose decision does not change inside the margin takes it from the
// template; the others take the plain step.
template <class Lowering>
void TCutKernel::Stamp(float x, float y, float z, TCutScratch& scratch, Lowering& lower) const {
  const double R = radius_;
  const double cx = x, cy = y;
  const double reach = tool_.RadiusAtHeight(grid_.Top - static_cast<double>(z));
  auto raster = [this, R](std::vector<double>& values, double axis) {
    values.clear();
    for (double v = axis - R; v < axis; v += grid_.Cell) values.push_back(v);
    values.push_back(axis);
  };
  raster(scratch.columnsX, cx);
  raster(scratch.rowsY, cy);
  const std::vector<double>& xs = scratch.columnsX;
  const std::vector<double>& ys = scratch.rowsY;
  const int32_t countX = static_cast<int32_t>(xs.size()) - 1;
  const int32_t countY = static_cast<int32_t>(ys.size()) - 1;

  bool useTemplate = templateCount_ >= 0 && countX <= templateCount_ && countY <= templateCount_;
  if (useTemplate) {
    long double dev = 0;
    for (int32_t m = 0; m < countX; ++m) {
      dev = std::max(dev, std::fabs((static_cast<long double>(xs[m]) - cx) - templateOffset_[m]));
    }
    for (int32_t m = 0; m < countY; ++m) {
      dev = std::max(dev, std::fabs((static_cast<long double>(ys[m]) - cy) - templateOffset_[m]));
    }
    useTemplate = 1.5L * dev + kRoundingSlack * R <= templateMargin_;
  }

  const size_t columns = xs.size(), rows = ys.size();
  scratch.columnA.resize(columns);
  scratch.columnB.resize(columns);
  scratch.rowA.resize(rows);
  scratch.rowB.resize(rows);
  bool ties = false;
  for (size_t b = 0; b < columns; ++b) {
    const double dx = xs[b] - cx;
    scratch.columnA[b] = ColumnsOf(cx + dx);
    scratch.columnB[b] = ColumnsOf(cx - dx);
    ties = ties || scratch.columnA[b].Second >= 0 || scratch.columnB[b].Second >= 0;
  }
  for (size_t a = 0; a < rows; ++a) {
    const double dy = ys[a] - cy;
    scratch.rowA[a] = RowsOf(cy + dy);
    scratch.rowB[a] = RowsOf(cy - dy);
    ties = ties || scratch.rowA[a].Second >= 0 || scratch.rowB[a].Second >= 0;
  }
  // Without ties every mirrored point lowers one sample or the sink; with
  // them up to four.
  const size_t perPoint = ties ? 16 : 4;
  scratch.index.resize(perPoint * columns);
  scratch.height.resize(perPoint * columns);
  const size_t side = size_t(templateCount_) + 1;

  for (int32_t a = 0; a <= countY; ++a) {
    const TAxisSamples rowA = scratch.rowA[a], rowB = scratch.rowB[a];
    if (rowA.First < 0 && rowB.First < 0) continue;  // no sample of this row exists
    if constexpr (requires { lower.MissesRows(rowA, rowB); }) {
      if (lower.MissesRows(rowA, rowB)) continue;
    }
    const size_t templateRow = (a < countY ? size_t(a) : side - 1) * side;
    int32_t* index = scratch.index.data();
    float* height = scratch.height.data();
    for (size_t b = 0; b < columns; ++b) {
      float h;
      if (useTemplate) {
        const size_t e = templateRow + (b < size_t(countX) ? b : side - 1);
        const double distance = templateDistance_[e];
        if (templateState_[e] == kKeep && distance + templateMargin_ <= reach) {
          h = static_cast<float>(static_cast<double>(templateHeight_[e]) + z);
        } else if (templateState_[e] == kSkip || distance - templateMargin_ > reach) {
          h = kSkipped;
        } else {
          h = ExactStampHeight(xs[b], ys[a], x, y, z, reach);
        }
      } else {
        h = ExactStampHeight(xs[b], ys[a], x, y, z, reach);
      }
      // The plain order: (x + dx, y + dy), (x - dx, y - dy), (x + dx, y - dy),
      // (x - dx, y + dy).
      const TAxisSamples cA = scratch.columnA[b], cB = scratch.columnB[b];
      if (ties) {
        size_t count = AppendLowering(cA, rowA, width_, h, index, height);
        count += AppendLowering(cB, rowB, width_, h, index + count, height + count);
        count += AppendLowering(cA, rowB, width_, h, index + count, height + count);
        count += AppendLowering(cB, rowA, width_, h, index + count, height + count);
        index += count;
        height += count;
        continue;
      }
      auto sample = [this](TAxisSamples column, TAxisSamples row) {
        return (column.First < 0 || row.First < 0) ? grid_.Sink
                                                   : int32_t(row.First * width_ + column.First);
      };
      index[0] = sample(cA, rowA);
      index[1] = sample(cB, rowB);
      index[2] = sample(cA, rowB);
      index[3] = sample(cB, rowA);
      height[0] = height[1] = height[2] = height[3] = h;
      index += 4;
      height += 4;
    }
    lower.Lower(scratch.index.data(), scratch.height.data(), size_t(index - scratch.index.data()));
  }
}

// The distance from the path of the k-th across-step grows with k (the
// fraction grows, and every rounding on the way is monotone), so the steps
// within rz are a prefix; its end moves little from one position to the
// next, so the search starts where the last one ended.
int32_t TCutKernel::SweepEnd(double cx, double cy, double ex, double ey, double rz,
                             int32_t guess) const {
  const int32_t steps = static_cast<int32_t>(acrossFraction_.size());
  auto beyond = [&](int32_t k) {
    const double sx = acrossFraction_[k] * ex, sy = acrossFraction_[k] * ey;
    return shared::Dist2D(cx + sx, cy + sy, cx, cy) > rz;
  };
  int32_t k = std::min(guess, steps);
  if (k < steps && !beyond(k)) {
    ++k;
    while (k < steps && !beyond(k)) ++k;
    return k;
  }
  while (k > 0 && beyond(k - 1)) --k;
  return k;
}

// The sweep positions are t_m, the m-th accumulated sum of stepT, and a
// position is skipped when its centre is out of reach of the stock. Along
// each axis the centre a + t * (b - a) leaves the reach box outside an
// interval of t, computed here with a box grown by one more cell and by far
// more than every rounding of the positions and of the division. The sums
// t_m stay within m * 2^-53 of m * stepT, under half a step since
// stepT >= 2^-26, so the positions before first and after last (two steps of
// slack each) are all out of reach: the loop need not visit them.
bool TCutKernel::SweepRange(const shared::TPoint3D& a, const shared::TPoint3D& b, double stepT,
                            int64_t& first, int64_t& last) const {
  const double reach = radius_ + grid_.Cell;
  double low = 0, high = 1;
  auto clip = [&](double from, double delta, double boxMin, double boxMax) {
    const double grow = grid_.Cell + 0x1p-40 * (std::fabs(from) + std::fabs(delta) +
                                                std::fabs(boxMin) + std::fabs(boxMax) + reach);
    const double lowEdge = boxMin - reach - grow, highEdge = boxMax + reach + grow;
    if (delta == 0) {
      if (from < lowEdge || from > highEdge) high = -1;
      return;
    }
    double t1 = (lowEdge - from) / delta, t2 = (highEdge - from) / delta;
    if (t1 > t2) std::swap(t1, t2);
    low = std::max(low, t1);
    high = std::min(high, t2);
  };
  clip(a.x, b.x - a.x, grid_.MinX, grid_.MaxX);
  clip(a.y, b.y - a.y, grid_.MinY, grid_.MaxY);
  if (!(low <= high)) return false;
  first = std::max<int64_t>(0, static_cast<int64_t>(std::floor(low / stepT)) - 2);
  last = static_cast<int64_t>(std::ceil(high / stepT)) + 2;
  return true;
}

template <class Lowering>
void TCutKernel::Sweep(const shared::TPoint3D& a, const shared::TPoint3D& b, double length,
                       TCutScratch& scratch, Lowering& lower) const {
  const double stepT = grid_.Cell / length / 2;
  int64_t first = 0, last = 0;
  if (!SweepRange(a, b, stepT, first, last)) return;
  // The side point of the plain step: at distance R to the left of the plan
  // direction, the offset computed as the kernel's OffsetPoint does.
  const double phi = static_cast<double>(
      kernel::DirectionAngle(kernel::kAngleRadians, a.x, a.y, b.x, b.y) + shared::PiHalf);
  const double offsetX = radius_ * std::cos(phi), offsetY = radius_ * std::sin(phi);
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  const int32_t steps = static_cast<int32_t>(acrossFraction_.size());
  // Two pairs per step, and up to eight more where the step's points lie
  // near half-integers (SweepSamples).
  scratch.index.resize(10 * size_t(steps));
  scratch.height.resize(10 * size_t(steps));
  scratch.nearHalf.resize(size_t(steps));
  int32_t end = steps;
  int32_t nearHalfSteps = 0;
  double t = AddRepeatedly(0, stepT, first);
  for (int64_t m = first; t <= 1 && m <= last; t += stepT, ++m) {
    const double cx = a.x + t * dx;
    const double cy = a.y + t * dy;
    const double cz = a.z + t * dz;
    if (OutOfReach(cx, cy)) continue;
    const double ox = cx + offsetX, oy = cy + offsetY;
    const double ex = ox - cx, ey = oy - cy;
    // A lowering that keeps only some samples (a tile's) may pass over a
    // position whose pairs all lie off them; the end of the steps found
    // below does not depend on where its search starts.
    if constexpr (requires { lower.Misses(0.0, 0.0, 0.0, 0.0); }) {
      if (lower.Misses(cx - std::fabs(ex), cy - std::fabs(ey), cx + std::fabs(ex),
                       cy + std::fabs(ey)))
        continue;
    }
    const double rz = tool_.RadiusAtHeight(grid_.Top - cz);
    end = SweepEnd(cx, cy, ex, ey, rz, end);
    const size_t count = SweepSamples(cx, cy, ex, ey, cz, end, scratch, nearHalfSteps);
    lower.Lower(scratch.index.data(), scratch.height.data(), count);
  }
}

void TAtomicLowering::Lower(const int32_t* index, const float* height, size_t count) const {
  for (size_t n = 0; n < count; ++n) {
    if (index[n] == sink) continue;
    std::atomic_ref<float> sample(heights[index[n]]);
    const float h = height[n];
    float value = sample.load(std::memory_order_relaxed);
    while (value > h && !sample.compare_exchange_weak(value, h, std::memory_order_relaxed)) {
    }
  }
}

template void TCutKernel::Stamp(float, float, float, TCutScratch&, TPlainLowering&) const;
template void TCutKernel::Stamp(float, float, float, TCutScratch&, TAtomicLowering&) const;
template void TCutKernel::Sweep(const shared::TPoint3D&, const shared::TPoint3D&, double,
                                TCutScratch&, TPlainLowering&) const;
template void TCutKernel::Sweep(const shared::TPoint3D&, const shared::TPoint3D&, double,
                                TCutScratch&, TAtomicLowering&) const;
// The lowerings that keep the line record (line_record.h).
template void TCutKernel::Stamp(float, float, float, TCutScratch&, TRecordingLowering&) const;
template void TCutKernel::Stamp(float, float, float, TCutScratch&, TAtomicRecordingLowering&) const;
template void TCutKernel::Sweep(const shared::TPoint3D&, const shared::TPoint3D&, double,
                                TCutScratch&, TRecordingLowering&) const;
template void TCutKernel::Sweep(const shared::TPoint3D&, const shared::TPoint3D&, double,
                                TCutScratch&, TAtomicRecordingLowering&) const;
// The lowering of a tile of a measured batch (measured_cut.h).
template void TCutKernel::Stamp(float, float, float, TCutScratch&, TTileLowering&) const;
template void TCutKernel::Sweep(const shared::TPoint3D&, const shared::TPoint3D&, double,
                                TCutScratch&, TTileLowering&) const;

}  // namespace simulation
