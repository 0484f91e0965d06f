// What `simhost describe` prints first for a G-code program: the units of
// its values, its extents, the tools in order of use, the lengths of feed
// and rapid moves, the estimated run time, where cutter compensation was
// applied and with which radius, and its warnings. Lengths are in
// the options' units (program_units.h), each with its unit.
#pragma once

#include <string>

#include "gcode/gcode_reader.h"
#include "simulation_arguments.h"

namespace simhost {

// Grid samples along the longer side of the automatic stock in which
// describe looks for rapids through material.
inline constexpr int32_t kDescribeSamples = 400;

void PrintProgramDescription(const SimulationArguments& arguments,
                             const gcode::TGcodeProgram& program);

}  // namespace simhost
