#include "program_description.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "gcode/program_summary.h"
#include "program_input.h"
#include "program_units.h"
#include "rapid_warnings.h"
#include "shared/number_text.h"

namespace simhost {

namespace {

std::string SourceName(gcode::TToolSource source) {
  switch (source) {
    case gcode::TToolSource::CommandLine:
      return "from the command line";
    case gcode::TToolSource::ToolsFile:
      return "from the tools file";
    case gcode::TToolSource::Comment:
      return "from the program's comment";
    case gcode::TToolSource::Default:
      return "default";
  }
  return "";
}

std::string UnitsLine(const SimulationArguments& arguments, const gcode::TGcodeProgram& program) {
  const std::string name(gcode::UnitName(OptionUnits(arguments, program)));
  const std::string own =
      program.Units == gcode::TLengthUnits::Inch ? "inches (G20)" : "millimetres";
  if (!arguments.units) return "units: " + name + " (the program's)";
  return "units: " + name + " (--units; the program is in " + own + ")";
}

// The rapids through material in the stock that --stock auto would give.
std::vector<std::string> DescribedRapids(const std::string& path,
                                         const gcode::TGcodeProgram& program,
                                         gcode::TLengthUnits units) {
  gcode::TBox3D stock;
  if (!program.Galaxy || !gcode::AutoStockBox(program.Motions, LargestToolRadius(program), stock))
    return {};
  simulation::TSimulationRequest request;
  request.StockMin = {stock.Min.x, stock.Min.y, stock.Min.z};
  request.StockMax = {stock.Max.x, stock.Max.y, stock.Max.z};
  const double longer = std::max(stock.Max.x - stock.Min.x, stock.Max.y - stock.Min.y);
  CountsForCell(2 * longer / kDescribeSamples, request);
  // Describe prints no progress.
  simulation::TNoProgress progress;
  return RapidWarnings(path, program.Origins,
                       FindRapidCuts(*program.Galaxy, program.Origins, request, progress), units);
}

// "T1: radius 3 mm, left of the path at lines 14, 36": each tool, radius and
// side that compensated, with the lines that turned it on, in order of use.
std::vector<std::string> CompensationLines(const gcode::TGcodeProgram& program,
                                           gcode::TLengthUnits units) {
  struct TUse {
    int32_t Tool;
    double Radius;
    gcode::TCompensationSide Side;
    std::vector<int32_t> Lines;
  };
  std::vector<TUse> uses;
  for (const gcode::TCompensationUse& use : program.Compensations) {
    auto same = std::find_if(uses.begin(), uses.end(), [&](const TUse& u) {
      return u.Tool == use.Tool && u.Radius == use.Radius && u.Side == use.Side;
    });
    if (same == uses.end())
      uses.push_back({use.Tool, use.Radius, use.Side, {use.Line}});
    else
      same->Lines.push_back(use.Line);
  }
  std::vector<std::string> lines;
  for (const TUse& use : uses) {
    std::string text = "  T" + std::to_string(use.Tool) + ": radius " +
                       LengthText(use.Radius, units) + ", " +
                       (use.Side == gcode::TCompensationSide::Left ? "left" : "right") +
                       " of the path at line" + (use.Lines.size() > 1 ? "s " : " ");
    for (size_t i = 0; i < use.Lines.size(); ++i)
      text += (i ? ", " : "") + std::to_string(use.Lines[i]);
    lines.push_back(text);
  }
  return lines;
}

}  // namespace

void PrintProgramDescription(const SimulationArguments& arguments,
                             const gcode::TGcodeProgram& program) {
  const gcode::TLengthUnits units = OptionUnits(arguments, program);
  auto length = [units](double millimetres) { return LengthNumber(millimetres, units); };
  const std::string unit(gcode::UnitName(units));
  std::cout << UnitsLine(arguments, program) << '\n';
  gcode::TBox3D extents;
  if (gcode::ProgramExtents(program.Motions, extents)) {
    std::cout << "program extents: X " << length(extents.Min.x) << " to " << length(extents.Max.x)
              << ", Y " << length(extents.Min.y) << " to " << length(extents.Max.y) << ", Z "
              << length(extents.Min.z) << " to " << length(extents.Max.z) << ' ' << unit << '\n';
  }
  std::cout << "tools in order of use:\n";
  for (const gcode::TResolvedTool& tool : program.Tools) {
    std::cout << "  T" << tool.Number << ": D=" << length(tool.Shape.D) << ' ' << unit
              << " C=" << length(tool.Shape.C) << ' ' << unit
              << " A=" << shared::FormatReadable(tool.Shape.A)
              << "° H=" << length(tool.Shape.CuttingHeight()) << ' ' << unit << " ("
              << SourceName(tool.Source);
    if (!tool.Shape.Description.empty()) std::cout << ", " << tool.Shape.Description;
    std::cout << ")\n";
  }
  if (!program.Compensations.empty()) {
    std::cout << "cutter compensation applied (the tool follows the offset path):\n";
    for (const std::string& line : CompensationLines(program, units)) std::cout << line << '\n';
  }
  const gcode::TRunTotals& totals = program.Totals;
  std::cout << "feed length: " << LengthText(totals.FeedLength, units) << '\n';
  std::cout << "rapid length: " << LengthText(totals.RapidLength, units) << '\n';
  const double minutes =
      totals.FeedMinutes + totals.RapidLength / arguments.rapidRate + totals.DwellSeconds / 60;
  std::cout << "run time: " << shared::FormatFixed(minutes, 2) << " min (rapids at "
            << shared::FormatReadable(arguments.rapidRate) << " mm/min)\n";

  std::vector<std::string> warnings;
  for (const gcode::TGcodeDiagnostic& diagnostic : program.Diagnostics)
    warnings.push_back(gcode::FormatDiagnostic(arguments.toolpath, diagnostic));
  for (std::string& warning : DescribedRapids(arguments.toolpath, program, units))
    warnings.push_back(std::move(warning));
  std::cout << "warnings: " << warnings.size() << '\n';
  for (const std::string& warning : warnings) std::cout << "  " << warning << '\n';
}

}  // namespace simhost
