#include "part_comparison.h"

#include "exit_status.h"
#include "report.h"
#include "shared/number_text.h"
#include "simulation/cut_session.h"
#include "verify/deviation.h"
#include "verify/part_check.h"

namespace simhost {

namespace {

std::string Mm(double value) { return shared::FormatFixed(value, 3); }

std::string BoxText(const shared::TPoint3D& lo, const shared::TPoint3D& hi) {
  return Mm(lo.x) + "," + Mm(lo.y) + "," + Mm(lo.z) + " .. " + Mm(hi.x) + "," + Mm(hi.y) + "," +
         Mm(hi.z);
}

// A part that lies nowhere over the stock, or wholly above or below it, is
// almost always a wrong --part-offset or a model in other units.
void WarnAboutPlacement(Command command, const verify::TPartMesh& part,
                        const shared::TPoint3D& offset,
                        const simulation::TSimulationRequest& request) {
  shared::TPoint3D lo, hi;
  if (!part.Bounds(lo, hi)) return;
  lo = {lo.x + offset.x, lo.y + offset.y, lo.z + offset.z};
  hi = {hi.x + offset.x, hi.y + offset.y, hi.z + offset.z};
  const auto& s0 = request.StockMin;
  const auto& s1 = request.StockMax;
  const bool apart =
      hi.x < s0.x || lo.x > s1.x || hi.y < s0.y || lo.y > s1.y || hi.z < s0.z || lo.z > s1.z;
  if (apart)
    Warn(command, "the part (" + BoxText(lo, hi) + ") lies outside the stock (" + BoxText(s0, s1) +
                      "); check --part-offset and the model's units");
}

}  // namespace

int ReadPart(Command command, const SimulationArguments& arguments, double cell,
             verify::TPartMesh& part) {
  const std::string& path = arguments.verify.part;
  const verify::TPartReadResult result =
      verify::ReadPartModel(path, verify::PartDeflection(cell), part);
  switch (result.Status) {
    case verify::TPartReadStatus::Read:
      WarnAboutPlacement(command, part, arguments.verify.partOffset, arguments.request);
      return kExitDone;
    case verify::TPartReadStatus::Missing:
      return Fail(command, kExitNoFile, "cannot read the part " + path + ": " + result.Reason);
    case verify::TPartReadStatus::Empty:
    case verify::TPartReadStatus::Unreadable:
      break;
  }
  return Fail(command, kExitBadArguments, "cannot read the part " + path + ": " + result.Reason);
}

double ToleranceFor(const VerifyArguments& options, double cell) {
  return options.tolerance > 0 ? options.tolerance : verify::DefaultTolerance(cell);
}

int CutDeviationColours(Command command, const SimulationArguments& prepared,
                        const CheckedSimulation& checked, const verify::TPartMesh& part,
                        verify::TSampleGrid& grid, verify::TDeviationColours& colours) {
  CutRequests requests;
  requests.summary = SummaryLine::Skip;
  return CutPrepared(
      command, prepared, checked, nullptr,
      [&](const simulation::TStock& stock, const std::string&, std::string&) {
        grid = verify::GridOfStock(stock);
        const verify::TPartSurface surface = verify::RasterisePart(
            part, prepared.verify.partOffset, grid,
            verify::ProbeReach(grid.Cell, ToleranceFor(prepared.verify, stock.GetCell())),
            simulation::CutThreadsFromEnvironment());
        colours = verify::DeviationColours(stock.GetHeights(), surface,
                                           ToleranceFor(prepared.verify, stock.GetCell()));
        return true;
      },
      requests);
}

}  // namespace simhost
