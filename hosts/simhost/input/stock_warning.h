// A stock that a G-code program cannot be meant for, most often one given in
// the wrong units: the program cuts through it everywhere (every cutting
// move goes below its floor, and the deepest more than twice its thickness
// below its top), or it is smaller than a tenth of the program's cut box
// (its longer side against the box's). One warning on stderr names the stock
// and the cut box (the box of the feed moves) in the options' units.
#pragma once

#include <optional>
#include <string>

#include "commands.h"
#include "gcode/gcode_reader.h"
#include "simulation/driver.h"

namespace simhost {

inline constexpr double kSmallStockShare = 0.1;
inline constexpr double kThroughCutThicknesses = 2;

// The warning's text, or none for a stock that may be meant.
std::optional<std::string> ImplausibleStock(const gcode::TGcodeProgram& program,
                                            const simulation::TSimulationRequest& request,
                                            gcode::TLengthUnits units);

}  // namespace simhost
