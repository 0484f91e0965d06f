// fuzz_toolpath: the toolpath stream loader on arbitrary bytes, with the
// checks of ExerciseToolpathBytes (loads with and without Keep, walks what
// loads, and rewrites it to the same bytes twice).
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "shared/geometry_defaults.h"
#include "toolpath_exercise.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  shared::InitGeometryDefaults();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = fuzz::ScratchFileName(".sim");
  // Registered so that the rewritten copy is removed at exit as well.
  static const std::string rewritten = fuzz::ScratchFileName(".sim.rewritten");
  const std::string problem = fuzz::ExerciseToolpathBytes(data, size, path);
  if (!problem.empty()) fuzz::Fail("toolpath: " + problem);
  return 0;
}
