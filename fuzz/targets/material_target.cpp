// fuzz_material: the material library reader (MATERIAL.LIB) on an arbitrary
// file. Every name it lists ends inside its 41 bytes; a lookup finds only a
// listed material and selects its index.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "options/components/material_library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file = fuzz::WriteScratchFile(data, size, ".lib");
  components::TMaterialLibrary library;
  const bool read = library.ReadLibrary(file);
  if (!read) fuzz::Require(library.Materials.Count() == 0, "a refused library lists materials");
  fuzz::Require(static_cast<size_t>(library.Materials.Count()) <= size / 71 + 1,
                "more materials than records");
  for (int i = 0; i < library.Materials.Count(); ++i)
    fuzz::Require(
        ::memchr(library.Material(i)->Name, 0, sizeof library.Material(i)->Name) != nullptr,
        "a material name is not terminated");
  if (library.Materials.Count() > 0) {
    const std::string first = library.Material(0)->Name;
    const components::TMaterial* found = library.FindMaterial(first);
    fuzz::Require(found != nullptr && library.Material(library.Selected) == found,
                  "the first material is not found by its name");
  }
  return 0;
}
