// What a program does, worked out from its motions: its extents, and the
// block of stock that it plainly means to cut.
#pragma once

#include <vector>

#include "gcode/motion.h"

namespace gcode {

struct TBox3D {
  TPoint3D Min;
  TPoint3D Max;
};

// The box of every motion; false when there is none.
bool ProgramExtents(const TMotionList& motions, TBox3D& box);

inline constexpr double kStockMargin = 0.05;     // of the cut box's size, on every side
inline constexpr double kStockFloorDepth = 1.0;  // mm below the lowest point reached

// The stock box that "--stock auto" gives: the x/y box of the moves that
// cut (those that go below z = 0, or every feed move when none does),
// grown by the largest tool radius and then by kStockMargin of its size;
// the top at 0 (or at the highest feed point when nothing goes below 0),
// the floor kStockFloorDepth below the lowest point reached. False when
// no move cuts.
bool AutoStockBox(const TMotionList& motions, double largestToolRadius, TBox3D& box);

}  // namespace gcode
