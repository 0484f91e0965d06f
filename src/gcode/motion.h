// What running a program produces: the tool's motions in program order, in
// millimetres, as positions of the tool tip in machine coordinates.
#pragma once

#include <cstdint>
#include <vector>

#include "shared/geometry_types.h"

namespace gcode {

using shared::TPoint3D;

struct TMotion {
  enum class TKind { Line, Arc };
  TKind Kind = TKind::Line;
  bool Rapid = false;
  int32_t Line = 0;  // program line that made it
  int32_t Tool = 0;  // tool number in the spindle (0 when none was chosen)
  TPoint3D From;
  TPoint3D To;
  double Bulge = 0;  // Arc: in the XY plane at From.z, tan(sweep / 4), positive counter-clockwise
  TPoint3D BoxMin;   // box of the whole motion (an arc's, not only its ends)
  TPoint3D BoxMax;
  double Minutes = 0;  // time at its feed (a share of its arc's); 0 for a rapid
};

// Totals of a run.
struct TRunTotals {
  double FeedLength = 0;    // mm
  double RapidLength = 0;   // mm
  double FeedMinutes = 0;   // time of the feed moves at their feeds
  double DwellSeconds = 0;  // G4 and the dwells of canned cycles
  int64_t Blocks = 0;       // lines run
};

}  // namespace gcode
