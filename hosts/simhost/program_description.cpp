#include "program_description.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "shared/number_text.h"
#include "gcode/program_summary.h"
#include "program_input.h"
#include "rapid_check.h"

namespace simhost {

namespace {

std::string Millimetres(double value) { return shared::FormatFixed(value, 3); }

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
    std::cout << "  T" << tool.Number << ": D=" << shared::FormatShortest(tool.Shape.D)
              << " C=" << shared::FormatShortest(tool.Shape.C) << " A=" << shared::FormatShortest(tool.Shape.A)
              << " H=" << shared::FormatShortest(tool.Shape.CuttingHeight()) << " (" << SourceName(tool.Source);
    if (!tool.Shape.Description.empty()) std::cout << ", " << tool.Shape.Description;
    std::cout << ")\n";
  }
  const gcode::TRunTotals& totals = program.Totals;
  std::cout << "feed length: " << Millimetres(totals.FeedLength) << " mm\n";
  std::cout << "rapid length: " << Millimetres(totals.RapidLength) << " mm\n";
  const double minutes = totals.FeedMinutes + totals.RapidLength / rapidRate + totals.DwellSeconds / 60;
  std::cout << "run time: " << shared::FormatFixed(minutes, 2) << " min (rapids at "
            << shared::FormatShortest(rapidRate) << " mm/min)\n";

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
    for (const RapidCut& cut : FindRapidsThroughMaterial(program, request)) {
      warnings.push_back(path + ":" + std::to_string(cut.line) + ": warning: rapid move (G0) cuts " +
                         shared::FormatFixed(cut.depth, 3) + " mm deep into the stock");
    }
  }
  std::cout << "warnings: " << warnings.size() << '\n';
  for (const std::string& warning : warnings) std::cout << "  " << warning << '\n';
}

}  // namespace simhost
