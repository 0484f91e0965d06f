// Tools files of `--tools FILE`, in either of two forms, line by line:
// - ours: "N: D=..,C=..[,A=..][,H=..]" as `--tool` takes it, "#" comments;
// - LinuxCNC's tool table: "T1 P1 D6.35 Z+0 ;1/4 flat", words of a letter
//   and a number (T tool, P pocket, D diameter, also as a fraction; the offsets X to W, the
//   angles I and J and the orientation Q are read and not used), then after
//   ";" the tool's name, which also gives its shape where it says so:
//   "ball", "bull R0.5", "V 60", "drill 118", "chamfer 90" (V, drill and
//   chamfer angles are included angles; the tool is as wide as D at the top
//   of its point). Lines that begin with ";" are comments.
// A LinuxCNC table gives D in millimetres unless Units says otherwise (the
// table's units are the machine's, not the program's); our lines are in
// Units, or in the program's units without them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "gcode/tool_shapes.h"

namespace gcode {

// Every tool of the file; false with "LINE: message" at the first bad line.
// A LinuxCNC entry without a diameter (D0, a probe or a placeholder) gives
// no tool.
bool ParseToolTable(std::string_view text, std::optional<TLengthUnits> units,
                    std::map<int32_t, TToolShape>& tools, std::string& error);

}  // namespace gcode
