// Prints three parts: "result: " and the loader's result, "entities: " and the
// galaxy's entity count, then the galaxy's own description.
#include "describe_command.h"

#include <iostream>
#include <memory>
#include <string>

#include "geometry/objects/stream_loader.h"
#include "platform/core/stream_error.h"
#include "shared/geometry_defaults.h"
#include "simulation_commands.h"

namespace simhost {

int RunDescribe(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: simhost describe FILE\n";
    return kExitBadArguments;
  }
  const std::string path = argv[2];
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
