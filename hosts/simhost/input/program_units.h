// The units of a G-code program's options and of the values simhost prints
// about it. The simulation works in millimetres; a program that sets G20
// has its --stock, --cell, --tool and tools file read in inches (unless
// --units says otherwise), and what is printed about it names its unit.
#pragma once

#include <string>

#include "gcode/gcode_reader.h"
#include "simulation_arguments.h"

namespace simhost {

// --units when given, else the program's own.
gcode::TLengthUnits OptionUnits(const SimulationArguments& arguments,
                                const gcode::TGcodeProgram& program);

// A length in millimetres as a number in the units, for reading ("0.25").
std::string LengthNumber(double millimetres, gcode::TLengthUnits units);
// The same with its unit ("0.25 in", "6.35 mm").
std::string LengthText(double millimetres, gcode::TLengthUnits units);

// Turns --stock (unless auto) and --cell (unless cellInMillimetres) from the
// units into millimetres.
void StockToMillimetres(gcode::TLengthUnits units, SimulationArguments& arguments);

}  // namespace simhost
