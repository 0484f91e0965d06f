#include <iostream>

#include "commands.h"
#include "library_loader.h"

namespace prefhost {

int RunLoad(const Arguments& args) {
  if (!args.empty()) {
    std::cerr << "prefhost load: takes no arguments\n";
    return kExitBadArguments;
  }
  const LoadedLibrary library;
  if (!library.Loaded()) {
    std::cerr << "prefhost: " << library.Error() << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace prefhost
