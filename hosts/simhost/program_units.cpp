#include "program_units.h"

#include "shared/number_text.h"

namespace simhost {

namespace {

constexpr double kMillimetresInInch = 25.4;

double Factor(gcode::TLengthUnits units) { return units == gcode::TLengthUnits::Inch ? kMillimetresInInch : 1; }

}  // namespace

gcode::TLengthUnits OptionUnits(const SimulationArguments& arguments, const gcode::TGcodeProgram& program) {
  return arguments.units.value_or(program.Units);
}

std::string LengthNumber(double millimetres, gcode::TLengthUnits units) {
  return shared::FormatReadable(millimetres / Factor(units));
}

std::string LengthText(double millimetres, gcode::TLengthUnits units) {
  return LengthNumber(millimetres, units) + " " + std::string(gcode::UnitName(units));
}

void StockToMillimetres(gcode::TLengthUnits units, SimulationArguments& arguments) {
  const double factor = Factor(units);
  if (!arguments.autoStock) {
    auto& request = arguments.request;
    for (double* value : {&request.StockMin.x, &request.StockMin.y, &request.StockMin.z, &request.StockMax.x,
                          &request.StockMax.y, &request.StockMax.z})
      *value *= factor;
  }
  arguments.cell *= factor;
}

}  // namespace simhost
