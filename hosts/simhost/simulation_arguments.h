// The command line shared by the simulating commands of simhost:
//   FILE --stock X0,Y0,Z0,X1,Y1,Z1 --count CX[,CY] -o OUT
// with, for render, [--size WxH] [--view top|front|right|iso], and
// for stl, [--ascii]. Option values are read without regard to case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scene.h"
#include "simulation/driver.h"

namespace simhost {

// Which command the arguments are for: each admits its own options.
enum class Command { Render, Heights, Stl };

struct SimulationArguments {
  std::string toolpath;
  simulation::TSimulationRequest request;
  std::string output;
  int width = 1024;
  int height = 768;
  View view = View::Iso;
  bool asciiStl = false;
};

// "top", "front", "right" or "iso", in any case.
bool ParseView(std::string_view text, View& view);

// Parses argv[first..argc); on failure returns false with a message.
bool ParseSimulationArguments(int argc, char** argv, int first, Command command,
                              SimulationArguments& arguments, std::string& error);

}  // namespace simhost
