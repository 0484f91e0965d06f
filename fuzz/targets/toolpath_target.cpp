// libFuzzer entry for the toolpath loader: build with clang and
// -DTORVIX_FUZZ=ON (best together with -DTORVIX_SANITIZE=ON), then run
//   toolpath_fuzzer CORPUS_DIR tests/fixtures/stream
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "shared/geometry_defaults.h"
#include "toolpath_exercise.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  shared::InitGeometryDefaults();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/toolpath_fuzzer_" + std::to_string(::getpid()) + ".sim";
  const std::string problem = fuzz::ExerciseToolpathBytes(data, size, path);
  if (!problem.empty()) {
    std::fprintf(stderr, "toolpath check failed: %s\n", problem.c_str());
    __builtin_trap();
  }
  return 0;
}
