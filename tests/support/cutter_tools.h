// The tools that the cutter tests cut with: end mills of a given diameter,
// 20 high, with two flutes. Header only: it is included by the tests that
// link the simulation, not by the support library.
#pragma once

#include "simulation/tool_geometry.h"

namespace test_support {

inline simulation::TToolGeometry Flat(float diameter) {
  return simulation::TToolGeometry(1, 20, 0, 0, diameter, 2, "", "");
}

inline simulation::TToolGeometry Ball(float diameter) {
  return simulation::TToolGeometry(1, 20, 0, diameter / 2, diameter, 2, "", "");
}

}  // namespace test_support
