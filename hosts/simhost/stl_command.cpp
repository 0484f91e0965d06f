// `simhost stl`: the same simulation as `render`, run by the driver in this
// process, writing the machined stock as a closed STL mesh (binary unless
// --ascii). The file is written beside its final name and renamed when
// complete, so a failed run never leaves half a mesh in place of an older
// file.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "in_process_simulation.h"
#include "simulation/stl_writer.h"
#include "simulation_commands.h"

namespace simhost {

namespace {

constexpr size_t kOutputBuffer = size_t(1) << 20;

bool WriteStl(const simulation::TStock& stock, const SimulationArguments& arguments,
              std::string& error) {
  const std::string& path = arguments.output;
  const std::string partial = path + ".partial-" + std::to_string(::getpid());
  bool written = false;
  {
    const auto buffer = std::make_unique<char[]>(kOutputBuffer);
    std::ofstream out;
    out.rdbuf()->pubsetbuf(buffer.get(), kOutputBuffer);
    out.open(partial, std::ios::binary | std::ios::trunc);
    if (out) {
      const auto format =
          arguments.asciiStl ? simulation::TStlFormat::Ascii : simulation::TStlFormat::Binary;
      written = simulation::WriteStockStl(stock, format, out);
      out.close();
      written = written && !out.fail();
    }
  }
  if (written && std::rename(partial.c_str(), path.c_str()) == 0) return true;
  std::remove(partial.c_str());
  error = "cannot write " + path;
  return false;
}

}  // namespace

int RunStl(int argc, char** argv) {
  SimulationArguments arguments;
  std::string error;
  if (!ParseSimulationArguments(argc, argv, 2, Command::Stl, arguments, error)) {
    std::fprintf(stderr, "simhost stl: %s\n", error.c_str());
    return kExitBadArguments;
  }
  return SimulateInProcess("stl", arguments,
                           [&](const simulation::TStock& stock, std::string& message) {
                             return WriteStl(stock, arguments, message);
                           });
}

}  // namespace simhost
