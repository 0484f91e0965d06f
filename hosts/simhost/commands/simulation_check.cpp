#include "simulation_check.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "exit_status.h"
#include "geometry/objects/stream_loader.h"
#include "report.h"
#include "shared/number_text.h"
#include "simulation/stock.h"
#include "toolpath_file.h"

namespace simhost {

namespace {

std::string CornerText(const shared::TPoint3D& p) {
  return NumberText(p.x) + "," + NumberText(p.y) + "," + NumberText(p.z);
}

std::string CountText(const simulation::TSimulationRequest& request) {
  if (request.CountX == request.CountY) return std::to_string(request.CountX);
  return std::to_string(request.CountX) + "," + std::to_string(request.CountY);
}

// The cell that a request's governing count gives (as ComputeGrid works it out).
double CellOf(const simulation::TSimulationRequest& request) {
  const bool xGoverns = request.CountY < request.CountX;
  const double extX = std::fabs(request.StockMax.x - request.StockMin.x);
  const double extY = std::fabs(request.StockMax.y - request.StockMin.y);
  return 2 * (xGoverns ? extX : extY) / (xGoverns ? request.CountX : request.CountY);
}

// Samples of the grid that a request would give, in double so that no
// product overflows.
double SamplesOf(const simulation::TSimulationRequest& request) {
  const double cell = CellOf(request);
  return (std::nearbyint(std::fabs(request.StockMax.x - request.StockMin.x) / cell) + 1) *
         (std::nearbyint(std::fabs(request.StockMax.y - request.StockMin.y) / cell) + 1);
}

std::string WholeNumberText(double value) {
  return value < 9e18 ? std::to_string(static_cast<int64_t>(value)) : NumberText(value);
}

int FailGrid(Command command, simulation::TGridRefusal refusal,
             const simulation::TSimulationRequest& request) {
  const auto& lo = request.StockMin;
  const auto& hi = request.StockMax;
  switch (refusal) {
    case simulation::TGridRefusal::NoCount:
      return Fail(
          command, kExitNoGrid,
          "--count " + CountText(request) + " gives no grid: the larger count must be 1 or more");
    case simulation::TGridRefusal::TooManySamples:
      return Fail(command, kExitNoGrid,
                  "--count " + CountText(request) + " would make a grid of " +
                      WholeNumberText(SamplesOf(request)) +
                      " samples, beyond the stock's limit of " +
                      std::to_string(simulation::TStock::kMaxSamples) + "; use a smaller count");
    case simulation::TGridRefusal::NoWholeCell: {
      const double cell = CellOf(request);
      const bool xShort = std::nearbyint(std::fabs(hi.x - lo.x) / cell) < 1;
      return Fail(command, kExitNoGrid,
                  "--count " + CountText(request) + " gives cells of " + NumberText(cell) +
                      " mm, and the stock is " +
                      NumberText(xShort ? std::fabs(hi.x - lo.x) : std::fabs(hi.y - lo.y)) +
                      " mm " + (xShort ? "wide in x" : "deep in y") +
                      ", at most half a cell: no cell fits; use a larger count (or a smaller "
                      "--cell)");
    }
    case simulation::TGridRefusal::BeyondStock:
      if (!std::isfinite(static_cast<float>(hi.z)))
        return Fail(command, kExitNoGrid,
                    "--stock top Z1 = " + shared::FormatGeneral(hi.z) +
                        " mm is beyond the heights a stock holds (single precision, about "
                        "3.4e38 mm); give a smaller Z1");
      return Fail(command, kExitNoGrid,
                  "--stock " + CornerText(lo) + "," + CornerText(hi) +
                      " mm lies more than 4294967296 cells of " + NumberText(CellOf(request)) +
                      " mm from the origin; move the stock nearer the origin or use larger cells");
    case simulation::TGridRefusal::NoExtent:
    case simulation::TGridRefusal::None:
      break;
  }
  const bool reversed = lo.x > hi.x || lo.y > hi.y;
  return Fail(command, kExitNoGrid,
              "--stock " + CornerText(lo) + "," + CornerText(hi) + " mm" +
                  (reversed ? " has its corners reversed: give the lower corner X0,Y0,Z0 first"
                            : " has no extent: X0 must be below X1 and Y0 below Y1"));
}

}  // namespace

int CheckSimulation(Command command, const SimulationArguments& arguments,
                    CheckedSimulation& checked) {
  const simulation::TSimulationRequest& request = arguments.request;
  if (request.StockMin.z > request.StockMax.z)
    return Fail(command, kExitNoGrid,
                "--stock has its floor Z0 = " + NumberText(request.StockMin.z) +
                    " mm above its top Z1 = " + NumberText(request.StockMax.z) +
                    " mm; give the lower corner first");
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  int32_t result = objects::kLoadFailed;
  if (const int status = LoadToolpathFile(command, arguments.toolpath, galaxy, result);
      status != kExitDone)
    return status;
  if (result != objects::kLoadSucceeded)
    return FailNothingToCut(command, arguments.toolpath, galaxy.get());
  checked.survey = SurveyToolpath(*galaxy);
  const simulation::TGridRefusal refusal = simulation::ComputeGrid(request, checked.grid);
  if (refusal != simulation::TGridRefusal::None) return FailGrid(command, refusal, request);
  return kExitDone;
}

void WarnAboutSimulation(Command command, const simulation::TSimulationRequest& request,
                         const CheckedSimulation& checked) {
  const ToolpathSurvey& survey = checked.survey;
  const auto& lo = request.StockMin;
  const auto& hi = request.StockMax;
  if (survey.hasExtent) {
    const std::string motions = "the motions span x " + NumberText(survey.min.x) + ".." +
                                NumberText(survey.max.x) + ", y " + NumberText(survey.min.y) +
                                ".." + NumberText(survey.max.y) + ", z " +
                                NumberText(survey.min.z) + ".." + NumberText(survey.max.z) + " mm";
    // A motion beside the stock still cuts it within the tool's reach.
    double reach = 0;
    for (const GroupTool& groupTool : survey.tools)
      reach = std::max(reach, ToolWidth(groupTool.tool) / 2);
    if (survey.max.x + reach < lo.x || survey.min.x - reach > hi.x || survey.max.y + reach < lo.y ||
        survey.min.y - reach > hi.y) {
      Warn(command, "the stock box does not overlap the toolpath (" + motions + "); check --stock");
    } else if (survey.min.z >= hi.z) {
      Warn(command, "the stock lies wholly below every cut, so nothing is removed (" + motions +
                        "); check Z1 of --stock");
    } else if (survey.max.z <= lo.z) {
      Warn(command, "the stock lies wholly above every cut, so every cut goes through its floor (" +
                        motions + "); check Z0 of --stock");
    }
  }
  // One warning for the narrowest tool is enough to say what to do.
  const GroupTool* narrowest = nullptr;
  for (const GroupTool& groupTool : survey.tools) {
    if (narrowest == nullptr || ToolWidth(groupTool.tool) < ToolWidth(narrowest->tool))
      narrowest = &groupTool;
  }
  if (narrowest != nullptr && ToolWidth(narrowest->tool) < 2 * checked.grid.Cell) {
    Warn(command, "the tool of group \"" + narrowest->group + "\" is " +
                      NumberText(ToolWidth(narrowest->tool)) +
                      " mm wide, narrower than two cells of " + NumberText(checked.grid.Cell) +
                      " mm; use a larger --count for a truer result");
  }
}

int PrepareSimulation(Command command, SimulationArguments& arguments, TemporaryToolpath& converted,
                      CheckedSimulation& checked, gcode::TGcodeProgram* program) {
  if (const int status = PrepareToolpath(command, arguments, converted, program);
      status != kExitDone)
    return status;
  if (const int status = CheckSimulation(command, arguments, checked); status != kExitDone)
    return status;
  checked.programPath = converted.ProgramPath();
  checked.origins = converted.TakeOrigins();
  checked.units = converted.Units();
  WarnAboutSimulation(command, arguments.request, checked);
  return kExitDone;
}

}  // namespace simhost
