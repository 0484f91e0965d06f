#include "gcode/gcode_reader.h"

#include <algorithm>
#include <map>

#include "gcode/interpreter.h"
#include "gcode/program_lines.h"
#include "gcode/tool_comments.h"
#include "geometry/objects/toolpath_builder.h"
#include "shared/number_text.h"

namespace gcode {

namespace {

constexpr int16_t kToolType = 1;
constexpr int16_t kFlutes = 2;
constexpr int16_t kColours = 15;

std::string ToolLabel(const TResolvedTool& tool) {
  std::string label =
      "T" + std::to_string(tool.Number) + " D" + shared::FormatShortest(tool.Shape.D);
  if (tool.Shape.C > 0) label += " C" + shared::FormatShortest(tool.Shape.C);
  if (tool.Shape.A > 0) label += " A" + shared::FormatShortest(tool.Shape.A);
  return label;
}

shared::TPoint3F Single(const TPoint3D& p) { return {float(p.x), float(p.y), float(p.z)}; }

void BuildGalaxy(TGcodeProgram& program) {
  objects::TToolpathBuilder builder;
  program.Origins.reserve(program.Motions.size());
  for (size_t g = 0; g < program.Tools.size(); ++g) {
    const TResolvedTool& tool = program.Tools[g];
    const std::string label = ToolLabel(tool);
    const std::string name = tool.Shape.Description.substr(0, 40);
    const shared::TToolRecord record = objects::MakeTool(
        kToolType, float(tool.Shape.CuttingHeight()), float(tool.Shape.A), float(tool.Shape.C),
        float(tool.Shape.D), kFlutes, label.c_str(), name.c_str());
    const std::string groupName = "T" + std::to_string(tool.Number);
    builder.BeginGroup(groupName.c_str(), int16_t(g % kColours + 1), record);
    builder.BeginChain();
    // The lists are as long as the motions: sized once, never doubled.
    int32_t count = 0;
    for (size_t m = 0; m < program.Motions.size(); ++m)
      count += program.Motions.Record(m).Tool == tool.Number;
    builder.CurrentChain().Entities.SetCapacity(count);
    for (size_t m = 0; m < program.Motions.size(); ++m) {
      const TMotion& motion = program.Motions[m];
      if (motion.Tool != tool.Number) continue;
      if (motion.Kind == TMotion::TKind::Arc) {
        builder.Arc(Single(motion.From), Single(motion.To), float(motion.Bulge));
      } else {
        builder.Line(Single(motion.From), Single(motion.To));
      }
      program.Origins.push_back({motion.Line, uint32_t(m), motion.Rapid});
    }
    builder.EndChain();
  }
  program.Galaxy = builder.Build();
}

// Compensation and #5410 take a tool's diameter (mm) from the shape the
// simulation cuts with: given for it, for every tool, or in its numbered
// comment; nullopt when none is.
std::optional<double> DiameterOf(int32_t number, const TToolChoices& tools,
                                 const TToolComments& toolComments, TLengthUnits units) {
  std::optional<TToolShape> shape;
  if (const auto it = tools.ByNumber.find(number); it != tools.ByNumber.end()) {
    shape = it->second;
  } else if (const auto file = tools.FromFile.find(number); file != tools.FromFile.end()) {
    shape = file->second;
  } else if (tools.ForEvery) {
    shape = tools.ForEvery;
  } else if (const auto comment = toolComments.ByNumber.find(number);
             comment != toolComments.ByNumber.end()) {
    shape = comment->second.Shape;
  }
  if (!shape) return std::nullopt;
  return InMillimetres(*shape, units).D;
}

// A first run finds where the program reaches; it makes no motions. An
// error it meets is the program's, with the warnings before it.
class TNoMotions final : public TMotionSink {
 public:
  void Traverse(const TPoint3D&, const TMoveSource&) override {}
  void Feed(const TPoint3D&, const TMoveSource&) override {}
  void Arc(const TArcPath&, const TMoveSource&) override {}
  void Dwell(double, const TMoveSource&) override {}
};

// The run also finds the program's units: those of the first G20 or G21
// that runs, often on a later line than the tool comments that use them.
TMachineStart FindStart(const TProgramLines& lines, const TReadLimits& limits,
                        const TMachineSetup& machine, const TToolChoices& tools,
                        const TToolComments& toolComments, TLengthUnits& units,
                        std::vector<TGcodeDiagnostic>& warnings) {
  TNoMotions none;
  // The survey sizes the tools as the run will (a program may place its
  // moves by #5410), in the units it has found so far.
  const TInterpreter* surveying = nullptr;
  const TToolDiameter diameterOf = [&](int32_t number) {
    const bool inch = surveying && surveying->FirstUnitsInch().value_or(false);
    return DiameterOf(number, tools, toolComments,
                      inch ? TLengthUnits::Inch : TLengthUnits::Millimetre);
  };
  TInterpreter survey(lines, none, TMachineStart{}, limits.Blocks, diameterOf);
  surveying = &survey;
  try {
    survey.Run();
  } catch (const EGcodeError&) {
    warnings = survey.Warnings();
    throw;
  }
  units = survey.FirstUnitsInch().value_or(false) ? TLengthUnits::Inch : TLengthUnits::Millimetre;
  const TProgramReach& reach = survey.Reach();
  std::optional<double> top = reach.TopZ;
  if (machine.StockTop && !(top >= *machine.StockTop)) top = machine.StockTop;
  TMachineStart start;
  start.SafeHeight = top.value_or(0) + kStartClearance;
  // A program that gives no Z at all cuts at Z 0, from the origin.
  TPoint3D above =
      reach.TopZ ? TPoint3D{reach.FirstX.value_or(0), reach.FirstY.value_or(0), start.SafeHeight}
                 : TPoint3D{};
  // A G92 before the first move on an axis sets the program's origin where
  // the tool stands; the survey stood at machine 0 there, as LinuxCNC
  // starts, so the tool starts there too and the program keeps its own
  // coordinates (otherwise the start above the first X would shift them).
  if (reach.G92BeforeMotion[0]) above.x = 0;
  if (reach.G92BeforeMotion[1]) above.y = 0;
  if (reach.G92BeforeMotion[2]) above.z = 0;
  start.Start = machine.Start.value_or(above);
  return start;
}

}  // namespace

TGcodeProgram ReadGcodeProgram(std::string_view text, const TToolChoices& tools,
                               const TReadLimits& limits, const TMachineSetup& machine,
                               TSubroutineLibrary* subroutines) {
  TTextInMemory programText(text);
  return ReadGcodeProgram(programText, tools, limits, machine, subroutines);
}

TGcodeProgram ReadGcodeProgram(TProgramText& text, const TToolChoices& tools,
                               const TReadLimits& limits, const TMachineSetup& machine,
                               TSubroutineLibrary* subroutines) {
  TGcodeProgram program;
  std::vector<TGcodeDiagnostic> warnings;
  try {
    TToolComments toolComments;
    const TProgramLines lines(text, toolComments, subroutines);
    const TMachineStart start = FindStart(lines, limits, machine, tools, toolComments, program.Units, warnings);
    TMotionRecorder recorder(start.Start);
    const TToolDiameter diameterOf = [&](int32_t number) {
      return DiameterOf(number, tools, toolComments, program.Units);
    };
    TInterpreter interpreter(lines, recorder, start, limits.Blocks, diameterOf);
    try {
      interpreter.Run();
    } catch (const EGcodeError&) {
      warnings = interpreter.Warnings();
      throw;
    }
    warnings = interpreter.Warnings();
    program.Start = start.Start;
    program.SafeHeight = start.SafeHeight;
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
