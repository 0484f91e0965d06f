// The planar arc record and its construction from a bulge or three points.
// A bulge is the tangent of a quarter of the included angle, positive for a
// counter-clockwise arc.
#pragma once

#include <cstdint>

#include "geometry/kernel/points.h"

namespace kernel {

// A planar arc. The sign of Radius is the direction: positive
// counter-clockwise from StartAngle to EndAngle, negative clockwise. The
// angles are directions from the centre as DirectionAngle gives them.
struct TArcData {
  double CenterX = 0;
  double CenterY = 0;
  double Radius = 0;
  uint8_t Reserved = 0;
  double StartAngle = 0;
  double EndAngle = 0;
};

// The arc from (x1, y1) to (x2, y2) with the given bulge. False, and arc
// untouched, when |bulge| <= 0.0001 (or not a number); false with the arc
// filled when its radius is a thousandth of a millimetre or less, or so
// large that it overflows.
bool ArcFromBulge(TArcData& arc, double x1, double y1, double x2, double y2, double bulge);

// Included angle in [0, 2*pi) in the arc's direction; equal angles give 0.
double ArcSweep(const TArcData& arc);

// The bulge of the arc; 0 for a sweep within a few millionths of a full turn.
double ArcBulge(const TArcData& arc);

// The arc that runs from a through b to c, always stored counter-clockwise
// with a positive radius; reversed = 1 when the path a -> b -> c runs
// clockwise, so that the record runs from c back to a. Collinear or
// coincident points: MathStatus 5, the record zeroed with Radius 1e30 and
// reversed not written.
void ArcThroughPoints(TArcData& arc, uint8_t& reversed, const TPoint2D& a, const TPoint2D& b,
                      const TPoint2D& c);

}  // namespace kernel
