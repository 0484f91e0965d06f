// What `render` and `heights` check before they simulate: the file, the grid
// that the counts and the stock give, and whether the run is probably what
// the user meant (warnings only).
#pragma once

#include "commands.h"
#include "simulation/driver.h"
#include "simulation_arguments.h"
#include "toolpath_survey.h"

namespace simhost {

struct CheckedSimulation {
  ToolpathSurvey survey;
  simulation::TGrid grid;
};

// Returns kExitDone with the survey and the grid, or reports on standard
// error and returns the exit status of the first failure.
int CheckSimulation(Command command, const SimulationArguments& arguments, CheckedSimulation& checked);

// The warnings of a run that would succeed, one line each on standard error.
void WarnAboutSimulation(Command command, const simulation::TSimulationRequest& request,
                         const CheckedSimulation& checked);

}  // namespace simhost
