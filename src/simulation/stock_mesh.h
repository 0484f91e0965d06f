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

}  // namespace simulation
