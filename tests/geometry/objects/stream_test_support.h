// Helpers of the toolpath stream tests: a composer of stream bytes written
// field by field (independent of the writer under test), a field-by-field
// comparison of two galaxies, and a temporary directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "geometry/objects/galaxy.h"
#include "shared/geometry_types.h"

namespace stream_test {

// Appends stream fields in the wide (5.0 and later) or narrow layout.
class TBytes {
 public:
  explicit TBytes(bool wide) : wide_(wide) {}

  TBytes& I16(int16_t v);
  TBytes& I32(int32_t v);
  TBytes& F32Bits(uint32_t bits);
  TBytes& F64(double v);
  TBytes& Raw(const void* data, size_t count);
  TBytes& Zeros(size_t count);
  // int32 wide, int16 narrow.
  TBytes& Word(int32_t v);
  TBytes& P64(double x, double y, double z);
  // Reference and Mark only in the wide layout.
  TBytes& Head(int32_t id, int32_t reference, int32_t kind, shared::TPoint3D start,
               shared::TPoint3D end, int32_t mark);
  // List tag, count, capacity and, narrow, the third word.
  TBytes& List(int32_t count, int32_t capacity);
  TBytes& List(int32_t count) { return List(count, count); }
  // Galaxy tag, header (version, 48 and 24 bytes of pattern), galaxy head and box.
  TBytes& GalaxyStart(double version);
  // A group record up to its root chain: head, name bytes, highlight,
  // visible, colour, box.
  TBytes& GroupStart(int32_t id, const std::string& name41, int16_t colour);
  // The wide group tail with a recognisable tool and parameter block.
  TBytes& GroupTail();
  // Chain record parts: head and level (then the sub-chain list follows),
  // and attribute, colour, box, orientation (then the entity lists follow).
  TBytes& ChainStart(int32_t id, int32_t level);
  TBytes& ChainMiddle(int32_t attribute, int32_t colour, int16_t orientation);
  // A whole chain without sub-chains whose main list holds `lines` lines;
  // empty lead lists in the wide layout.
  TBytes& SimpleChain(int32_t id, int32_t level, int lines);
  // Tag and record of a line.
  TBytes& LineItem(int32_t id, shared::TPoint3D from, shared::TPoint3D to);

  bool Wide() const { return wide_; }
  const std::vector<uint8_t>& Data() const { return bytes_; }
  size_t Size() const { return bytes_.size(); }

 private:
  bool wide_;
  std::vector<uint8_t> bytes_;
};

// A file with one group of one chain with `lines` lines, complete.
std::vector<uint8_t> OneGroupFile(bool wide, int lines);

// A wide file with every record kind: a group whose root chain has one
// sub-chain and, in its own lists, all six entities plus lead-in and lead-out.
std::vector<uint8_t> EveryRecordFile();
// Group "First": root with 3 lines, 1 lead-in line, a sub-chain with 2
// lines; group "Second" after it with 1 line.
std::vector<uint8_t> TwoGroupsWithEntities();

// A version 5.0 toolpath built in code that sets every field the stream
// carries: two groups, nested chains, all six entity kinds, lead lists, a
// five-axis line with a signalling NaN, a negative zero and a denormal axis.
std::unique_ptr<objects::TCommonGalaxy> SampleToolpath();
// What a version 4.0 stream keeps of a galaxy: header version 4.0, no
// Reference, Mark, lead lists or group tail (defaults instead).
void NarrowToVersion4(objects::TCommonGalaxy& galaxy);

// Byte patterns GroupTail writes.
uint8_t ParameterByte(size_t i);
uint8_t ToolByte(size_t i);
uint8_t HeaderByte(size_t i);

// Compares every field of the two trees, floats bit for bit; failures name
// the path of the differing field.
void ExpectSameGalaxy(const objects::TCommonGalaxy& expected, const objects::TCommonGalaxy& actual);

}  // namespace stream_test
