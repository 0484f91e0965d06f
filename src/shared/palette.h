// The colour table that every colour index of the settings and of toolpath
// groups points into. Filled once when a library loads.
#pragma once

#include <array>
#include <cstdint>

namespace shared {

// 32-bit RGB: red in the low byte, then green, then blue, high byte 0.
using TColorRef = uint32_t;

inline constexpr uint8_t RedOf(TColorRef c) { return c & 0xFF; }
inline constexpr uint8_t GreenOf(TColorRef c) { return (c >> 8) & 0xFF; }
inline constexpr uint8_t BlueOf(TColorRef c) { return (c >> 16) & 0xFF; }
inline constexpr TColorRef MakeRgb(uint8_t r, uint8_t g, uint8_t b) {
  return TColorRef(r) | (TColorRef(g) << 8) | (TColorRef(b) << 16);
}

extern int16_t PaletteCount;
extern std::array<TColorRef, 256> Palette;

// Fills the palette from the 20-colour default table; later entries stay black.
void InitPalette();

}  // namespace shared
