// The one entry point of the G-code reader: a program in memory becomes the
// galaxy that a toolpath stream would hold (one group per tool, in the
// order of first use, each with one chain of its motions in program order),
// with the diagnostics of the reading. Nothing here throws.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gcode/cutter_compensation.h"
#include "gcode/gcode_error.h"
#include "gcode/motion.h"
#include "gcode/program_lines.h"
#include "gcode/read_limits.h"
#include "gcode/subroutine_library.h"
#include "gcode/tool_shapes.h"
#include "geometry/objects/galaxy.h"

namespace gcode {

// What each entity of the galaxy came from, in the order a machining walk
// visits them (WalkEntities).
struct TEntityOrigin {
  int32_t Line = 0;
  // The entity's motion in TGcodeProgram::Motions (its tool, time, bulge).
  uint32_t Motion = 0;
  bool Rapid = false;
};

struct TGcodeProgram {
  // Null when the program has an error (the last diagnostic) or no motion.
  std::unique_ptr<objects::TCommonGalaxy> Galaxy;
  std::vector<TGcodeDiagnostic> Diagnostics;  // warnings and notes, then the error if any
  bool Failed = false;
  TMotionList Motions;
  std::vector<TEntityOrigin> Origins;
  std::vector<TResolvedTool> Tools;               // in the order of first use
  TLengthUnits Units = TLengthUnits::Millimetre;  // those of the program's first G20 or G21
  TRunTotals Totals;
  std::vector<TCompensationUse> Compensations;  // where cutter compensation was turned on
  TPoint3D Start;                               // where the tool stood before the first motion (mm)
  double SafeHeight = 0;  // machine Z 0: the start height, and where G28, G30 and G53 Z0 go
};

inline constexpr double kStartClearance =
    10.0;  // mm above the highest of the stock top and the program

// The machine before the program. By default the tool starts at the safe
// height, kStartClearance above the highest of StockTop and every Z the
// program gives, straight above its first X and Y, so that its first move
// is a plain descent there. A program that gives no Z at all (a drawing
// in the plane) starts at (0, 0, 0) and cuts at Z 0. Start, when given, is
// where it starts instead (mm, tip in machine coordinates); the safe height
// stays as said.
struct TMachineSetup {
  std::optional<double> StockTop;
  std::optional<TPoint3D> Start;
};

// Reads the program Text. Lines are counted from 1; "\r\n" and "\n" both
// end a line. The lines are read from the text as they run, not kept.
// Subroutines, when given, answer the calls of subroutines that the
// program does not define (subroutine_library.h).
TGcodeProgram ReadGcodeProgram(std::string_view text, const TToolChoices& tools = {},
                               const TReadLimits& limits = {}, const TMachineSetup& machine = {},
                               TSubroutineLibrary* subroutines = nullptr);
// The same, with the text read line by line from elsewhere (a file, of
// which only a window need be in memory).
TGcodeProgram ReadGcodeProgram(TProgramText& text, const TToolChoices& tools = {},
                               const TReadLimits& limits = {}, const TMachineSetup& machine = {},
                               TSubroutineLibrary* subroutines = nullptr);

}  // namespace gcode
