#include "geometry/objects/stream_out.h"

#include <bit>
#include <limits>

#include "geometry/objects/stream_format.h"

namespace objects {

namespace {

template <typename Bits>
void LittleEndian(TByteWriter& bytes, Bits value) {
  uint8_t raw[sizeof(Bits)];
  for (auto& b : raw) {
    b = static_cast<uint8_t>(value & 0xFF);
    value = static_cast<Bits>(value >> 8);
  }
  bytes.Write(raw, sizeof raw);
}

}  // namespace

void TStreamOut::Int16(int16_t value) { LittleEndian(bytes_, static_cast<uint16_t>(value)); }

void TStreamOut::Int32(int32_t value) { LittleEndian(bytes_, static_cast<uint32_t>(value)); }

void TStreamOut::Float32(float value) { LittleEndian(bytes_, std::bit_cast<uint32_t>(value)); }

void TStreamOut::Float64(double value) { LittleEndian(bytes_, std::bit_cast<uint64_t>(value)); }

void TStreamOut::Point64(const shared::TPoint3F& p) {
  Float64(p.x);
  Float64(p.y);
  Float64(p.z);
}

void TStreamOut::Point32(const shared::TPoint3F& p) {
  Float32(p.x);
  Float32(p.y);
  Float32(p.z);
}

void TStreamOut::Word(int32_t value) {
  if (wide_) Int32(value);
  else Int16(static_cast<int16_t>(value));
}

void TStreamOut::ListHead(int32_t count) {
  if (!wide_ && count > std::numeric_limits<int16_t>::max()) MarkUnfit();
  Int16(kWrittenListTag);
  Word(count);
  Word(count);
  if (!wide_) Int16(0);
}

}  // namespace objects
