// Arcs as rational quadratic Bezier pieces.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/kernel/arcs.h"
#include "geometry/kernel/points.h"

namespace kernel {

// One rational quadratic Bezier piece; the end points have weight 1.
struct TConicPiece {
  TPoint3F StartPoint;
  TPoint3F ControlPoint;
  TPoint3F EndPoint;
  float Weight = 0;
};

inline constexpr int32_t kMaxConicPieces = 4;

// One piece per started quarter turn of the arc (1 to 4), in the arc's
// direction, all at z = 0; count = the number of pieces written.
void ArcToConics(const TArcData& arc, std::array<TConicPiece, kMaxConicPieces>& pieces,
                 int32_t& count);

// The point of the piece (start, control, end, weight) at parameter t,
// computed in double precision.
void ConicPoint(TPoint3D& point, const TPoint3F& start, const TPoint3F& control,
                const TPoint3F& end, float weight, float t);

}  // namespace kernel
