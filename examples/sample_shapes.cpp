#include "sample_shapes.h"

#include <cmath>

namespace examples {

using shared::TPoint3F;

void RoundedRectangle(objects::TToolpathBuilder& builder, float x0, float y0, float x1, float y1,
                      float r, float z) {
  const float xm = (x0 + x1) / 2;
  // Straight sides, each followed by its corner when the corner is rounded.
  const TPoint3F sides[4][2] = {{{x1 - r, y0, z}, {x1, y0 + r, z}},
                                {{x1, y1 - r, z}, {x1 - r, y1, z}},
                                {{x0 + r, y1, z}, {x0, y1 - r, z}},
                                {{x0, y0 + r, z}, {x0 + r, y0, z}}};
  TPoint3F at{xm, y0, z};
  for (const auto& side : sides) {
    builder.Line(at, side[0]);
    at = side[0];
    if (r > 0) {
      builder.Arc(at, side[1], kQuarterBulge);
      at = side[1];
    }
  }
  builder.Line(at, {xm, y0, z});
}

void FullCircle(objects::TToolpathBuilder& builder, float cx, float cy, float radius, float z) {
  builder.Arc({cx + radius, cy, z}, {cx - radius, cy, z}, 1.0f);
  builder.Arc({cx - radius, cy, z}, {cx + radius, cy, z}, 1.0f);
}

TPoint3F OnCircle(float cx, float cy, float radius, double degrees, float z) {
  const double a = degrees * 3.14159265358979323846 / 180;
  return {static_cast<float>(cx + radius * std::cos(a)),
          static_cast<float>(cy + radius * std::sin(a)), z};
}

}  // namespace examples
