// The cut of a batch that holds measured motions (cut_observer.h): every
// sample is lowered by the batch's operations in the walk's order, as one
// thread cutting them one after the other lowers it, and each measured
// motion's figures are worked out on the way, from the heights just before
// and just after its own operations.
//
// On many threads the grid is cut in fixed tiles of kMeasureTile samples
// square. A tile is one worker's at a time: it runs every operation that
// can reach it, in walk order, keeping only the lowerings of its own
// samples, so it needs no atomic minimum and its samples see the walk's
// order. A measured motion is also run in every tile that its probes read
// (a holder ring is wider than the cut), so that the probes there read the
// heights as the motions before it left them. Each tile measures the part
// of a motion that lies in it; the parts are joined by maxima (ties to the
// first sample in row order) and an exact sum, so the figures do not depend
// on the tiles or the threads. On one thread the whole grid is one tile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "simulation/cut_observer.h"
#include "simulation/cut_operation.h"
#include "simulation/cut_pool.h"
#include "simulation/line_record.h"
#include "simulation/stock.h"

namespace simulation {

// Samples along each side of a tile.
inline constexpr int32_t kMeasureTile = 256;

// A measured motion of a batch: its operations are those at First .. End - 1
// (progress reports among them aside), and its probes those the observers
// asked for.
struct TMeasuredMotion {
  uint32_t Motion = 0;
  size_t First = 0;
  size_t End = 0;
  std::vector<TClearanceProbe> Probes;
};

// Moves out of batch, into ordered, the cuts that the measured motions need
// in walk order: their own, and every other that can reach a sample one of
// them reads (a tile's worth, roughly); renumbers the motions' operations
// to ordered. The cuts left in batch, and its progress reports, touch no
// such sample: they may be cut before, in any order. A tool whose table
// writes signed zeros leaves nothing in batch but the reports.
void SplitMeasured(const TStock& stock, TCutBatch& batch, std::vector<TMeasuredMotion>& motions,
                   TCutBatch& ordered);

// Cuts the batch's stamps and sweeps into the stock, keeping the line
// record in record when it is not null (line_record.h), and fills figures
// (one per measured motion, in their order). With a pool (idle) the tiles
// are cut on its workers and this thread, each with its scratch; without,
// on this thread. Progress reports are the caller's.
void CutMeasured(TStock& stock, const TCutBatch& batch, const std::vector<TMeasuredMotion>& motions,
                 uint32_t* record, TCutPool* pool, std::vector<TCutScratch>& scratches,
                 std::vector<TMotionFigures>& figures);

// A tile's lowering: the plain one (with the line record when motions is
// not null), for the samples of the tile only. Without a branch
// on the tile: a pair outside it (or at the spare sample) lowers a spare of
// its own, since the pairs of a block often alternate in and out.
struct TTileLowering {
  // origin and cell: the grid's first sample and its spacing.
  TTileLowering(float* heights, uint32_t* motions, int32_t width, int32_t sampleCount,
                const TSampleWindow& tile, const shared::TPoint3D& origin, double cell)
      : heights(heights),
        motions(motions),
        width(uint32_t(width)),
        // floor(2^64 / width) + 1: the row of any index below 2^32 is its
        // product's upper half (width >= 2).
        inverse(uint64_t(~uint64_t(0) / uint64_t(width)) + 1),
        firstRow(uint32_t(tile.FirstRow)),
        rows(uint32_t(tile.LastRow - tile.FirstRow)),
        firstColumn(uint32_t(tile.FirstColumn)),
        columns(uint32_t(tile.LastColumn - tile.FirstColumn)),
        cell(cell),
        tileLowX(origin.x + tile.FirstColumn * cell),
        tileLowY(origin.y + tile.FirstRow * cell),
        tileHighX(origin.x + tile.LastColumn * cell),
        tileHighY(origin.y + tile.LastRow * cell),
        samplesInGrid(uint32_t(sampleCount)),
        whole(tile.FirstRow == 0 && tile.FirstColumn == 0 && tile.LastColumn == width - 1 &&
              int64_t(tile.LastRow + 1) * width == sampleCount) {}

