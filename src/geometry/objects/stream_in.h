// Reads the primitive values of the toolpath stream from a byte reader:
// little-endian integers and IEEE floats, points, and the fields whose width
// depends on the version being read (FileVersion).
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/objects/byte_stream.h"
#include "shared/ex_list.h"
#include "shared/geometry_types.h"

namespace objects {

struct TListHead {
  int32_t Count;     // items that follow; 0 when the stream says <= 0
  int32_t Capacity;  // the stream's capacity hint, as read
};

class TStreamIn {
 public:
  // sizeHint: the bytes the stream holds (0 when unknown); it bounds what
  // the capacity hints of lists may reserve.
  TStreamIn(TByteReader& bytes, uint64_t sizeHint);

  TByteReader& Bytes() { return bytes_; }

  void Raw(void* dest, size_t count) { bytes_.Read(dest, count); }
  int16_t Int16();
  int32_t Int32();
  float Float32();
  double Float64();
  // Three float64, each rounded to single precision.
  shared::TPoint3F Point64();
  // Three float32, kept bit for bit.
  shared::TPoint3F Point32();

  // True while the version being read uses the wide layout.
  bool Wide() const;
  // int32 in the wide layout, int16 in the narrow one.
  int32_t Word();
  // List tag (ignored), count, capacity and, in the narrow layout, the
  // ignored third word.
  TListHead ListHead();

  // Reserves room in list for up to hint items, but never more than the
  // bytes the stream could still hold as items: every reservation is charged
  // against the stream's size, so hints in a hostile file cannot claim more
  // memory than a small share of the file's size, however many lists there are.
  void Reserve(shared::TExList& list, int32_t hint);

 private:
  TByteReader& bytes_;
  uint64_t reserveBudget_;  // bytes of the stream not yet claimed by a reservation
};

}  // namespace objects
