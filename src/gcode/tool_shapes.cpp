#include "gcode/tool_shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>

#include "gcode/tool_words.h"
#include "platform/core/ascii_case.h"
#include "shared/number_text.h"

namespace gcode {

namespace {

constexpr double kMillimetresInInch = 25.4;
constexpr double kDegreesToRadians = 3.14159265358979323846 / 180;

// "D=6 mm, C=3 mm" and A and H where they matter, for a note; a cone says
// how wide its point is.
std::string ShapeText(const TToolShape& shape) {
  std::string text = "D=" + shared::FormatReadable(shape.D) + " mm";
  if (shape.C > 0) text += ", C=" + shared::FormatReadable(shape.C) + " mm";
  if (shape.A > 0) text += ", A=" + shared::FormatReadable(shape.A) + "°";
  if (shape.H) text += ", H=" + shared::FormatReadable(*shape.H) + " mm";
  if (shape.D == 0 && shape.A > 0 && shape.H)
    text += ": a " + shared::FormatReadable(2 * shape.A) + "° point " +
            shared::FormatReadable(2 * shape.WidestRadius()) + " mm wide at its top";
  return text;
}

// The tool of the first motion after the line, or -1.
int32_t ToolAfter(const TMotionList& motions, int32_t line) {
  for (size_t i = 0; i < motions.size(); ++i) {
    if (const TMotionRecord& motion = motions.Record(i); motion.Line > line) return motion.Tool;
  }
  return -1;
}

// Each tool's comment: its own numbered one, else the first comment naming
// no tool that comes before its first motion after the comment's line.
std::map<int32_t, TToolComment> CommentsByTool(const TMotionList& motions,
                                               const TToolComments& comments) {
  std::map<int32_t, TToolComment> byTool = comments.ByNumber;
  for (const TToolComment& comment : comments.Unnumbered) {
    const int32_t tool = ToolAfter(motions, comment.Line);
    if (tool < 0 || byTool.count(tool)) continue;
    byTool[tool] = comment;
    byTool[tool].Number = tool;
  }
  return byTool;
}

}  // namespace

std::string_view UnitName(TLengthUnits units) { return units == TLengthUnits::Inch ? "in" : "mm"; }

double MillimetresPer(TLengthUnits units) {
  return units == TLengthUnits::Inch ? kMillimetresInInch : 1;
}

double TToolShape::CuttingHeight() const { return H ? *H : std::max(kDefaultCuttingHeight, 2 * D); }

double TToolShape::WidestRadius() const {
  return A > 0 ? D / 2 + CuttingHeight() * std::tan(A * kDegreesToRadians) : D / 2;
}

bool CheckShape(const TToolShape& shape, std::string& error) {
  if (!(shape.A >= 0 && shape.A < 90)) {
    error = "A must lie from 0 to below 90 degrees";
    return false;
  }
  if (!(shape.D >= 0) || shape.D > 1000 || (shape.D == 0 && !(shape.A > 0))) {
    error =
        "D must be above 0 and at most 1000 (D=0 only with a flank angle A above 0: a sharp V bit)";
    return false;
  }
  if (!(shape.C >= 0) || shape.C > shape.D / 2 + 1e-9) {
    error = "C must lie from 0 to D/2";
    return false;
  }
  if (shape.H && (!(*shape.H > 0) || *shape.H > 10000)) {
    error = "H must be above 0 and at most 10000";
    return false;
  }
  return true;
}

TToolShape InMillimetres(TToolShape shape, TLengthUnits programUnits) {
  const double factor = MillimetresPer(shape.Units.value_or(programUnits));
  shape.D *= factor;
  shape.C *= factor;
  if (shape.H) *shape.H *= factor;
  shape.Units = TLengthUnits::Millimetre;
  return shape;
}

TToolShape ConeShape(double diameter, double includedAngle) {
  TToolShape shape;
  shape.D = 0;
  shape.C = 0;
  shape.A = includedAngle / 2;
  shape.H = diameter / 2 / std::tan(shape.A * kDegreesToRadians);
  return shape;
}

bool ParseToolText(std::string_view text, int32_t& number, TToolShape& shape, std::string& error) {
  number = -1;
  shape = TToolShape{};
  text = TrimBlanks(text);
  if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
    if (!ParseWholeNumber(TrimBlanks(text.substr(0, colon)), number)) {
      error = "tool number before ':' must be a whole number from 0";
      return false;
    }
    text.remove_prefix(colon + 1);
  }
  bool haveD = false;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view field = TrimBlanks(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const size_t equals = field.find('=');
    double value = 0;
    if (equals == std::string_view::npos || TrimBlanks(field.substr(0, equals)).size() != 1 ||
        !ParseToolLength(TrimBlanks(field.substr(equals + 1)), value)) {
      error =
          "expected D=, C=, A= or H= with a number or a fraction, not '" + std::string(field) + "'";
      return false;
    }
    switch (platform::AsciiUpper(field.front())) {
      case 'D':
        shape.D = value;
        haveD = true;
        break;
      case 'C':
        shape.C = value;
        break;
      case 'A':
        shape.A = value;
        break;
      case 'H':
        shape.H = value;
        break;
      default:
        error = "unknown tool field '" + std::string(field) + "' (D, C, A or H)";
        return false;
    }
  }
  if (!haveD) {
    error = "a tool needs its diameter D=";
    return false;
  }
  return CheckShape(shape, error);
}