  float* heights;
  uint32_t* motions;
  uint32_t motion = 0;
  uint32_t width;
  uint64_t inverse;
  uint32_t firstRow, rows, firstColumn, columns;
  double cell;
  double tileLowX, tileLowY, tileHighX, tileHighY;
  // The tile is the whole grid.
  uint32_t samplesInGrid;
  bool whole;

  // The kernel skips what cannot reach the tile (cut_kernel.cpp): a sweep
  // position whose pairs all lie in the box low .. high, whose nearest
  // samples lie within a cell of it, and a stamp's rows of no tile sample.
  bool Misses(double lowX, double lowY, double highX, double highY) const {
    return highX + cell < tileLowX || lowX - cell > tileHighX || highY + cell < tileLowY ||
           lowY - cell > tileHighY;
  }
  bool MissesRows(TAxisSamples a, TAxisSamples b) const {
    auto in = [this](int64_t row) { return row >= 0 && uint64_t(row) - firstRow <= rows; };
    return !in(a.First) && !in(a.Second) && !in(b.First) && !in(b.Second);
  }

  void Lower(const int32_t* index, const float* height, size_t count) const {
    if (motions == nullptr) {
      LowerWith(index, height, count, [](float& sample, uint32_t&, float h) {
        sample = sample > h ? h : sample;
      });
    } else {
      const uint32_t by = motion;
      // The key rule of TAtomicRecordingLowering, which in walk order is
      // TRecordingLowering's: the lower height wins, and the earlier motion
      // on a tie (kUncut is the latest), so that the cuts set aside by
      // SplitMeasured may come first.
      LowerWith(index, height, count, [by](float& sample, uint32_t& owner, float h) {
        if (h < sample) {
          sample = h;
          owner = by;
        } else if (h == sample && by < owner) {
          owner = by;
        }
      });
    }
  }

 private:
  // The fields in locals, so that no store to a sample makes them reload.
  template <class Apply>
  [[gnu::always_inline]] void LowerWith(const int32_t* index, const float* height, size_t count,
                                        Apply apply) const {
    __extension__ typedef unsigned __int128 TWide;
    float* const samples = heights;
    uint32_t* const owners = motions;
    const uint32_t w = width, r0 = firstRow, rs = rows, c0 = firstColumn, cs = columns;
    const uint64_t m = inverse;
    float spare = 0;
    uint32_t spareOwner = 0;
    if (whole) {
      // Only the spare sample past the grid lies outside.
      for (size_t n = 0; n < count; ++n) {
        const uint32_t i = uint32_t(index[n]);
        const bool inside = i < samplesInGrid;
        apply(inside ? samples[i] : spare, inside && owners != nullptr ? owners[i] : spareOwner,
              height[n]);
      }
      return;
    }
    for (size_t n = 0; n < count; ++n) {
      const uint32_t i = uint32_t(index[n]);
      const uint32_t row = uint32_t((TWide(i) * m) >> 64);
      const uint32_t column = i - row * w;
      // All ones inside, else zero: the addresses picked by masks, which
      // the compiler keeps free of branches.
      const uintptr_t inside = -uintptr_t((row - r0 <= rs) & (column - c0 <= cs));
      float* const sample = reinterpret_cast<float*>(
          (reinterpret_cast<uintptr_t>(samples + i) & inside) |
          (reinterpret_cast<uintptr_t>(&spare) & ~inside));
      uint32_t* const owner = reinterpret_cast<uint32_t*>(
          ((reinterpret_cast<uintptr_t>(owners) + i * sizeof(uint32_t)) & inside) |
          (reinterpret_cast<uintptr_t>(&spareOwner) & ~inside));
      apply(*sample, *owner, height[n]);
    }
  }
};

}  // namespace simulation
