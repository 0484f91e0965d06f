// fuzz_font_header: the stroke font header reader (.zfn) on an arbitrary
// file. A name it gives is UTF-8.
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "options/components/font_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::WriteScratchFile(data, size, ".zfn");
  const std::optional<std::string> name = components::ReadStrokeFontName(file);
  if (name) fuzz::Require(fuzz::IsValidUtf8(*name), "a font name is not UTF-8");
  return 0;
}
