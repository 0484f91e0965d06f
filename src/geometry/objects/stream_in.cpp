/*
 * Decodes the stream's little-endian values and list heads, choosing wide or narrow fields from
 * the global FileVersion at each call. The header must therefore be read before anything that
 * depends on Word.
 */
#include "geometry/objects/stream_in.h"

#include <algorithm>
#include <bit>

#include "geometry/objects/objects_state.h"
#include "geometry/objects/stream_format.h"

namespace objects {

namespace {

template <typename Bits>
Bits LittleEndian(TByteReader& bytes) {
  uint8_t raw[sizeof(Bits)];
  bytes.Read(raw, sizeof raw);
  Bits value = 0;
  // Goes from the last byte to the first, so 34 12 gives 0x1234 on any host.
  for (size_t i = sizeof raw; i-- > 0;) value = static_cast<Bits>((value << 8) | raw[i]);
  return value;
}

}  // namespace

TStreamIn::TStreamIn(TByteReader& bytes, uint64_t sizeHint) : bytes_(bytes), reserveBudget_(sizeHint) {}

int16_t TStreamIn::Int16() { return static_cast<int16_t>(LittleEndian<uint16_t>(bytes_)); }

int32_t TStreamIn::Int32() { return static_cast<int32_t>(LittleEndian<uint32_t>(bytes_)); }

float TStreamIn::Float32() { return std::bit_cast<float>(LittleEndian<uint32_t>(bytes_)); }

double TStreamIn::Float64() { return std::bit_cast<double>(LittleEndian<uint64_t>(bytes_)); }

shared::TPoint3F TStreamIn::Point64() {
  // IEEE conversion: out-of-range values become infinities, NaN stays NaN.
  const double x = Float64();
  const double y = Float64();
  const double z = Float64();
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

shared::TPoint3F TStreamIn::Point32() {
  const float x = Float32();
  const float y = Float32();
  const float z = Float32();
  return {x, y, z};
}

bool TStreamIn::Wide() const { return IsWideVersion(FileVersion); }

// A narrow value is sign-extended: FF FF gives -1.
int32_t TStreamIn::Word() { return Wide() ? Int32() : Int16(); }

// Takes 10 bytes in the wide layout and 8 in the narrow one, which has an extra 16-bit field at
// the end. The tag is discarded and a negative count becomes 0.
TListHead TStreamIn::ListHead() {
  Int16();
  const int32_t count = Word();
  const int32_t capacity = Word();
  if (!Wide()) Int16();
  return {std::max(count, 0), capacity};
}

void TStreamIn::Reserve(shared::TExList& list, int32_t hint) {
  if (hint <= list.Capacity()) return;  // negative hints reserve nothing
  // Every accepted item is at least its tag and an object head.
  const uint64_t itemBytes = 2 + HeadBytes(Wide());
  // Caps the hint by what the remaining budget could hold. With 6600 bytes in the wide layout, at
  // 66 per item, a hint of 1000000 reserves 100 slots.
  const uint64_t slots = std::min<uint64_t>(static_cast<uint64_t>(hint), reserveBudget_ / itemBytes);
  if (static_cast<int32_t>(slots) <= list.Capacity()) return;
  // The budget is shared by all lists of this stream, so many large hints together cannot exceed
  // it.
  reserveBudget_ -= slots * itemBytes;
  list.SetCapacity(static_cast<int32_t>(slots));
}

}  // namespace objects
