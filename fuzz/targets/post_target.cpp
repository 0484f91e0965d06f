// fuzz_post: the post-processor description reader (*.ppc) on an arbitrary
// file. Values are held to 255 characters and numbers are finite.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "options/components/post_item.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::WriteScratchFile(data, size, ".ppc");
  const components::TPostItem item = components::ReadPostItem(file);
  fuzz::Require(item.FileName == file, "the file name is not kept");
  for (const std::string* text : {&item.MachineName, &item.OutputExtension, &item.OutputDirectory})
    fuzz::Require(text->size() <= 255, "a value is longer than 255 characters");
  fuzz::Require(std::isfinite(item.TimeFactor), "the time factor is not finite");
  for (const double number : {item.XYFeed, item.ZFeed, item.Speed, item.Retract})
    fuzz::Require(std::isfinite(number), "a feed, speed or retract is not finite");
  return 0;
}
