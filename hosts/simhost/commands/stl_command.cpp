// `simhost stl`: the same simulation as `render`, run by the driver in this
// process, writing the machined stock as a closed STL mesh (binary unless
// --ascii), exact or, with --tolerance, simplified. Like every output, the
// mesh goes to a temporary file that is renamed when complete, so a failed
// run never leaves half a mesh in place of an older file.
#include <cerrno>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "in_process_simulation.h"
#include "output_file.h"
#include "simulation/cut_session.h"
#include "simulation/simplified_stock_mesh.h"
#include "simulation/stl_writer.h"
#include "simulation_commands.h"

namespace simhost {

namespace {

constexpr size_t kOutputBuffer = size_t(1) << 20;

bool WriteStl(const simulation::TStock& stock, const SimulationArguments& arguments,
              const std::string& path, std::string& error) {
  // The simplified mesh is built before the file is opened; it needs memory
  // for each of its triangles, which a huge grid at a tiny tolerance may not
  // find.
  std::unique_ptr<simulation::TSimplifiedStockMesh> mesh;
  if (arguments.meshTolerance > 0) {
    try {
      mesh = std::make_unique<simulation::TSimplifiedStockMesh>(
          stock, arguments.meshTolerance, simulation::CutThreadsFromEnvironment());
    } catch (const std::bad_alloc&) {
      error = "not enough memory to simplify the mesh; try a larger --tolerance";
      return false;
    }
  }
  bool written = false;
  errno = 0;
  {
    const auto buffer = std::make_unique<char[]>(kOutputBuffer);
    std::ofstream out;
    out.rdbuf()->pubsetbuf(buffer.get(), kOutputBuffer);
    out.open(path, std::ios::binary | std::ios::trunc);
    if (out) {
      const auto format =
          arguments.asciiStl ? simulation::TStlFormat::Ascii : simulation::TStlFormat::Binary;
      if (mesh) {
        written = simulation::WriteStockStl(*mesh, format, out);
      } else {
        written = simulation::WriteStockStl(stock, format, out);
      }
      out.close();
      written = written && !out.fail();
    }
  }
  if (!written) error = WriteFailure(arguments.output);
  return written;
}

}  // namespace

int RunStl(const SimulationArguments& arguments) {
  return SimulateInProcess(
      Command::Stl, arguments,
      [&](const simulation::TStock& stock, const std::string& path, std::string& error) {
        return WriteStl(stock, arguments, path, error);
      });
}

}  // namespace simhost
