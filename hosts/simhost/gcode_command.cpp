// `simhost gcode PROGRAM -o OUT.sim [--tool ..]... [--tools FILE]`: converts
// a G-code program into a version 5 toolpath stream that any host, or
// ShowSimulation, can use.
#include "exit_status.h"
#include "geometry/objects/stream_writer.h"
#include "program_input.h"
#include "report.h"
#include "simulation_commands.h"

namespace simhost {

int RunGcode(const SimulationArguments& arguments) {
  constexpr Command kCommand = Command::Gcode;
  if (DetectInput(arguments.toolpath) == InputKind::Stream)
    return Fail(kCommand, kExitBadArguments, arguments.toolpath + " is a toolpath stream already, not a G-code program");
  gcode::TGcodeProgram program;
  if (const int status = ReadProgram(kCommand, arguments, program, ProgramWarnings::Print); status != kExitDone)
    return status;
  if (!program.Galaxy) return Fail(kCommand, kExitNothingToSimulate, arguments.toolpath + " has no motion");
  if (!objects::WriteToolpath(arguments.output, *program.Galaxy))
    return Fail(kCommand, kExitBadArguments, "cannot write " + arguments.output);
  return kExitDone;
}

}  // namespace simhost
