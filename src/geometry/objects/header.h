// The toolpath stream's header: its format version and two opaque blocks
// that are carried unchanged.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/objects/byte_stream.h"
#include "shared/ex_list.h"

namespace objects {

// Tag value that means "no tag precedes the record".
inline constexpr int16_t kNoTag = -1;

class TCommonHeader : public shared::TListItem {
 public:
  // Stores the version, zero-fills both blocks and sets FileVersion.
  explicit TCommonHeader(float Version);

  double Version;
  std::array<uint8_t, 48> Data48;
  std::array<uint8_t, 24> Data24;

  // Unless Tag is kNoTag, first reads and discards a 2-byte tag; then reads
  // Version (8 bytes, little-endian), Data48 and Data24 and sets FileVersion.
  virtual void ReadFrom(TByteReader& Reader, int16_t Tag);
  // Unless Tag is kNoTag, first writes Tag (2 bytes); then the same layout.
  virtual void WriteTo(TByteWriter& Writer, int16_t Tag);
};

}  // namespace objects
