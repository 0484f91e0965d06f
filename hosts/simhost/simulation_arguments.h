// The command line shared by `simhost render` and `simhost heights`:
//   FILE --stock X0,Y0,Z0,X1,Y1,Z1 --count CX[,CY] -o OUT [--size WxH] [--view iso|top]
#pragma once

#include <cstdint>
#include <string>

#include "scene.h"
#include "simulation/driver.h"

namespace simhost {

struct SimulationArguments {
  std::string toolpath;
  simulation::TSimulationRequest request;
  std::string output;
  int width = 1024;
  int height = 768;
  View view = View::Iso;
};

// Parses argv[first..argc); on failure returns false with a message.
// allowPicture admits --size and --view.
bool ParseSimulationArguments(int argc, char** argv, int first, bool allowPicture,
                              SimulationArguments& arguments, std::string& error);

}  // namespace simhost
