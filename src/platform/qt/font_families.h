// Installed TrueType faces, as the font list of the options dialog offers
// them: one entry per family name, from fontconfig, measured with FreeType.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct TrueTypeFace {
  std::string Name;        // family name, UTF-8
  int32_t UnitsPerEm = 0;  // em-square size in font units (0 when the font gives none)
  int32_t CellHeight = 0;  // ascent plus descent in font units
};

// Every installed TrueType family once, in name order.
std::vector<TrueTypeFace> TrueTypeFaces();

}  // namespace platform
