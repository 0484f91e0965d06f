// simhost: stands in for the host's simulation call. One subcommand per file.
#include <cstdio>
#include <cstring>

#include "describe_command.h"
#include "simulation_commands.h"

namespace {

int Usage() {
  std::fputs(
      "usage:\n"
      "  simhost render FILE --stock X0,Y0,Z0,X1,Y1,Z1 --count CX[,CY] -o OUT.png\n"
      "                 [--size WxH] [--view top|front|right|iso] [--axes]\n"
      "  simhost heights FILE --stock X0,Y0,Z0,X1,Y1,Z1 --count CX[,CY] -o OUT.bin\n"
      "  simhost stl FILE --stock X0,Y0,Z0,X1,Y1,Z1 --count CX[,CY] -o OUT.stl [--ascii]\n"
      "  simhost describe FILE [--tool [N:]D=..,C=..[,A=..][,H=..]]... [--tools FILE]\n"
      "                 [--rapid-rate MM_PER_MIN]\n"
      "  simhost gcode PROGRAM -o OUT.sim [--tool ..]... [--tools FILE]\n"
      "FILE is a toolpath stream or a G-code program (told apart by content); for a\n"
      "program --stock may be auto, --cell SIZE may replace --count, and --tool and\n"
      "--tools give the tools' shapes.\n",
      stderr);
  return simhost::kExitBadArguments;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  if (std::strcmp(argv[1], "render") == 0) return simhost::RunRender(argc, argv);
  if (std::strcmp(argv[1], "heights") == 0) return simhost::RunHeights(argc, argv);
  if (std::strcmp(argv[1], "stl") == 0) return simhost::RunStl(argc, argv);
  if (std::strcmp(argv[1], "describe") == 0) return simhost::RunDescribe(argc, argv);
  if (std::strcmp(argv[1], "gcode") == 0) return simhost::RunGcode(argc, argv);
  return Usage();
}
