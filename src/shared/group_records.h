// The fixed-size records that a toolpath group carries: the 336-byte parameter
// record (kept as raw bytes; no part of the system interprets it) and the
// 104-byte tool record. Both are stored in toolpath files byte for byte.
#pragma once

#include <array>
#include <cstdint>

namespace shared {

using TGroupParameters = std::array<uint8_t, 336>;

#pragma pack(push, 1)
struct TToolRecord {
  int16_t ToolType = 0;  // offset 0
  uint8_t pad0[2] = {};  // offset 2
  float H = 0;           // offset 4
  float A = 0;           // offset 8
  float C = 0;           // offset 12
  float D = 0;           // offset 16
  int16_t Flutes = 0;    // offset 20
  char Label[41] = {};   // offset 22, zero-terminated
  char Name[41] = {};    // offset 63, zero-terminated
};
#pragma pack(pop)

static_assert(sizeof(TToolRecord) == 104, "tool record is stored byte for byte");

}  // namespace shared
