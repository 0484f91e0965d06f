// `simhost gcode IN -o OUT.sim [--tool ..]... [--tools FILE]`: converts a
// G-code program into a version 5 toolpath stream that any host, or
// ShowSimulation, can use.
#include <cstdio>
#include <string>
#include <string_view>

#include "geometry/objects/stream_writer.h"
#include "program_input.h"
#include "simulation_commands.h"

namespace simhost {

int RunGcode(int argc, char** argv) {
  std::string input, output;
  ProgramOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (options.Take(argc, argv, i)) continue;
    if (option == "-o" && i + 1 < argc) {
      output = argv[++i];
    } else if (!option.starts_with("-") && input.empty()) {
      input = argv[i];
    } else {
      std::fprintf(stderr, "simhost gcode: unexpected argument: %s\n", argv[i]);
      return kExitBadArguments;
    }
  }
  if (input.empty() || output.empty()) {
    std::fprintf(stderr, "simhost gcode: a G-code program and -o OUT.sim are required\n");
    return kExitBadArguments;
  }
  gcode::TToolChoices choices;
  std::string error;
  if (!ReadToolChoices(options, choices, error)) {
    std::fprintf(stderr, "simhost gcode: %s\n", error.c_str());
    return kExitBadArguments;
  }
  gcode::TGcodeProgram program;
  if (const int status = ReadProgramFile(input, choices, program); status != kExitDone) return status;
  if (!program.Galaxy) {
    std::fprintf(stderr, "simhost gcode: %s has no motion\n", input.c_str());
    return kExitNothingToSimulate;
  }
  if (!objects::WriteToolpath(output, *program.Galaxy)) {
    std::fprintf(stderr, "simhost gcode: cannot write %s\n", output.c_str());
    return kExitBadArguments;
  }
  return kExitDone;
}

}  // namespace simhost
