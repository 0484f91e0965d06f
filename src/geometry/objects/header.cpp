/*
 * Stores and loads the header as 80 bytes, the version followed by the two blocks, behind an
 * optional tag. Reading or constructing a header also sets the global FileVersion, which later
 * reads use to pick field widths, so the header has to be read first.
 */
#include "geometry/objects/header.h"

#include <bit>
#include <cstring>

#include "geometry/objects/objects_state.h"

namespace objects {

TCommonHeader::TCommonHeader(float Version) : Version(Version), Data48{}, Data24{} {
  FileVersion = this->Version;
}

void TCommonHeader::ReadFrom(TByteReader& Reader, int16_t Tag) {
  if (Tag != kNoTag) {
    uint8_t tag[2];
    Reader.Read(tag, sizeof tag);
  }
  uint8_t bytes[8];
  Reader.Read(bytes, sizeof bytes);
  uint64_t bits = 0;
  // Starts at the last byte so that bytes[0] ends up lowest: 00 00 00 00 00 00 14 40 becomes
  // 0x4014000000000000, which is 5.0.
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
  Version = std::bit_cast<double>(bits);
  Reader.Read(Data48.data(), Data48.size());
  Reader.Read(Data24.data(), Data24.size());
  FileVersion = Version;
}

void TCommonHeader::WriteTo(TByteWriter& Writer, int16_t Tag) {
  if (Tag != kNoTag) {
    const auto value = static_cast<uint16_t>(Tag);
    const uint8_t tag[2] = {static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
    Writer.Write(tag, sizeof tag);
  }
  uint64_t bits = std::bit_cast<uint64_t>(Version);
  uint8_t bytes[8];
  for (auto& b : bytes) {
    b = static_cast<uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
  Writer.Write(bytes, sizeof bytes);
  Writer.Write(Data48.data(), Data48.size());
  Writer.Write(Data24.data(), Data24.size());
}

}  // namespace objects
