// Writes the primitive values of the toolpath stream in the layout of one
// version: little-endian integers and IEEE floats, points, and the fields
// whose width depends on the version.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/objects/byte_stream.h"
#include "shared/geometry_types.h"

namespace objects {

class TStreamOut {
 public:
  TStreamOut(TByteWriter& bytes, bool wide) : bytes_(bytes), wide_(wide) {}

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
