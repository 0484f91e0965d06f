// Tool shapes for the tools of a program, in the fields of the tool record:
// D diameter at the tip, C corner radius (C = D/2 is a ball), A flank angle
// in degrees from the axis, H cutting height. For a tapered tool D is its
// diameter at the tip, so a sharp V bit is D=0 with A above 0. They come
// from the command line ("[N:]D=6,C=3[,A=0][,H=20]"), from a tools file
// (tool_table.h), or from the program's own tool comments
// (tool_comments.h), each in its own units; the reader turns every shape
// it resolves into millimetres.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gcode/gcode_error.h"
#include "gcode/motion.h"

namespace gcode {

enum class TLengthUnits { Millimetre, Inch };

// "mm" or "in".
std::string_view UnitName(TLengthUnits units);
// 25.4 for inches, 1 for millimetres.
double MillimetresPer(TLengthUnits units);

// A tool's cutting height when none is given: the larger of this and
// twice its diameter.
inline constexpr double kDefaultCuttingHeight = 20.0;
inline constexpr double kDefaultDiameter = 3.0;

struct TToolShape {
  double D = kDefaultDiameter;
  double C = 0;
  double A = 0;
  std::optional<double> H;
  std::string Description;  // what the tool comment or table calls it, if anything
  // The units of D, C and H; none: those of the program that uses the tool.
  std::optional<TLengthUnits> Units;

  double CuttingHeight() const;
  // The radius at the cutting height: D/2, or wider up a flank.
  double WidestRadius() const;
};

// False with a message for a shape that is no tool: D from 0 to 1000 (0
// only with A above 0), C from 0 to D/2, A from 0 to below 90, H above 0
// and at most 10000.
bool CheckShape(const TToolShape& shape, std::string& error);

// The shape in millimetres: its lengths scaled when its units (or, without
// them, the program's) are inches.
TToolShape InMillimetres(TToolShape shape, TLengthUnits programUnits);

// A cone with a sharp tip and the given included angle (0 to below 180
// degrees), as wide as Diameter at its top: the point of a drill, a V bit,
// a chamfer mill. Above its top the tool keeps that width.
TToolShape ConeShape(double diameter, double includedAngle);

// "[N:]D=..,C=..[,A=..][,H=..]", each a decimal or a fraction ("1/4");
// Number is -1 without "N:". False with a message for anything else or a
// shape that is no tool.
bool ParseToolText(std::string_view text, int32_t& number, TToolShape& shape, std::string& error);

// Where each tool's shape comes from: the command line for one tool, the
// tools file, the command line for every tool, the program's comments,
// and otherwise the default flat end mill.
struct TToolChoices {
  std::map<int32_t, TToolShape> ByNumber;
  std::map<int32_t, TToolShape> FromFile;
  std::optional<TToolShape> ForEvery;
};

enum class TToolSource { CommandLine, ToolsFile, Comment, Default };

struct TResolvedTool {
  int32_t Number = 0;
  TToolShape Shape;  // in millimetres
  TToolSource Source = TToolSource::Default;
};

// A tool the program's comments describe (tool_comments.h), with the line
// of its comment and what was guessed in reading it (empty when the
// comment states every field).
struct TToolComment {
  int32_t Number = -1;  // -1: the comment names no tool
  int32_t Line = 0;
  TToolShape Shape;
  std::string Guess;
};

// The tool comments of a program: the first for each tool number, a stated
// one before a guessed one, and those that name no tool, in program order.
struct TToolComments {
  std::map<int32_t, TToolComment> ByNumber;
  std::vector<TToolComment> Unnumbered;
};

// The tools of the motions in the order of their first motion, each in
// millimetres from the first source that has it. A comment that names no
// tool belongs to the tool of the first motion after its line. Notes go to
// Notes: one for each tool whose shape was guessed from a comment, one for
// each that has no shape and gets the default.
std::vector<TResolvedTool> ResolveTools(const TMotionList& motions,
                                        const TToolChoices& choices, const TToolComments& comments,
                                        TLengthUnits programUnits,
                                        std::vector<TGcodeDiagnostic>& notes);

}  // namespace gcode
