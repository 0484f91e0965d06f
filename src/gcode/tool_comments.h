// Tool comments as CAM posts write them into programs:
// - fields after the tool number: "T1 D=6. CR=3. - ZMIN=-5. - ball end mill",
//   "T3 D=5. CR=0. TAPER=118DEG - drill" (a TAPER of 90 degrees or more is
//   the included point angle of a drill or spot drill; below 90 the flank
//   angle of a tapered mill, whose D is then the diameter at the tip);
// - APT's "TOOL/MILL,D,R,L,B" (diameter, corner radius, length, flank
//   angle), which names no tool: it is the tool of the motions after it;
// - "( 1/4 FLAT ENDMILL TOOL - 1 DIA. OFF. - 1 LEN. - 1 DIA. - .25)";
// - free words after the tool number: "T1 - 6MM FLAT ENDMILL",
//   "T2 1/4\" BALL", "T1 : 6.0".
// The sizes are in the program's units unless the words name theirs. What
// the words only suggest (the kind of tool, a missing angle) is a guess,
// and the reader notes it.
#pragma once

#include <cstddef>
#include <string_view>

#include "gcode/tool_shapes.h"

namespace gcode {

// The tool the comment describes; false when it describes none.
bool ParseToolComment(std::string_view comment, TToolComment& tool);

// The tool comments a program's reading keeps, so that their memory stays
// bounded whatever the program's length; a post writes one per tool.
inline constexpr size_t kMaxToolComments = 10'000;

// Reads one comment of the program's line and keeps the tool it describes,
// if any, under the rules of TToolComments. Once kMaxToolComments are kept,
// a comment of a tool not yet described is passed over.
void CollectToolComment(std::string_view comment, int32_t line, TToolComments& comments);

}  // namespace gcode
