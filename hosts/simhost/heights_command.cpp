// `simhost heights`: the same simulation as `render`, run by the driver in
// this process, writing the final height grid instead of a picture:
// int32 CellsX, int32 CellsY, float64 Cell, then (CellsX+1)×(CellsY+1)
// float32 heights row by row, x fastest, all little-endian.
#include <bit>
#include <cerrno>
#include <fstream>
#include <string>

#include "in_process_simulation.h"
#include "output_file.h"
#include "simulation_commands.h"

namespace simhost {

namespace {

static_assert(std::endian::native == std::endian::little, "the grid file is little-endian");

bool WriteHeights(const simulation::TStock& stock, const std::string& path, const std::string& shownName,
                  std::string& error) {
  errno = 0;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const int32_t cellsX = stock.GetCellsX(), cellsY = stock.GetCellsY();
  const double cell = stock.GetCell();
  out.write(reinterpret_cast<const char*>(&cellsX), sizeof cellsX);
  out.write(reinterpret_cast<const char*>(&cellsY), sizeof cellsY);
  out.write(reinterpret_cast<const char*>(&cell), sizeof cell);
  const auto heights = stock.GetHeights();
  out.write(reinterpret_cast<const char*>(heights.data()),
            static_cast<std::streamsize>(heights.size_bytes()));
  out.close();
  if (out) return true;
  error = WriteFailure(shownName);
  return false;
}

}  // namespace

int RunHeights(const SimulationArguments& arguments) {
  return SimulateInProcess(Command::Heights, arguments,
                           [&](const simulation::TStock& stock, const std::string& path, std::string& error) {
                             return WriteHeights(stock, path, arguments.output, error);
                           });
}

}  // namespace simhost
