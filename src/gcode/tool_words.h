// The words in which people and CAM posts write a tool's size and kind:
// lengths as decimals or fractions ("6.", ".25", "1/4"), with or without a
// unit ("6MM", "1/4\"", "0.25 in"), angles ("60°", "118DEG", "V60"), corner
// radii ("R0.5", "R=.5") and kind words ("ball", "bull nose", "V-bit",
// "drill", "chamfer"). Tool comments and the comments of tool tables are
// read with them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gcode/tool_shapes.h"

namespace gcode {

// The text without the blanks (and a CR) at its ends.
std::string_view TrimBlanks(std::string_view text);

// Digits only, at most 9 of them, after an optional "+": a tool or pocket
// number.
bool ParseWholeNumber(std::string_view text, int32_t& value);

// A length of a tool text: digits with at most one ".", an optional "+",
// or a fraction of two whole numbers ("1/4"). False for anything else, and
// for a fraction over 0.
bool ParseToolLength(std::string_view text, double& value);

enum class TToolKind { Unknown, Flat, Ball, Bull, VBit, Drill, SpotDrill, Chamfer };

// What the words of a free text say about a tool; each field only when the
// text says it.
struct TShapeWords {
  TToolKind Kind = TToolKind::Unknown;
  std::optional<double> Size;             // the first length that is not a corner radius
  std::optional<TLengthUnits> SizeUnits;  // when the size carries its unit
  bool SizeIsPlain = false;               // a number without a unit and no fraction
  std::optional<double> Corner;           // in the units of the size
  std::optional<double> Angle;            // included angle in degrees
};

// How the words are read when a diameter is known from elsewhere (a tool
// table's D): then plain numbers name the angle of a pointed tool, not a
// size.
enum class TSizeKnown { No, Yes };

TShapeWords ReadShapeWords(std::string_view text, TSizeKnown sizeKnown);

// The shape of a tool of the given diameter that the words describe: a
// ball of half the diameter, a bull nose of the corner radius, a cone of
// the included angle as wide as the diameter at its top (V bit, drill,
// chamfer mill; a default angle when none is given), else a flat end mill.
// Guess says what was assumed beyond the words ("118° point angle, as a
// drill's"); empty when nothing was.
TToolShape ShapeFromWords(double diameter, const TShapeWords& words, std::string& guess);

// "ball end mill", "V bit", "drill", ... for a note.
std::string KindName(TToolKind kind);

}  // namespace gcode
