// The billet materials of "MATERIAL.LIB" in the system directory, with the
// material of the current billet name marked.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "shared/ex_list.h"

namespace components {

struct TMaterial : public shared::TListItem {
  TMaterial();  // "Steel" with the properties 0.5, 0.5, 0.5, 1.0, 1.0, 1.0, 0
  char Name[41];
  std::array<uint32_t, 7> Properties;  // carried as read
};

// Reads one 71-byte material record; null when the stream ends inside it.
std::unique_ptr<TMaterial> ReadMaterial(std::istream& in);

class TMaterialLibrary {
 public:
  TMaterialLibrary() = default;
  TMaterialLibrary(const TMaterialLibrary&) = delete;
  TMaterialLibrary& operator=(const TMaterialLibrary&) = delete;
  ~TMaterialLibrary();

  TMaterial* Material(int index) const { return static_cast<TMaterial*>(Materials.Items(index)); }
  // The first material named name, letters a to z compared without case;
  // Selected becomes its index, or 0 when there is none.
  TMaterial* FindMaterial(const std::string& name);
  // Reads a library file; false when it is missing or not of version 5.0 or
  // later (the library stays empty). A file that ends early keeps the
  // records read before its end.
  bool ReadLibrary(const std::string& fileName);

  shared::TExList Materials;
  int16_t Selected = 0;
};

// Name of the material to select on the next load ("Mill" / "BilletMaterial").
extern std::string BilletMaterialName;

// Replaces the module's library by the contents of SystemDir + "\MATERIAL.LIB",
// selecting BilletMaterialName.
void LoadMaterialLibrary();

// The module's library (empty until the first load).
TMaterialLibrary& MaterialLibrary();

}  // namespace components
