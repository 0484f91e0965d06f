// One step of the recorded walk: a stamp, a sweep, or a progress report,
// in the order the walk made them.
#pragma once

#include <cstdint>
#include <vector>

#include "shared/geometry_types.h"

namespace simulation {

struct TCutOperation {
  enum class TKind : uint8_t { Stamp, Sweep, Progress };
  TKind Kind = TKind::Stamp;
  // Stamp: the tool tip. Sweep: the motion From -> To, of length Length.
  // Progress: Fraction.
  shared::TPoint3D From;
  shared::TPoint3D To;
  double Length = 0;
  float Fraction = 0;
  // The walk's index of the motion whose cut this is (for the line record).
  uint32_t Motion = 0;
};

using TCutBatch = std::vector<TCutOperation>;

}  // namespace simulation
