// The geometry of an arc block, apart from what becomes of it: the centre
// from a radius, the radii at both ends and their tolerance, the sweep with
// its turns, and the point at any fraction of the way (the radius and the
// height both run evenly with the angle, so that a small difference of the
// radii is cut as a spiral). Lengths are millimetres, angles radians.
#pragma once

#include <cstdint>

#include "gcode/modal_state.h"
#include "shared/geometry_types.h"

namespace gcode {

using shared::TPoint3D;

double& Coordinate(TPoint3D& p, int axis);
double Coordinate(const TPoint3D& p, int axis);

struct TArcPath {
  TPlaneAxes Axes{0, 1, 2};
  bool Clockwise = false;
  TPoint3D Start, End;
  double CentreFirst = 0, CentreSecond = 0;  // in the plane's axes
  double StartRadius = 0, EndRadius = 0;
  double StartAngle = 0;  // of the start about the centre, from the plane's first axis
  double Sweep = 0;       // signed: positive counter-clockwise about the normal

  TPoint3D PointAt(double fraction) const;
  // The length of the path, taken with the mean radius.
  double Length() const;
  // True for an arc in the XY plane at one height.
  bool IsFlatInXY() const;
};

// How far the radii at the two ends of a centre-format arc may differ: by
// more than Absolute and more than Relative of the larger radius is an
// error, and by more than Limit always; a smaller difference is cut as a
// spiral. Reach: how far an R-format radius may fall short of half the
// distance to the end point.
struct TArcTolerance {
  double Absolute = 0;
  double Relative = 0;
  double Limit = 0;
  double Reach = 0;
};

enum class TArcFault {
  None,
  EndsAtStart,     // R format: a full circle cannot be given by a radius
  RadiusZero,      // R0
  RadiusTooSmall,  // R shorter than half the chord, beyond the tolerance
  CentreAtStart,   // the start radius is zero
  RadiusOutOfRange,
  RadiiDiffer,  // the end radius differs from the start radius beyond the tolerance
};

inline constexpr double kMaxArcRadius = 1e6;  // mm; a larger arc is a straight line to any machine

// The centre (in the plane's axes) of the arc from (sa, sb) to (ea, eb) with
// radius r: a negative r takes the arc of more than half a turn.
TArcFault CentreFromRadius(double sa, double sb, double ea, double eb, double r, bool clockwise,
                           const TArcTolerance& tolerance, double& ca, double& cb);

// The arc from start to end about the centre (ca, cb), with turns full or
// partial turns (1 for the plain arc); its radii checked against tolerance.
// The signed sweep from the angle of an arc's start to that of its end
// (radians), turning as the arc turns with its turns (1 for the plain arc;
// the same angle twice is a full turn).
double SweepBetween(double startAngle, double endAngle, bool clockwise, int64_t turns);

TArcFault MakeArcPath(const TPlaneAxes& axes, bool clockwise, const TPoint3D& start,
                      const TPoint3D& end, double ca, double cb, int64_t turns,
                      const TArcTolerance& tolerance, TArcPath& arc);

}  // namespace gcode
