#include "stock_warning.h"

#include <algorithm>

#include "program_units.h"

namespace simhost {

namespace {

std::string BoxText(const shared::TPoint3D& lo, const shared::TPoint3D& hi,
                    gcode::TLengthUnits units) {
  return "X " + LengthNumber(lo.x, units) + ".." + LengthNumber(hi.x, units) + ", Y " +
         LengthNumber(lo.y, units) + ".." + LengthNumber(hi.y, units) + ", Z " +
         LengthNumber(lo.z, units) + ".." + LengthText(hi.z, units);
}

}  // namespace

std::optional<std::string> ImplausibleStock(const gcode::TGcodeProgram& program,
                                            const simulation::TSimulationRequest& request,
                                            gcode::TLengthUnits units) {
  const shared::TPoint3D& lo = request.StockMin;
  const shared::TPoint3D& hi = request.StockMax;
  bool anyFeed = false, everyCutThrough = true, anyCut = false;
  shared::TPoint3D cutMin{}, cutMax{};
  for (const gcode::TMotion& motion : program.Motions) {
    if (motion.Rapid) continue;
    if (!anyFeed) {
      cutMin = motion.BoxMin;
      cutMax = motion.BoxMax;
      anyFeed = true;
    }
    cutMin = {std::min(cutMin.x, motion.BoxMin.x), std::min(cutMin.y, motion.BoxMin.y),
              std::min(cutMin.z, motion.BoxMin.z)};
    cutMax = {std::max(cutMax.x, motion.BoxMax.x), std::max(cutMax.y, motion.BoxMax.y),
              std::max(cutMax.z, motion.BoxMax.z)};
    if (motion.BoxMin.z >= hi.z) continue;  // above the stock: cuts nothing
    anyCut = true;
    everyCutThrough = everyCutThrough && motion.BoxMin.z < lo.z;
  }
  if (!anyFeed) return std::nullopt;
  const std::string stock = "the stock " + BoxText(lo, hi, units);
  const std::string cuts = "the program's cut box " + BoxText(cutMin, cutMax, units);
  const double thickness = hi.z - lo.z;
  if (anyCut && everyCutThrough && hi.z - cutMin.z > kThroughCutThicknesses * thickness)
    return stock + " is cut through everywhere by " + cuts + "; check --stock and --units";
  const double stockSide = std::max(hi.x - lo.x, hi.y - lo.y);
  const double cutSide = std::max(cutMax.x - cutMin.x, cutMax.y - cutMin.y);
  if (stockSide < kSmallStockShare * cutSide)
    return stock + " is smaller than a tenth of " + cuts + "; check --stock and --units";
  return std::nullopt;
}

}  // namespace simhost
