// `simhost heights`: the same simulation as `render`, run by the driver in
// this process, writing the final height grid instead of a picture:
// int32 CellsX, int32 CellsY, float64 Cell, then (CellsX+1)×(CellsY+1)
// float32 heights row by row, x fastest, all little-endian. With --lines
// the line record beside it: the same head, then one int32 line per sample
// in the same order, 0 where no motion reached it.
#include <bit>
#include <cerrno>
#include <fstream>
#include <span>
#include <string>

#include "exit_status.h"
#include "in_process_simulation.h"
#include "motion_lines.h"
#include "output_file.h"
#include "report.h"
#include "simulation_commands.h"

namespace simhost {

namespace {

static_assert(std::endian::native == std::endian::little, "the grid file is little-endian");

// The grid's head and one 4-byte value per sample.
template <class Value>
bool WriteGrid(const simulation::TStock& stock, std::span<const Value> values,
               const std::string& path, const std::string& shownName, std::string& error) {
  static_assert(sizeof(Value) == 4);
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const int32_t cellsX = stock.GetCellsX(), cellsY = stock.GetCellsY();
  const double cell = stock.GetCell();
  out.write(reinterpret_cast<const char*>(&cellsX), sizeof cellsX);
  out.write(reinterpret_cast<const char*>(&cellsY), sizeof cellsY);
  out.write(reinterpret_cast<const char*>(&cell), sizeof cell);
  out.write(reinterpret_cast<const char*>(values.data()),
            static_cast<std::streamsize>(values.size_bytes()));
  out.close();
  if (out) return true;
  error = WriteFailure(shownName);
  return false;
}

int RunHeightsWithLines(const SimulationArguments& given) {
  constexpr Command kCommand = Command::Heights;
  SimulationArguments arguments = given;
  OutputFile output(arguments.output);
  if (!output.Ready()) return Fail(kCommand, kExitBadArguments, output.Failure());
  OutputFile linesOutput(arguments.linesOutput);
  if (!linesOutput.Ready()) return Fail(kCommand, kExitBadArguments, linesOutput.Failure());
  TemporaryToolpath converted;
  CheckedSimulation checked;
  gcode::TGcodeProgram program;
  if (const int status = PrepareSimulation(kCommand, arguments, converted, checked, &program);
      status != kExitDone)
    return status;
  const MotionLines lines(program);
  simulation::TLineRecord record;
  CutRequests requests;
  requests.lineRecord = &record;
  const int status = CutPrepared(
      kCommand, arguments, checked, &output,
      [&](const simulation::TStock& stock, const std::string& path, std::string& error) {
        const std::vector<int32_t> sampleLines = lines.SampleLines(record);
        return WriteGrid(stock, stock.GetHeights(), path, arguments.output, error) &&
               WriteGrid(stock, std::span<const int32_t>(sampleLines), linesOutput.WritePath(),
                         arguments.linesOutput, error);
      },
      requests);
  if (status != kExitDone) return status;
  std::string error;
  if (!linesOutput.Commit(error)) return Fail(kCommand, kExitBadArguments, error);
  return kExitDone;
}

}  // namespace

int RunHeights(const SimulationArguments& arguments) {
  if (!arguments.linesOutput.empty()) return RunHeightsWithLines(arguments);
  return SimulateInProcess(
      Command::Heights, arguments,
      [&](const simulation::TStock& stock, const std::string& path, std::string& error) {
        return WriteGrid(stock, stock.GetHeights(), path, arguments.output, error);
      });
}

}  // namespace simhost
