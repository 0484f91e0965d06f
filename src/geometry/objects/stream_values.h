// The primitive values of the toolpath stream: little-endian integers and
// IEEE floats, points, and the fields whose width depends on the version.
// TValueReader reads them from a byte reader in the layout of the version
// being read (FileVersion); TValueWriter writes them in the layout of one
// version.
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

class TValueReader {
 public:
  // sizeHint: the bytes the stream holds (0 when unknown); it bounds what
  // the capacity hints of lists may reserve.
  TValueReader(TByteReader& bytes, uint64_t sizeHint);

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

class TValueWriter {
 public:
  TValueWriter(TByteWriter& bytes, bool wide) : bytes_(bytes), wide_(wide) {}

  bool Wide() const { return wide_; }
  // False once something was written that the reader will not take back as
  // written: a list with more items than its count field holds (more than
  // 32767 in the narrow layout), or chains nested deeper than the reader
  // accepts.
  bool Fits() const { return fits_; }
  void MarkUnfit() { fits_ = false; }

  void Raw(const void* data, size_t count) { bytes_.Write(data, count); }
  void Int16(int16_t value);
  void Int32(int32_t value);
  void Float32(float value);
  void Float64(double value);
  // Each coordinate widened to float64 (exactly).
  void Point64(const shared::TPoint3F& p);
  // Each coordinate as float32, bit for bit.
  void Point32(const shared::TPoint3F& p);
  // int32 in the wide layout; in the narrow one int16, which keeps the low
  // 16 bits of the value.
  void Word(int32_t value);
  // List tag, count, the count again as capacity hint and, in the narrow
  // layout, the third word (0). A count too large for the layout clears Fits().
  void ListHead(int32_t count);

 private:
  TByteWriter& bytes_;
  bool wide_;
  bool fits_ = true;
};

}  // namespace objects
