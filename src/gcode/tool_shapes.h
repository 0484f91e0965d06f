// Tool shapes for the tools of a program, in the fields of the tool record:
// D diameter, C corner radius (C = D/2 is a ball), A flank angle in
// degrees, H cutting height, all in millimetres. They come from the
// command line ("[N:]D=6,C=3[,A=0][,H=20]"), from a tools file (one such
// line per tool, "#" comments), or from the program's own tool comments
// such as "(T1 D=6. CR=3. - ZMIN=-5. - ball end mill)".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gcode {

// A tool's cutting height when none is given: the larger of this and
// twice its diameter.
inline constexpr double kDefaultCuttingHeight = 20.0;
inline constexpr double kDefaultDiameter = 3.0;

struct TToolShape {
  double D = kDefaultDiameter;
  double C = 0;
  double A = 0;
  std::optional<double> H;
  std::string Description;  // what the tool comment calls it, if anything

  double CuttingHeight() const;
};

// "[N:]D=..,C=..[,A=..][,H=..]"; Number is -1 without "N:". False with a
// message for anything else or a shape that is no tool.
bool ParseToolText(std::string_view text, int32_t& number, TToolShape& shape, std::string& error);

// Every line of a tools file; false with "LINE: message" at the first bad
// line. Lines without "N:" are an error.
bool ParseToolTable(std::string_view text, std::map<int32_t, TToolShape>& tools, std::string& error);

// The shape a tool comment gives, if the comment is one ("T1 D=6 CR=3 ...").
bool ParseToolComment(std::string_view comment, int32_t& number, TToolShape& shape);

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
  TToolShape Shape;
  TToolSource Source = TToolSource::Default;
};

TResolvedTool ResolveTool(int32_t number, const TToolChoices& choices,
                          const std::map<int32_t, TToolShape>& fromComments);

}  // namespace gcode
