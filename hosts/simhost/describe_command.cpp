// Prints three parts: "result: " and the loader's result, "entities: " and the
// galaxy's entity count, then the galaxy's own description. A G-code program
// adds its extents, tools, lengths, run time and warnings.
#include "describe_command.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "geometry/objects/stream_loader.h"
#include "platform/core/stream_error.h"
#include "shared/geometry_defaults.h"
#include "program_description.h"
#include "program_input.h"
#include "simulation_commands.h"

namespace simhost {

namespace {

// A G-code program: its galaxy described as a loaded stream's would be,
// then what the program does.
int DescribeProgram(const std::string& path, const ProgramOptions& options, double rapidRate) {
  gcode::TToolChoices choices;
  std::string error;
  if (!ReadToolChoices(options, choices, error)) {
    std::cerr << "simhost describe: " << error << '\n';
    return kExitBadArguments;
  }
  gcode::TGcodeProgram program;
  const bool printWarnings = false;  // they are listed with the description
  if (const int status = ReadProgramFile(path, choices, program, printWarnings); status != kExitDone) return status;
  if (!program.Galaxy) {
    std::cerr << "simhost describe: " << path << " has no motion\n";
    return kExitNothingToSimulate;
  }
  std::cout << "result: " << std::to_string(objects::kLoadSucceeded) << '\n';
  std::cout << "entities: " << std::to_string(program.Galaxy->CountEntities()) << '\n';
  program.Galaxy->PrintDescription();
  std::cout.flush();
  PrintProgramDescription(path, program, rapidRate);
  std::cout.flush();
  return kExitDone;
}

}  // namespace

int RunDescribe(int argc, char** argv) {
  std::string file;
  ProgramOptions options;
  double rapidRate = kDefaultRapidRate;
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (options.Take(argc, argv, i)) continue;
    if (option == "--rapid-rate" && i + 1 < argc) {
      const std::string_view value = argv[++i];
      const auto result = std::from_chars(value.data(), value.data() + value.size(), rapidRate);
      if (result.ec != std::errc() || result.ptr != value.data() + value.size() || !(rapidRate > 0) ||
          !std::isfinite(rapidRate)) {
        std::cerr << "simhost describe: --rapid-rate takes a speed in mm/min above 0\n";
        return kExitBadArguments;
      }
    } else if (!option.starts_with("-") && file.empty()) {
      file = argv[i];
    } else {
      std::cerr << "usage: simhost describe FILE [--tool ..]... [--tools FILE] [--rapid-rate MM_PER_MIN]\n";
      return kExitBadArguments;
    }
  }
  if (file.empty()) {
    std::cerr << "usage: simhost describe FILE [--tool ..]... [--tools FILE] [--rapid-rate MM_PER_MIN]\n";
    return kExitBadArguments;
  }
  if (DetectInput(file) == InputKind::Program) return DescribeProgram(file, options, rapidRate);
  if (!options.tools.empty() || !options.toolsFile.empty()) {
    std::cerr << "simhost describe: --tool and --tools apply to G-code programs only\n";
    return kExitBadArguments;
  }
  const std::string& path = file;
  // Groups of files before version 5.0 take the default tool and parameters.
  shared::InitGeometryDefaults();
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  int32_t result;
  try {
    result = objects::LoadToolpath(path, galaxy, true);
  } catch (const platform::EStreamError& e) {
    std::cerr << e.what() << '\n';
    return kExitReadError;
  }
  if (!galaxy) {
    std::cerr << "simhost: no such file: " << path << '\n';
    return kExitBadArguments;
  }
  std::cout << "result: " << std::to_string(result) << '\n';
  std::cout << "entities: " << std::to_string(galaxy->CountEntities()) << '\n';
  galaxy->PrintDescription();
  std::cout.flush();
  return result == objects::kLoadSucceeded ? kExitDone : kExitNothingToSimulate;
}

}  // namespace simhost
