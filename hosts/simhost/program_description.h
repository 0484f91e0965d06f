// What `simhost describe` adds for a G-code program: its extents, the tools
// in order of use, the lengths of feed and rapid moves, the estimated run
// time, and its warnings.
#pragma once

#include <string>

#include "gcode/gcode_reader.h"

namespace simhost {

// Grid samples along the longer side of the automatic stock in which
// describe looks for rapids through material.
inline constexpr int32_t kDescribeSamples = 400;

void PrintProgramDescription(const std::string& path, const gcode::TGcodeProgram& program, double rapidRate);

}  // namespace simhost
