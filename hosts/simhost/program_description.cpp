#include "program_description.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "gcode/number_text.h"
#include "gcode/program_summary.h"
#include "program_input.h"
#include "rapid_warnings.h"

namespace simhost {

namespace {

// Describe prints no progress.
class QuietProgress : public simulation::TSimulationProgress {
 public:
  void Start() override {}
  void SetFraction(float) override {}
  void Finish() override {}
};

std::string Millimetres(double value) { return gcode::FormatFixed(value, 3); }

std::string SourceName(gcode::TToolSource source) {
  switch (source) {
    case gcode::TToolSource::CommandLine: return "from the command line";
    case gcode::TToolSource::ToolsFile: return "from the tools file";
    case gcode::TToolSource::Comment: return "from the program's comment";
    case gcode::TToolSource::Default: return "default";
  }
  return "";
}

}  // namespace

void PrintProgramDescription(const std::string& path, const gcode::TGcodeProgram& program, double rapidRate) {
  gcode::TBox3D extents;
  if (gcode::ProgramExtents(program.Motions, extents)) {
    std::cout << "program extents: X " << Millimetres(extents.Min.x) << " to " << Millimetres(extents.Max.x) << ", Y "
              << Millimetres(extents.Min.y) << " to " << Millimetres(extents.Max.y) << ", Z "
              << Millimetres(extents.Min.z) << " to " << Millimetres(extents.Max.z) << " mm\n";
  }
  std::cout << "tools in order of use:\n";
  for (const gcode::TResolvedTool& tool : program.Tools) {
    std::cout << "  T" << tool.Number << ": D=" << gcode::FormatNumber(tool.Shape.D)
              << " C=" << gcode::FormatNumber(tool.Shape.C) << " A=" << gcode::FormatNumber(tool.Shape.A)
              << " H=" << gcode::FormatNumber(tool.Shape.CuttingHeight()) << " (" << SourceName(tool.Source);
    if (!tool.Shape.Description.empty()) std::cout << ", " << tool.Shape.Description;
    std::cout << ")\n";
  }
  const gcode::TRunTotals& totals = program.Totals;
  std::cout << "feed length: " << Millimetres(totals.FeedLength) << " mm\n";
  std::cout << "rapid length: " << Millimetres(totals.RapidLength) << " mm\n";
  const double minutes = totals.FeedMinutes + totals.RapidLength / rapidRate + totals.DwellSeconds / 60;
  std::cout << "run time: " << gcode::FormatFixed(minutes, 2) << " min (rapids at "
            << gcode::FormatNumber(rapidRate) << " mm/min)\n";

  std::vector<std::string> warnings;
  for (const gcode::TGcodeDiagnostic& diagnostic : program.Diagnostics)
    warnings.push_back(gcode::FormatDiagnostic(path, diagnostic));
  // Rapids through material, in the stock that --stock auto would give.
  double radius = 0;
  for (const gcode::TResolvedTool& tool : program.Tools) radius = std::max(radius, tool.Shape.D / 2);
  gcode::TBox3D stock;
  if (gcode::AutoStockBox(program.Motions, radius, stock)) {
    simulation::TSimulationRequest request;
    request.StockMin = {stock.Min.x, stock.Min.y, stock.Min.z};
    request.StockMax = {stock.Max.x, stock.Max.y, stock.Max.z};
    const double longer = std::max(stock.Max.x - stock.Min.x, stock.Max.y - stock.Min.y);
    CountsForCell(2 * longer / kDescribeSamples, request);
    if (program.Galaxy) {
      QuietProgress progress;
      const std::vector<std::string> rapids = RapidWarnings(
          path, program.Origins, FindRapidCuts(*program.Galaxy, program.Origins, request, progress));
      warnings.insert(warnings.end(), rapids.begin(), rapids.end());
    }
  }
  std::cout << "warnings: " << warnings.size() << '\n';
  for (const std::string& warning : warnings) std::cout << "  " << warning << '\n';
}

}  // namespace simhost
