// `simhost gcode PROGRAM -o OUT.sim [--tool ..]... [--tools FILE]`: converts
// a G-code program into a version 5 toolpath stream that any host, or
// ShowSimulation, can use.
#include <cerrno>

#include "exit_status.h"
#include "geometry/objects/stream_writer.h"
#include "output_file.h"
#include "program_input.h"
#include "report.h"
#include "simulation_commands.h"

namespace simhost {

int RunGcode(const SimulationArguments& arguments) {
  constexpr Command kCommand = Command::Gcode;
  OutputFile output(arguments.output);
  if (!output.Ready()) return Fail(kCommand, kExitBadArguments, output.Failure());
  if (DetectInput(arguments.toolpath) == InputKind::Stream)
    return Fail(kCommand, kExitBadArguments,
                arguments.toolpath + " is a toolpath stream already, not a G-code program");
  gcode::TGcodeProgram program;
  if (const int status = ReadProgram(kCommand, arguments, program, ProgramWarnings::Print);
      status != kExitDone)
    return status;
  if (!program.Galaxy)
    return Fail(kCommand, kExitNothingToSimulate, arguments.toolpath + " has no motion");
  errno = 0;
  if (!objects::WriteToolpath(output.WritePath(), *program.Galaxy))
    return Fail(kCommand, kExitBadArguments, WriteFailure(arguments.output));
  std::string error;
  if (!output.Commit(error)) return Fail(kCommand, kExitBadArguments, error);
  return kExitDone;
}

}  // namespace simhost
