// The command line of the simhost commands: FILE and the named options of
// the table in simulation_arguments.cpp, which also drives the help text.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "camera.h"
#include "commands.h"
#include "gcode/tool_shapes.h"
#include "report.h"
#include "simulation/driver.h"
#include "verify_arguments.h"

namespace simhost {

// Rapid speed of a G-code program's run-time estimate when none is given.
inline constexpr double kDefaultRapidRate = 5000;  // mm/min

struct SimulationArguments {
  std::string toolpath;
  simulation::TSimulationRequest request;
  std::string output;
  int width = 1024;
  int height = 768;
  View view = View::Iso;
  bool axes = false;
  bool asciiStl = false;
  // stl: the largest distance of a sample from a simplified mesh; 0 keeps
  // the exact mesh.
  double meshTolerance = 0;
  std::string screenshotDir;  // view: save the four standard views there and exit
  double atFraction = -1;     // view: open at this share (0..1) of the run time; below 0 not given
  int32_t atLine = 0;         // view: open when this program line is done; 0 not given
  int32_t atFinding = 0;      // view: open at this finding of its list (from 1); 0 not given
  double benchmarkSeconds = 0;  // view: orbit this long, print the frame rate and exit
  bool countGiven = false;
  // G-code programs: tool shapes "[N:]D=..,C=..[,A=..][,H=..]" in order,
  // a tools file, the stock from the program's cuts, a grid spacing in
  // place of --count, and the rapid rate of the run-time estimate.
  std::vector<std::string> tools;
  std::string toolsFile;
  bool autoStock = false;
  double cell = 0;
  double rapidRate = kDefaultRapidRate;  // mm/min
  WarningsShown warnings = WarningsShown::First;
  // The units of --stock, --cell, --tool and the tools file; none: those of
  // the program (the units of its first G20 or G21). toolUnits overrides
  // them for the tools file, whose LinuxCNC tables are otherwise in mm.
  std::optional<gcode::TLengthUnits> units;
  std::optional<gcode::TLengthUnits> toolUnits;
  bool cellInMillimetres = false;  // cell is the viewer's own, already in mm, not an option's
  bool entities = false;           // describe: dump every entity
  // heights: the per-sample line record's file.
  std::string linesOutput;
  // verify (and render --part): the part, the holder, the fixtures, the report.
  VerifyArguments verify;
};

// "top", "front", "right" or "iso", in any case.
bool ParseView(std::string_view text, View& view);

// One named option. Its handler reads the value (empty for a switch) into
// the arguments, or returns false with what the value should have been.
struct OptionInfo {
  std::string_view name;       // "--stock"
  std::string_view valueName;  // "X0,Y0,Z0,X1,Y1,Z1"; empty for a switch
  std::string_view help;       // one line
  CommandSet acceptedBy;
  CommandSet requiredBy;
  bool (*apply)(std::string_view value, SimulationArguments& arguments, std::string& error);
};

std::span<const OptionInfo> Options();

enum class ParseResult {
  Run,     // the arguments are complete
  Help,    // -h or --help among them
  Failed,  // error says what is wrong
};

// Reads the words after the command name: FILE and the options the command
// accepts, as "--name VALUE" or "--name=VALUE"; values without regard to case.
ParseResult ParseSimulationArguments(Command command, std::span<char* const> words,
                                     SimulationArguments& arguments, std::string& error);

}  // namespace simhost
