// What `render` and `heights` check before they simulate: the file, the grid
// that the counts and the stock give, and whether the run is probably what
// the user meant (warnings only).
#pragma once

#include <string>
#include <vector>

#include "commands.h"
#include "program_input.h"
#include "simulation/driver.h"
#include "simulation_arguments.h"
#include "toolpath_survey.h"

namespace simhost {

struct CheckedSimulation {
  ToolpathSurvey survey;
  simulation::TGrid grid;
  // A converted program's file and what each entity came from; empty for
  // a stream.
  std::string programPath;
  std::vector<gcode::TEntityOrigin> origins;
  gcode::TLengthUnits units = gcode::TLengthUnits::Millimetre;
};

// Returns kExitDone with the survey and the grid, or reports on standard
// error and returns the exit status of the first failure.
int CheckSimulation(Command command, const SimulationArguments& arguments,
                    CheckedSimulation& checked);

// The warnings of a run that would succeed, one line each on standard error.
void WarnAboutSimulation(Command command, const simulation::TSimulationRequest& request,
                         const CheckedSimulation& checked);

// The steps every simulating command takes first: a program becomes the
// temporary stream converted (arguments then point at it), the run is
// checked and its warnings printed. Returns kExitDone to go on, else the
// exit status already reported. program, when given, receives a G-code
// program's motions and lines.
int PrepareSimulation(Command command, SimulationArguments& arguments, TemporaryToolpath& converted,
                      CheckedSimulation& checked, gcode::TGcodeProgram* program = nullptr);

}  // namespace simhost
