#include "shared/palette.h"

#include <cstddef>

namespace shared {

int16_t PaletteCount = 0;
std::array<TColorRef, 256> Palette{};

namespace {

// The stock default palette of the original platform, which Linux lacks.
constexpr std::array<TColorRef, 20> kDefaultPalette = {
    MakeRgb(0, 0, 0),       MakeRgb(128, 0, 0),     MakeRgb(0, 128, 0),     MakeRgb(128, 128, 0),
    MakeRgb(0, 0, 128),     MakeRgb(128, 0, 128),   MakeRgb(0, 128, 128),   MakeRgb(192, 192, 192),
    MakeRgb(192, 220, 192), MakeRgb(166, 202, 240), MakeRgb(255, 251, 240), MakeRgb(160, 160, 164),
    MakeRgb(128, 128, 128), MakeRgb(255, 0, 0),     MakeRgb(0, 255, 0),     MakeRgb(255, 255, 0),
    MakeRgb(0, 0, 255),     MakeRgb(255, 0, 255),   MakeRgb(0, 255, 255),   MakeRgb(255, 255, 255),
};

}  // namespace

void InitPalette() {
  Palette.fill(0);
  PaletteCount = static_cast<int16_t>(kDefaultPalette.size());
  for (std::size_t i = 0; i < kDefaultPalette.size(); ++i) Palette[i] = kDefaultPalette[i];
}

}  // namespace shared
