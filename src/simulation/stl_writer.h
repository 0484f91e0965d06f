// STL files of the machined stock: binary (little-endian, the usual 80-byte
// header, a triangle count and 50 bytes per triangle) or ASCII. The mesh is
// written as it is made; nothing but the stream's buffer is held.
#pragma once

#include <cstdint>
#include <ostream>

#include "simulation/simplified_stock_mesh.h"
#include "simulation/stock.h"

namespace simulation {

enum class TStlFormat { Binary, Ascii };

// Number of triangles of the stock's mesh (a pass that writes nothing).
uint64_t CountStockMeshTriangles(const TStock& stock);

// Writes the stock's closed mesh with outward unit normals. False when the
// mesh has more triangles than a binary file can count or the stream
// failed.
bool WriteStockStl(const TStock& stock, TStlFormat format, std::ostream& out);
// The same for a simplified mesh of the stock.
bool WriteStockStl(const TSimplifiedStockMesh& mesh, TStlFormat format, std::ostream& out);

}  // namespace simulation