std::vector<TResolvedTool> ResolveTools(const TMotionList& motions, const TToolChoices& choices,
                                        const TToolComments& comments, TLengthUnits programUnits,
                                        std::vector<TGcodeDiagnostic>& notes) {
  const std::map<int32_t, TToolComment> byTool = CommentsByTool(motions, comments);
  std::vector<TResolvedTool> tools;
  std::set<int32_t> seen;
  for (size_t i = 0; i < motions.size(); ++i) {
    const TMotionRecord& motion = motions.Record(i);
    if (!seen.insert(motion.Tool).second) continue;
    TResolvedTool tool;
    tool.Number = motion.Tool;
    const std::string number = std::to_string(tool.Number);
    const auto comment = byTool.find(tool.Number);
    if (const auto it = choices.ByNumber.find(tool.Number); it != choices.ByNumber.end()) {
      tool.Shape = it->second;
      tool.Source = TToolSource::CommandLine;
    } else if (const auto file = choices.FromFile.find(tool.Number);
               file != choices.FromFile.end()) {
      tool.Shape = file->second;
      tool.Source = TToolSource::ToolsFile;
    } else if (choices.ForEvery) {
      tool.Shape = *choices.ForEvery;
      tool.Source = TToolSource::CommandLine;
    } else if (comment != byTool.end()) {
      tool.Shape = comment->second.Shape;
      tool.Source = TToolSource::Comment;
    } else {
      // The default tool is a millimetre tool in an inch program too.
      tool.Shape.Units = TLengthUnits::Millimetre;
      tool.Source = TToolSource::Default;
      notes.push_back({TSeverity::Note, 0,
                       "tool T" + number + " has no shape given: a flat end mill of " +
                           shared::FormatShortest(kDefaultDiameter) +
                           " mm is used (set it with --tool " + number +
                           ":D=..,C=.. or --tools FILE)"});
    }
    tool.Shape = InMillimetres(tool.Shape, programUnits);
    if (tool.Source == TToolSource::Comment && !comment->second.Guess.empty()) {
      notes.push_back({TSeverity::Note, comment->second.Line,
                       "tool T" + number + " read from the comment as " + comment->second.Guess +
                           ": " + ShapeText(tool.Shape) + " (a guess; set it with --tool " +
                           number + ":D=..,C=.. if it is wrong)"});
    }
    tools.push_back(std::move(tool));
  }
  return tools;
}

}  // namespace gcode
