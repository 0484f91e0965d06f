// The cutter's profile table: the tool's surface height sampled at equal
// steps of the radius, so that the stock finds the height at any distance
// from the axis with one index computation.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "simulation/tool_geometry.h"

namespace simulation {

class TSimTool {
 public:
  // Largest number of radial steps a table may have; a larger request (or a
  // non-finite or non-positive radius-to-spacing ratio) is refused.
  static constexpr int32_t kMaxSteps = 1 << 20;

  // Table of n = CeilTol(MaxRadius / spacing) steps (at least 2), entry i
  // holding the profile height at i * MaxRadius / n. Returns null when the
  // table is refused (see kMaxSteps). A tool of radius 0 gives n = 2 and zero
  // heights. Keeps no reference to the tool.
  static std::unique_ptr<TSimTool> Create(const TToolGeometry& tool, double spacing);

  // Entry k, with k limited to n - 1 (and a negative k read as 0).
  float Lookup(int32_t k) const;
  // Lookup of n * f rounded to nearest, halves to even.
  float LookupFraction(float f) const;
  // The entry LookupFraction(f) reads: n * f rounded half to even, limited to
  // 0 .. n - 1 (0 for NaN). Grows with f.
  int32_t FractionIndex(float f) const;

  int32_t StepCount() const { return Steps; }
  // All n + 2 entries; entries from FilledCount() on were never written and
  // hold 0.
  std::span<const float> Entries() const { return {Profile.get(), size_t(Steps) + 2}; }
  int32_t FilledCount() const { return filled_; }

 private:
  TSimTool(int32_t steps);

  std::unique_ptr<float[]> Profile;
  int32_t Steps = 0;
  int32_t filled_ = 0;
};

}  // namespace simulation
