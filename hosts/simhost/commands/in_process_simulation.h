// The simulation run by the driver inside simhost, for the commands that
// want the cut stock itself (its heights, its mesh) rather than a picture.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "commands.h"
#include "output_file.h"
#include "simulation/driver.h"
#include "simulation/rapid_check.h"
#include "simulation/stock.h"
#include "simulation_arguments.h"
#include "simulation_check.h"

namespace simhost {

// Writes the output from the cut stock into path (a temporary file that
// replaces the output when the run succeeds); false with a message on failure.
using StockWriter =
    std::function<bool(const simulation::TStock&, const std::string& path, std::string& error)>;

// Checks the arguments and the file, posts the toolpath, simulates it with a
// progress bar on a terminal and hands the stock to the writer; ends with a
// summary. Returns the exit status; every failure prints one line.
int SimulateInProcess(Command command, const SimulationArguments& arguments,
                      const StockWriter& write);

// The part of SimulateInProcess after PrepareSimulation, for a command that
// has more to check between the two. The output is opened by the caller
// before it prepares (so that an unwritable one is found first); without
// one (null) the writer gets an empty path and nothing is committed.
// What a command asks of the cut beyond the stock: the line record, an
// observer of the walk with the rapids of the program, whether the run's
// summary is printed (a command that prints one of its own skips it), and
// where the rapids that cut go: printed as warnings, or (rapidCuts not
// null) handed to a command that reports them among its own findings.
enum class SummaryLine { Print, Skip };
struct CutRequests {
  simulation::TLineRecord* lineRecord = nullptr;
  simulation::TCutObserver* observer = nullptr;
  std::vector<bool> rapids;
  SummaryLine summary = SummaryLine::Print;
  std::vector<simulation::TRapidCut>* rapidCuts = nullptr;
};
int CutPrepared(Command command, const SimulationArguments& prepared,
                const CheckedSimulation& checked, OutputFile* output, const StockWriter& write,
                const CutRequests& requests = {});

}  // namespace simhost
