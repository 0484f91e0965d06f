// The commands of simhost, each given its parsed command line; each returns
// the process exit status (exit_status.h).
#pragma once

#include "simulation_arguments.h"

namespace simhost {

int RunRender(const SimulationArguments& arguments);
int RunHeights(const SimulationArguments& arguments);
int RunStl(const SimulationArguments& arguments);
int RunView(const SimulationArguments& arguments);
int RunDescribe(const SimulationArguments& arguments);
// A G-code program to a version 5 toolpath stream.
int RunGcode(const SimulationArguments& arguments);
// The cut against the part, the holder and the fixtures, with its findings.
int RunVerify(const SimulationArguments& arguments);

}  // namespace simhost
