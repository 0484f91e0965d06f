// Point and box helpers shared by the object classes. Computed in double
// precision, stored in single precision.
#pragma once

#include "shared/geometry_types.h"

namespace objects {

using shared::TPoint3F;

// Rotates p about (centerX, centerY) counter-clockwise by angle; z unchanged.
void RotatePoint(TPoint3F& p, double centerX, double centerY, double angle);
void ScalePoint(TPoint3F& p, double factor);
void TranslatePoint(TPoint3F& p, double dx, double dy, double dz);
// Per coordinate, boxMin := the smaller and boxMax := the larger value.
void ExtendBoxBy(TPoint3F& boxMin, TPoint3F& boxMax, const TPoint3F& min, const TPoint3F& max);
// DirectionAngle in radians from one point to the other in the plane.
double PlanarDirection(const TPoint3F& from, const TPoint3F& to);

}  // namespace objects
