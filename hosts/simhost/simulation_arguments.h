// The command line shared by the simulating commands of simhost:
//   FILE --stock X0,Y0,Z0,X1,Y1,Z1|auto --count CX[,CY]|--cell SIZE -o OUT
//        [--tool [N:]D=..,C=..[,A=..][,H=..]]... [--tools FILE]
// with, for render, [--size WxH] [--view top|front|right|iso] [--axes], and
// for stl, [--ascii]. Option values are read without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "camera.h"
#include "simulation/driver.h"

namespace simhost {

// Options that only a G-code program takes: tool shapes.
struct ProgramOptions {
  std::vector<std::string> tools;  // "--tool [N:]D=..,C=..[,A=..][,H=..]", in order
  std::string toolsFile;           // "--tools FILE"

  // Reads "--tool SPEC" or "--tools FILE" at argv[i] (moving i past the
  // value); false when argv[i] is neither.
  bool Take(int argc, char** argv, int& i);
};

// Which command the arguments are for: each admits its own options.
enum class Command { Render, Heights, Stl };

struct SimulationArguments {
  std::string toolpath;
  simulation::TSimulationRequest request;
  std::string output;
  int width = 1024;
  int height = 768;
  View view = View::Iso;
  bool axes = false;
  bool asciiStl = false;
  ProgramOptions program;
  bool autoStock = false;  // "--stock auto": the box of the program's cuts
  double cell = 0;         // "--cell SIZE" in place of --count, or 0
};

// "top", "front", "right" or "iso", in any case.
bool ParseView(std::string_view text, View& view);

// Parses argv[first..argc); on failure returns false with a message.
bool ParseSimulationArguments(int argc, char** argv, int first, Command command,
                              SimulationArguments& arguments, std::string& error);

}  // namespace simhost
