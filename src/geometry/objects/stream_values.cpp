#include "geometry/objects/stream_values.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "geometry/objects/objects_state.h"
#include "geometry/objects/stream_format.h"

namespace objects {

namespace {

template <typename Bits>
Bits ReadLittleEndian(TByteReader& bytes) {
  uint8_t raw[sizeof(Bits)];
  bytes.Read(raw, sizeof raw);
  Bits value = 0;
  for (size_t i = sizeof raw; i-- > 0;) value = static_cast<Bits>((value << 8) | raw[i]);
  return value;
}

template <typename Bits>
void WriteLittleEndian(TByteWriter& bytes, Bits value) {
  uint8_t raw[sizeof(Bits)];
  for (auto& b : raw) {
    b = static_cast<uint8_t>(value & 0xFF);
    value = static_cast<Bits>(value >> 8);
  }
  bytes.Write(raw, sizeof raw);
}

}  // namespace

TValueReader::TValueReader(TByteReader& bytes, uint64_t sizeHint)
    : bytes_(bytes), reserveBudget_(sizeHint) {}

int16_t TValueReader::Int16() { return static_cast<int16_t>(ReadLittleEndian<uint16_t>(bytes_)); }

int32_t TValueReader::Int32() { return static_cast<int32_t>(ReadLittleEndian<uint32_t>(bytes_)); }

float TValueReader::Float32() { return std::bit_cast<float>(ReadLittleEndian<uint32_t>(bytes_)); }

double TValueReader::Float64() { return std::bit_cast<double>(ReadLittleEndian<uint64_t>(bytes_)); }

shared::TPoint3F TValueReader::Point64() {
  // IEEE conversion: out-of-range values become infinities, NaN stays NaN.
  const double x = Float64();
  const double y = Float64();
  const double z = Float64();
  return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
}

shared::TPoint3F TValueReader::Point32() {
  const float x = Float32();
  const float y = Float32();
  const float z = Float32();
  return {x, y, z};
}

bool TValueReader::Wide() const { return IsWideVersion(FileVersion); }

int32_t TValueReader::Word() { return Wide() ? Int32() : Int16(); }

TListHead TValueReader::ListHead() {
  Int16();
  const int32_t count = Word();
  const int32_t capacity = Word();
  if (!Wide()) Int16();
  return {std::max(count, 0), capacity};
}

void TValueReader::Reserve(shared::TExList& list, int32_t hint) {
  if (hint <= list.Capacity()) return;  // negative hints reserve nothing
  // Every accepted item is at least its tag and an object head.
  const uint64_t itemBytes = 2 + HeadBytes(Wide());
  const uint64_t slots =
      std::min<uint64_t>(static_cast<uint64_t>(hint), reserveBudget_ / itemBytes);
  if (static_cast<int32_t>(slots) <= list.Capacity()) return;
  reserveBudget_ -= slots * itemBytes;
  list.SetCapacity(static_cast<int32_t>(slots));
}

void TValueWriter::Int16(int16_t value) { WriteLittleEndian(bytes_, static_cast<uint16_t>(value)); }

void TValueWriter::Int32(int32_t value) { WriteLittleEndian(bytes_, static_cast<uint32_t>(value)); }

void TValueWriter::Float32(float value) {
  WriteLittleEndian(bytes_, std::bit_cast<uint32_t>(value));
}

void TValueWriter::Float64(double value) {
  WriteLittleEndian(bytes_, std::bit_cast<uint64_t>(value));
}

void TValueWriter::Point64(const shared::TPoint3F& p) {
  Float64(p.x);
  Float64(p.y);
  Float64(p.z);
}

void TValueWriter::Point32(const shared::TPoint3F& p) {
  Float32(p.x);
  Float32(p.y);
  Float32(p.z);
}

void TValueWriter::Word(int32_t value) {
  if (wide_)
    Int32(value);
  else
    Int16(static_cast<int16_t>(value));
}

void TValueWriter::ListHead(int32_t count) {
  if (!wide_ && count > std::numeric_limits<int16_t>::max()) MarkUnfit();
  Int16(kWrittenListTag);
  Word(count);
  Word(count);
  if (!wide_) Int16(0);
}

}  // namespace objects
