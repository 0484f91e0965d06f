// Properties of a stock's mesh that its tests check, each measured on the
// triangles alone: closed and consistently oriented, the enclosed volume,
// the grid's own volume, and how far the samples lie from the surface.
#pragma once

#include <array>
#include <vector>

#include "simulation/stock.h"
#include "simulation/stock_mesh.h"

namespace simulation {

using MeshTriangle = std::array<TMeshVertex, 3>;

class MeshCollector : public TMeshSink {
 public:
  void Triangle(const TMeshVertex& a, const TMeshVertex& b, const TMeshVertex& c) override {
    triangles.push_back({a, b, c});
  }
  std::vector<MeshTriangle> triangles;
};

// Edges that are not shared by exactly two triangles of opposite
// orientation (counted by their corners' coordinates, so that a T-junction
// leaves its long edge unpaired).
int UnpairedEdges(const std::vector<MeshTriangle>& mesh);

// Enclosed volume by the divergence theorem: positive when every triangle
// winds counter-clockwise seen from outside.
double EnclosedVolume(const std::vector<MeshTriangle>& mesh);

// The grid's own volume: each cell's area times the mean height of its four
// samples above the floor, heights below the floor counting as the floor.
double GridVolume(const TStock& stock);

// The largest distance from a sample (at its grid position, clamped to the
// floor) to the nearest triangle, measured in three dimensions.
double FarthestSample(const TStock& stock, const std::vector<MeshTriangle>& mesh);

}  // namespace simulation
