#include "gcode/gcode_reader.h"

#include <algorithm>
#include <map>

#include "gcode/interpreter.h"
#include "gcode/line_lexer.h"
#include "gcode/tool_comments.h"
#include "shared/number_text.h"
#include "geometry/objects/toolpath_builder.h"

namespace gcode {

namespace {

constexpr int16_t kToolType = 1;
constexpr int16_t kFlutes = 2;
constexpr int16_t kColours = 15;

// Sets Inch from the first G20 or G21 of the lexed line, once: Known stays
// true after the first one.
void NoteUnits(const std::string& code, bool& inch, bool& known) {
  for (size_t at = code.find('g'); at != std::string::npos && !known; at = code.find('g', at + 1)) {
    const size_t end = at + 3;
    if (code.compare(at + 1, 2, "20") != 0 && code.compare(at + 1, 2, "21") != 0) continue;
    if (end < code.size() && ((code[end] >= '0' && code[end] <= '9') || code[end] == '.')) continue;
    inch = code[at + 2] == '0';
    known = true;
  }
}

// The program's units are those of its first G20 or G21, which often
// comes after the tool comments.
std::vector<TLexedLine> LexProgram(std::string_view text, TToolComments& toolComments, TLengthUnits& units) {
  std::vector<TLexedLine> lines;
  bool inch = false, unitsKnown = false;
  int32_t number = 0;
  while (!text.empty()) {
    ++number;
    const size_t end = text.find('\n');
    const std::string_view raw = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    TLexedLine lexed;
    std::string error;
    if (!LexLine(raw, lexed, error)) throw EGcodeError{number, error};
    for (const std::string& comment : lexed.Comments) CollectToolComment(comment, number, toolComments);
    NoteUnits(lexed.Code, inch, unitsKnown);
    lines.push_back(std::move(lexed));
  }
  units = inch ? TLengthUnits::Inch : TLengthUnits::Millimetre;
  return lines;
}

std::string ToolLabel(const TResolvedTool& tool) {
  std::string label = "T" + std::to_string(tool.Number) + " D" + shared::FormatShortest(tool.Shape.D);
  if (tool.Shape.C > 0) label += " C" + shared::FormatShortest(tool.Shape.C);
  if (tool.Shape.A > 0) label += " A" + shared::FormatShortest(tool.Shape.A);
  return label;
}

shared::TPoint3F Single(const TPoint3D& p) { return {float(p.x), float(p.y), float(p.z)}; }

void BuildGalaxy(TGcodeProgram& program) {
  objects::TToolpathBuilder builder;
  for (size_t g = 0; g < program.Tools.size(); ++g) {
    const TResolvedTool& tool = program.Tools[g];
    const std::string label = ToolLabel(tool);
    const std::string name = tool.Shape.Description.substr(0, 40);
    const shared::TToolRecord record =
        objects::MakeTool(kToolType, float(tool.Shape.CuttingHeight()), float(tool.Shape.A), float(tool.Shape.C),
                          float(tool.Shape.D), kFlutes, label.c_str(), name.c_str());
    const std::string groupName = "T" + std::to_string(tool.Number);
    builder.BeginGroup(groupName.c_str(), int16_t(g % kColours + 1), record);
    builder.BeginChain();
    for (size_t m = 0; m < program.Motions.size(); ++m) {
      const TMotion& motion = program.Motions[m];
      if (motion.Tool != tool.Number) continue;
      if (motion.Kind == TMotion::TKind::Arc) {
        builder.Arc(Single(motion.From), Single(motion.To), float(motion.Bulge));
      } else {
        builder.Line(Single(motion.From), Single(motion.To));
      }
      program.Origins.push_back({motion.Line, motion.Rapid, m});
    }
    builder.EndChain();
  }
  program.Galaxy = builder.Build();
}

}  // namespace

TGcodeProgram ReadGcodeProgram(std::string_view text, const TToolChoices& tools,
                               const TReadLimits& limits) {
  TGcodeProgram program;
  std::vector<TGcodeDiagnostic> warnings;
  // Editors on other systems start a UTF-8 file with a byte-order mark.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  try {
    TToolComments toolComments;
    const std::vector<TLexedLine> lines = LexProgram(text, toolComments, program.Units);
    TMotionRecorder recorder(TPoint3D{});
    // Compensation takes a tool's diameter from the shape the simulation
    // cuts with: given for it, for every tool, or in its numbered comment.
    const TToolDiameter diameterOf = [&](int32_t number) -> std::optional<double> {
      std::optional<TToolShape> shape;
      if (const auto it = tools.ByNumber.find(number); it != tools.ByNumber.end()) {
        shape = it->second;
      } else if (const auto file = tools.FromFile.find(number); file != tools.FromFile.end()) {
        shape = file->second;
      } else if (tools.ForEvery) {
        shape = tools.ForEvery;
      } else if (const auto comment = toolComments.ByNumber.find(number); comment != toolComments.ByNumber.end()) {
        shape = comment->second.Shape;
      }
      if (!shape) return std::nullopt;
      return InMillimetres(*shape, program.Units).D;
    };
    TInterpreter interpreter(lines, recorder, TPoint3D{}, limits.Blocks, diameterOf);
    try {
      interpreter.Run();
    } catch (const EGcodeError&) {
      warnings = interpreter.Warnings();
      throw;
    }
    warnings = interpreter.Warnings();
    program.Motions = recorder.TakeMotions();
    program.Totals = recorder.Totals();
    program.Totals.Blocks = interpreter.Blocks();
    program.Compensations = interpreter.CompensationUses();
    program.Tools = ResolveTools(program.Motions, tools, toolComments, program.Units, warnings);
  } catch (const EGcodeError& error) {
    program.Diagnostics = std::move(warnings);
    program.Diagnostics.push_back({TSeverity::Error, error.Line, error.Message});
    program.Failed = true;
    program.Motions.clear();
    return program;
  }
  program.Diagnostics = std::move(warnings);
  if (!program.Motions.empty()) BuildGalaxy(program);
  return program;
}

}  // namespace gcode
