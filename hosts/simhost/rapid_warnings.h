// The rapids of a G-code program that cut into the stock, as warnings named
// by their program lines. They are found on the cut's own walk by the
// simulation's rapid check (simulation/rapid_check.h): the run that makes
// the heights, the mesh, the picture (through ShowSimulationWithRapids) or
// the view watches its rapids as it cuts. Only describe, which cuts
// nothing else, runs the driver for them, without drawing.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "gcode/gcode_reader.h"
#include "geometry/objects/galaxy.h"
#include "report.h"
#include "simulation/driver.h"
#include "simulation/rapid_check.h"

namespace simhost {

// Which entities of the converted program are rapids, by walk index.
std::vector<bool> RapidRecord(const std::vector<gcode::TEntityOrigin>& origins);

// "FILE:LINE: warning: rapid move (G0) cuts 0.5 mm deep into the stock",
// one per cut in walk order, the depths in the units.
std::vector<std::string> RapidWarnings(const std::string& path,
                                       const std::vector<gcode::TEntityOrigin>& origins,
                                       const std::vector<simulation::TRapidCut>& cuts,
                                       gcode::TLengthUnits units);

// Prints the warnings on standard error: every one, or the first
// kShownWarnings and then one line with how many more there are and the
// deepest of them.
void PrintRapidWarnings(const std::string& path, const std::vector<gcode::TEntityOrigin>& origins,
                        const std::vector<simulation::TRapidCut>& cuts, gcode::TLengthUnits units,
                        WarningsShown shown);

// The rapid cuts of the galaxy on the request's grid, by a run of the
// driver that watches the rapids and draws nothing; none without a grid.
std::vector<simulation::TRapidCut> FindRapidCuts(const objects::TCommonGalaxy& galaxy,
                                                 const std::vector<gcode::TEntityOrigin>& origins,
                                                 const simulation::TSimulationRequest& request,
                                                 simulation::TSimulationProgress& progress);

}  // namespace simhost
