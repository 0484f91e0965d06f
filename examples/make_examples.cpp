// make_examples DIR: writes every bundled sample toolpath into DIR and
// prints each file's name with what it shows.
#include <cstdio>
#include <string>

#include "geometry/objects/stream_writer.h"
#include "sample_catalogue.h"
#include "shared/geometry_defaults.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_examples DIR\n", stderr);
    return 2;
  }
  // Groups begun without a tool copy the default group tool.
  shared::InitGeometryDefaults();
  const std::string dir = argv[1];
  for (const examples::TSample& sample : examples::Samples()) {
    const std::string path = dir + "/" + sample.FileName;
    if (!objects::WriteToolpath(path, *sample.Build())) {
      std::fprintf(stderr, "make_examples: cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s: %s\n", path.c_str(), sample.Description);
  }
  return 0;
}
