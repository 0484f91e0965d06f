// The motions of the drilling, tapping and boring cycles G73, G74, G81,
// G82, G83, G84, G85, G86 and G89 in whichever plane is selected: the
// preliminary rise to R, then for each of the L repeats the hole position,
// the descent (in pecks for G73 and G83, with dwells for G82, G86 and G89)
// and the retract to Clear (at feed for the taps G74 and G84). The block's
// words are read and checked before; here they are millimetres.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gcode/motion_sink.h"

namespace gcode {

// How far a peck backs off above the last depth (0.010 inch).
inline constexpr double kPeckClearance = 0.254;
// Pecks are counted, not stepped, so that a peck too small to change a
// large depth still ends.
inline constexpr double kMaxPecks = 100'000;

struct TCannedCycle {
  TGCode Code = kG81;
  TPlaneAxes Axes{0, 1, 2};
  std::array<double, 3> WorkOffset{};  // program to machine coordinates
  TDistanceMode Distance = TDistanceMode::Absolute;
  // The hole's words on the plane's axes (program coordinates, or the step
  // from the last hole in G91), unset where the block has none.
  std::optional<double> First, Second;
  // Heights along the plane's normal, in program coordinates.
  double R = 0;       // the retract plane
  double Bottom = 0;  // the depth of the hole
  double Clear = 0;   // where each hole ends: R, or the old height above it (G98)
  double InitialLevel = 0;  // the height where this run of cycle blocks began
  double Peck = 0;    // Q
  double DwellSeconds = 0;
  int64_t Repeats = 1;
};

// Tip: where the tool stands before the cycle; it is moved along.
void MoveCannedCycle(const TCannedCycle& cycle, TPoint3D& tip, TMotionSink& sink,
                     const TMoveSource& source);

}  // namespace gcode
