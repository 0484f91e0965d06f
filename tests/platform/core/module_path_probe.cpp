// A shared library that holds its own copy of the platform code, so that a
// test can load it from a folder of its own and ask it where it finds files.
#include <cstring>

#include "platform/core/exe_path.h"

extern "C" __attribute__((visibility("default"))) void ProbeFindBesideProgramOrLibrary(
    const char* fileName, char* found, size_t size) {
  const std::string path = platform::FindBesideProgramOrLibrary(fileName);
  std::strncpy(found, path.c_str(), size - 1);
  found[size - 1] = '\0';
}
