// Rapids through material: the galaxy of a G-code program is cut into a
// stock of its own, entity by entity as the driver walks it, and every
// rapid that lowers the stock is reported with how deep it cut.
#pragma once

#include <cstdint>
#include <vector>

#include "gcode/gcode_reader.h"
#include "simulation/driver.h"

namespace simhost {

struct RapidCut {
  int32_t line = 0;
  double depth = 0;  // mm of material the rapid removed at its deepest
};

// Rapids that remove more than kRapidDepthThreshold; none when the request
// gives no grid.
inline constexpr double kRapidDepthThreshold = 0.001;
std::vector<RapidCut> FindRapidsThroughMaterial(const gcode::TGcodeProgram& program,
                                                const simulation::TSimulationRequest& request);

}  // namespace simhost
