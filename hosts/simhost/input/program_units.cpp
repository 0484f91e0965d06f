#include "program_units.h"

#include "shared/number_text.h"

namespace simhost {

gcode::TLengthUnits OptionUnits(const SimulationArguments& arguments,
                                const gcode::TGcodeProgram& program) {
  return arguments.units.value_or(program.Units);
}

std::string LengthNumber(double millimetres, gcode::TLengthUnits units) {
  return shared::FormatReadable(millimetres / gcode::MillimetresPer(units));
}

std::string LengthText(double millimetres, gcode::TLengthUnits units) {
  return LengthNumber(millimetres, units) + " " + std::string(gcode::UnitName(units));
}

void StockToMillimetres(gcode::TLengthUnits units, SimulationArguments& arguments) {
  const double factor = gcode::MillimetresPer(units);
  if (!arguments.autoStock) {
    auto& request = arguments.request;
    for (double* value : {&request.StockMin.x, &request.StockMin.y, &request.StockMin.z,
                          &request.StockMax.x, &request.StockMax.y, &request.StockMax.z})
      *value *= factor;
  }
  if (!arguments.cellInMillimetres) arguments.cell *= factor;
}

}  // namespace simhost
