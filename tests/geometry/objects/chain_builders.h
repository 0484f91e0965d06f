// Chains built from straight lines, for the chain, group and galaxy tests.
#pragma once

#include <memory>
#include <vector>

#include "geometry/objects/chain.h"
#include "geometry/objects/line.h"
#include "test_support.h"

namespace objects::test {

// A chain of lines through the points in order (not closed unless the last
// point repeats the first).
inline std::unique_ptr<TCommonChain> Polyline(const std::vector<TPoint3F>& points, int32_t id = 0) {
  auto chain = std::make_unique<TCommonChain>(0, 0, 0, id);
  for (size_t i = 1; i < points.size(); ++i) {
    chain->AddEntity(new TCommonLine(points[i - 1], static_cast<int32_t>(i), points[i]));
  }
  return chain;
}

// The closed square with corner (x, y) and the given side, counter-clockwise
// or clockwise; its box and orientation computed.
inline std::unique_ptr<TCommonChain> Square(float x, float y, float side, bool ccw = true) {
  std::vector<TPoint3F> points = {P(x, y), P(x + side, y), P(x + side, y + side), P(x, y + side),
                                  P(x, y)};
  if (!ccw) points = {P(x, y), P(x, y + side), P(x + side, y + side), P(x + side, y), P(x, y)};
  auto chain = Polyline(points);
  chain->ComputeOrientation();
  return chain;
}

}  // namespace objects::test
