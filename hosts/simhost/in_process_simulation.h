// The simulation run by the driver inside simhost, for the commands that
// want the cut stock itself (its heights, its mesh) rather than a picture.
#pragma once

#include <functional>
#include <string>

#include "simulation/stock.h"
#include "simulation_arguments.h"

namespace simhost {

// Writes the output from the cut stock; false with a message on failure.
using StockWriter = std::function<bool(const simulation::TStock&, std::string& error)>;

// Posts the toolpath, simulates it with a progress bar on a terminal and
// hands the stock to the writer. Returns the exit status; messages go to
// stderr prefixed with "simhost COMMAND: ".
int SimulateInProcess(const char* command, const SimulationArguments& arguments,
                      const StockWriter& write);

}  // namespace simhost
