// The machined stock as a closed triangle mesh, for export to mesh tools.
// The top surface takes the same cells and heights that TStock::Draw emits,
// two triangles per cell; heights below the floor are clamped to it, so a
// cut through the stock leaves a zero-thickness region, never a hole. Runs
// of flat cells at one height are merged into rectangles fanned from their
// centre, with every grid point of their border kept, so that no vertex of
// a neighbour lies inside one of their edges (no T-junctions). The four
// walls follow the border of the top surface down to the floor, and the
// floor is fanned from a point just off its centre. Every triangle winds
// counter-clockwise seen from outside.
#pragma once

#include <algorithm>
#include <span>

#include "simulation/stock.h"

namespace simulation {

struct TMeshVertex {
  float x = 0;
  float y = 0;
  float z = 0;
  bool operator==(const TMeshVertex&) const = default;
};

// Receives the triangles of a mesh one by one.
class TMeshSink {
 public:
  virtual ~TMeshSink() = default;
  virtual void Triangle(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c) = 0;
};

// Emits the stock's closed mesh, top rows first, then walls and floor.
// Triangles that single-precision coordinates make degenerate (two equal
// corners) are left out. Needs memory for one integer per grid column.
void EmitStockMesh(const TStock& stock, TMeshSink& sink);

// A grid point of the stock: column 0..CellsX, row 0..CellsY.
struct TGridPoint {
  int32_t column = 0;
  int32_t row = 0;
};

// The vertices of the stock's meshes: grid coordinates as Draw computes
// them, rounded to single; the top never below the floor.
class TStockMeshVertices {
 public:
  explicit TStockMeshVertices(const TStock& stock) : stock_(stock), floor_(stock.GetStockMin().z) {}
  float X(int32_t c) const { return float(stock_.GetStockMin().x + c * stock_.GetCell()); }
  float Y(int32_t r) const { return float(stock_.GetStockMin().y + r * stock_.GetCell()); }
  float Floor() const { return floor_; }
  float H(int32_t c, int32_t r) const { return std::max(stock_.HeightAt(c, r), floor_); }
  TMeshVertex Top(int32_t c, int32_t r) const { return {X(c), Y(r), H(c, r)}; }
  TMeshVertex Bottom(int32_t c, int32_t r) const { return {X(c), Y(r), floor_}; }

 private:
  const TStock& stock_;
  const float floor_;
};

// Passes the triangle on unless two of its corners are equal.
inline void EmitUnlessDegenerate(TMeshSink& sink, const TMeshVertex& a, const TMeshVertex& b,
                                 const TMeshVertex& c) {
  if (a == b || b == c || c == a) return;
  sink.Triangle(a, b, c);
}

// The walls from the top's border down to the floor, and the floor. border
// holds the grid points of the top's border edges, counter-clockwise seen
// from above from (0, 0), each edge along one side of the stock, the last
// edge closing back to the first point. Each edge gives a wall (two
// triangles) and a floor triangle to a point a quarter cell off the
// floor's centre, which lies on no grid line, so that no floor edge can
// coincide with an edge of a top at floor height.
void EmitWallsAndFloor(const TStock& stock, std::span<const TGridPoint> border, TMeshSink& sink);

}  // namespace simulation
