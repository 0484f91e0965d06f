// The modal state of a running program: what the codes and words of earlier
// blocks left in force. Lengths are millimetres, positions those of the
// tool tip in machine coordinates.
#pragma once

#include <array>
#include <cstdint>

#include "gcode/codes.h"

namespace gcode {

enum class TPlane { XY, XZ, YZ };
enum class TDistanceMode { Absolute, Incremental };
enum class TFeedMode { UnitsPerMinute, InverseTime, UnitsPerRevolution };
enum class TRetractMode { OldZ, RPlane };  // G98, G99

// Axis indexes of a plane: first, second, normal (so that first x second = normal).
struct TPlaneAxes {
  int First, Second, Normal;
};

constexpr TPlaneAxes AxesOf(TPlane plane) {
  switch (plane) {
    case TPlane::XZ:
      return {2, 0, 1};
    case TPlane::YZ:
      return {1, 2, 0};
    case TPlane::XY:
      break;
  }
  return {0, 1, 2};
}

constexpr TGCode PlaneCode(TPlane plane) {
  return plane == TPlane::XZ ? kG18 : plane == TPlane::YZ ? kG19 : kG17;
}

// The words of a canned cycle that stay from one block to the next (in
// program units, as written).
struct TCycleWords {
  double R = 0;
  bool HaveR = false;
  double Depth = 0;
  bool HaveDepth = false;  // only while the same cycle stays on
  double Q = 0;
  double P = 0;
};

struct TModalState {
  double UnitFactor = 1.0;  // millimetres per program unit
  TDistanceMode Distance = TDistanceMode::Absolute;
  TDistanceMode ArcDistance = TDistanceMode::Incremental;
  TPlane Plane = TPlane::XY;
  TGCode MotionMode = kG80;
  TFeedMode FeedMode = TFeedMode::UnitsPerMinute;
  double Feed = 0;  // mm/min, mm per revolution, or 1/min in inverse time
  double Spindle = 0;
  bool SpindleTurning = false;                  // M3 or M4, until M5
  TRetractMode Retract = TRetractMode::RPlane;  // LinuxCNC's interpreter starts in G99
  std::array<double, 3> ToolLength{};           // the controlled point lies this far above the tip
  bool ToolLengthOn = false;
  int32_t Tool = 0;                  // in the spindle
  int32_t SelectedTool = 0;          // by the last T word
  bool ToolChanged = false;          // an M6 has run
  std::array<double, 3> Position{};  // the tip
  TCycleWords Cycle;
};

}  // namespace gcode
