// What stands around the cut besides the stock: the tool's holder, as rings
// of a diameter from a lift above the tip upward, and fixtures, boxes that
// nothing may touch.
#pragma once

#include <vector>

#include "shared/geometry_types.h"

namespace verify {

struct THolderRing {
  double Diameter = 0;  // mm
  double Lift = 0;      // mm from the tool tip to the ring's lower face
};

struct TFixtureBox {
  shared::TPoint3D Min;
  shared::TPoint3D Max;
};

struct TMachineSetup {
  // Lowest ring first; each ring reaches up to the next one's lift, the last
  // without end.
  std::vector<THolderRing> Holder;
  std::vector<TFixtureBox> Fixtures;
};

}  // namespace verify
