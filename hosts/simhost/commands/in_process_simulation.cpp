#include "in_process_simulation.h"

#include <exception>

#include "exit_status.h"
#include "mail_box.h"
#include "output_file.h"
#include "program_input.h"
#include "rapid_warnings.h"
#include "report.h"
#include "simulation/driver.h"
#include "simulation_check.h"
#include "terminal_progress.h"

namespace simhost {

int SimulateInProcess(Command command, const SimulationArguments& given, const StockWriter& write) {
  SimulationArguments arguments = given;
  OutputFile output(arguments.output);
  if (!output.Ready()) return Fail(command, kExitBadArguments, output.Failure());
  TemporaryToolpath converted;
  CheckedSimulation checked;
  if (const int status = PrepareSimulation(command, arguments, converted, checked);
      status != kExitDone)
    return status;
  return CutPrepared(command, arguments, checked, &output, write);
}

int CutPrepared(Command command, const SimulationArguments& arguments,
                const CheckedSimulation& checked, OutputFile* output, const StockWriter& write,
                const CutRequests& requests) {
  std::string error;
  if (!PostToolpath(arguments.toolpath, error)) return Fail(command, kExitBadArguments, error);
  TerminalProgress bar;
  BarProgress progress(bar, simulation::TDrawing::Skip);
  bool written = false;
  // Only the stock matters here: it is not drawn. A converted program's
  // rapids are checked on this same walk.
  simulation::TRapidCheck rapidCheck(arguments.request.StockMax.z);
  simulation::TCutObservers observers;
  observers.Add(requests.observer);
  if (!checked.origins.empty()) observers.Add(&rapidCheck);
  simulation::TRunOptions options;
  options.Drawing = simulation::TDrawing::Skip;
  options.LineRecord = requests.lineRecord;
  if (!observers.Empty()) options.Observer = &observers;
  options.Rapids = requests.rapids.empty() ? RapidRecord(checked.origins) : requests.rapids;
  options.Finished = [&](const simulation::TStock& stock) {
    written = write(stock, output ? output->WritePath() : "", error);
  };
  simulation::TSimulationOutcome outcome;
  try {
    outcome = simulation::SimulateMailFile(arguments.request, progress, options);
  } catch (const std::exception& failure) {
    bar.Done();
    return Fail(command, kExitReadError, std::string(failure.what()) + " in " + arguments.toolpath);
  }
  bar.Done();
  if (requests.rapidCuts != nullptr) {
    *requests.rapidCuts = rapidCheck.Cuts();
  } else {
    PrintRapidWarnings(checked.programPath, checked.origins, rapidCheck.Cuts(), checked.units,
                       arguments.warnings);
  }
  // The checks above found a grid and something to cut; only memory can fail here.
  if (outcome == simulation::TSimulationOutcome::NoGrid)
    return Fail(command, kExitNoGrid, "no memory for the stock's grid; use a smaller --count");
  if (outcome == simulation::TSimulationOutcome::NothingToSimulate)
    return Fail(command, kExitNothingToSimulate, arguments.toolpath + " holds nothing to cut");
  if (!written) return Fail(command, kExitBadArguments, error);
  if (output && !output->Commit(error)) return Fail(command, kExitBadArguments, error);
  if (requests.summary == SummaryLine::Print)
    bar.Summarise(std::string(InfoOf(command).name),
                  {checked.grid.CellsX, checked.grid.CellsY, checked.grid.Cell,
                   checked.survey.cutLines, checked.survey.cutArcs});
  return kExitDone;
}

}  // namespace simhost
