#include "simulation/stl_writer.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "simulation/stock_mesh.h"

namespace simulation {
namespace {

static_assert(std::endian::native == std::endian::little, "binary STL is little-endian");

// The name in the ASCII file and the start of the binary header. A binary
// header must not begin with "solid", which readers take for ASCII.
constexpr char kSolidName[] = "machined_stock";
constexpr size_t kHeaderSize = 80;

TMeshVertex UnitNormal(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c) {
  const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
  const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(length > 0)) return {};
  return {float(nx / length), float(ny / length), float(nz / length)};
}

class TriangleCounter : public TMeshSink {
 public:
  void Triangle(const TMeshVertex&, const TMeshVertex&, const TMeshVertex&) override { ++count; }
  uint64_t count = 0;
};

class BinaryStl : public TMeshSink {
 public:
  explicit BinaryStl(std::ostream& out) : out_(out) {}
  void Triangle(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c) override {
    const TMeshVertex normal = UnitNormal(a, b, c);
    // Twelve singles and the attribute word, packed as the format lays
    // them out (no padding).
    std::array<char, 50> record{};
    const TMeshVertex* parts[] = {&normal, &a, &b, &c};
    for (int i = 0; i < 4; ++i) {
      const float xyz[3] = {parts[i]->x, parts[i]->y, parts[i]->z};
      std::memcpy(record.data() + 12 * i, xyz, sizeof xyz);
    }
    out_.write(record.data(), record.size());
  }

 private:
  std::ostream& out_;
};

class AsciiStl : public TMeshSink {
 public:
  explicit AsciiStl(std::ostream& out) : out_(out) {}
  void Triangle(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c) override {
    Line("  facet normal", UnitNormal(a, b, c));
    out_ << "    outer loop\n";
    Line("      vertex", a);
    Line("      vertex", b);
    Line("      vertex", c);
    out_ << "    endloop\n  endfacet\n";
  }

 private:
  // Shortest round-trip form of each single, independent of the locale.
  void Line(const char* keyword, const TMeshVertex& v) {
    char text[96];
    char* end = text;
    for (const float value : {v.x, v.y, v.z}) {
      *end++ = ' ';
      end = std::to_chars(end, text + sizeof text, value).ptr;
    }
    *end++ = '\n';
    out_ << keyword;
    out_.write(text, end - text);
  }

  std::ostream& out_;
};

// Writes the mesh that emit passes to its sink; a binary file needs the
// count first, so a counting pass runs ahead of the writing one: the file
// never has to be held or rewound.
template <class EmitMesh>
bool WriteStl(const EmitMesh& emit, TStlFormat format, std::ostream& out) {
  if (format == TStlFormat::Ascii) {
    out << "solid " << kSolidName << '\n';
    AsciiStl ascii(out);
    emit(ascii);
    out << "endsolid " << kSolidName << '\n';
  } else {
    TriangleCounter counter;
    emit(counter);
    if (counter.count > std::numeric_limits<uint32_t>::max()) return false;
    std::array<char, kHeaderSize> header{};
    std::memcpy(header.data(), kSolidName, sizeof kSolidName - 1);
    out.write(header.data(), header.size());
    const uint32_t count32 = uint32_t(counter.count);
    out.write(reinterpret_cast<const char*>(&count32), sizeof count32);
    BinaryStl binary(out);
    emit(binary);
  }
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace

uint64_t CountStockMeshTriangles(const TStock& stock) {
  TriangleCounter counter;
  EmitStockMesh(stock, counter);
  return counter.count;
}

bool WriteStockStl(const TStock& stock, TStlFormat format, std::ostream& out) {
  return WriteStl([&](TMeshSink& sink) { EmitStockMesh(stock, sink); }, format, out);
}

bool WriteStockStl(const TSimplifiedStockMesh& mesh, TStlFormat format, std::ostream& out) {
  return WriteStl([&](TMeshSink& sink) { mesh.Emit(sink); }, format, out);
}

}  // namespace simulation
