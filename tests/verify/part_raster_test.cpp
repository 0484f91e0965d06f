// The part's surface on the grid, against heights worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "verify/part_raster.h"

namespace verify {
namespace {

// Adds the two triangles of the quad a, b, c, d (counter-clockwise).
void AddQuad(TPartMesh& mesh, shared::TPoint3D a, shared::TPoint3D b, shared::TPoint3D c,
             shared::TPoint3D d) {
  const int32_t first = int32_t(mesh.Nodes.size());
  for (const auto& p : {a, b, c, d}) mesh.Nodes.push_back(p);
  for (const int32_t k : {0, 1, 2, 0, 2, 3}) mesh.Triangles.push_back(first + k);
}

// A box's top and its four walls (the bottom is never highest).
TPartMesh Box(double x0, double y0, double x1, double y1, double z0, double z1) {
  TPartMesh mesh;
  AddQuad(mesh, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1});
  AddQuad(mesh, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1});
  AddQuad(mesh, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1});
  AddQuad(mesh, {x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1});
  AddQuad(mesh, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1});
  return mesh;
}

size_t IndexOf(const TSampleGrid& grid, int32_t column, int32_t row) {
  return size_t(row) * size_t(grid.CellsX + 1) + size_t(column);
}

float Low(const TPartSurface& surface, const TSampleGrid& grid, int32_t column, int32_t row) {
  return surface.Low[IndexOf(grid, column, row)];
}

float High(const TPartSurface& surface, const TSampleGrid& grid, int32_t column, int32_t row) {
  return surface.High[IndexOf(grid, column, row)];
}

TEST(PartRaster, BoxTopOverItsInsideFloorElsewhereAndBothOnItsWalls) {
  // Cells of 1 from 0 to 20; the box's walls lie on the samples at 5 and 15.
  const TSampleGrid grid{0, 0, 1, 20, 20, -10};
  const TPartSurface surface =
      RasterisePart(Box(5, 5, 15, 15, -10, -2), {}, grid, ProbeReach(1, 0.5));
  for (int32_t row = 0; row <= 20; ++row) {
    for (int32_t column = 0; column <= 20; ++column) {
      const bool inside = column > 5 && column < 15 && row > 5 && row < 15;
      const bool onWall = !inside && column >= 5 && column <= 15 && row >= 5 && row <= 15;
      EXPECT_EQ(Low(surface, grid, column, row), inside ? -2.0f : -10.0f) << column << "," << row;
      EXPECT_EQ(High(surface, grid, column, row), inside || onWall ? -2.0f : -10.0f)
          << column << "," << row;
    }
  }
  EXPECT_EQ(ProbeReach(1, 0.5), 0.5);
  EXPECT_EQ(ProbeReach(1, 0.1), 0.1);
}

TEST(PartRaster, OffsetMovesThePartAndASampleOnAStepTakesItsFoot) {
  // A 2-high step on a 1-high slab: the slab spans x 0..10, the step x 4..6.
  TPartMesh mesh = Box(0, 0, 10, 10, -5, -1);
  const TPartMesh step = Box(4, 0, 6, 10, -1, 1);
  const int32_t first = int32_t(mesh.Nodes.size());
  mesh.Nodes.insert(mesh.Nodes.end(), step.Nodes.begin(), step.Nodes.end());
  for (const int32_t index : step.Triangles) mesh.Triangles.push_back(first + index);
  const TSampleGrid grid{0, 0, 0.5, 40, 20, -5};
  const TPartSurface surface = RasterisePart(mesh, {3, 0, 0}, grid, 0.25);
  // Shifted by 3: the slab spans x 3..13, the step x 7..9.
  struct Expected {
    int32_t column;
    float low, high;
  };
  const Expected kSamples[] = {
      {4, -5, -5},   // x 2, beside it
      {6, -5, -1},   // x 3, its outer wall
      {10, -1, -1},  // x 5, the slab
      {14, -1, 1},   // x 7, the step's wall
      {16, 1, 1},    // x 8, on the step
      {18, -1, 1},   // x 9, the step's other wall
      {26, -5, -1},  // x 13
      {28, -5, -5},  // x 14
  };
  for (const Expected& e : kSamples) {
    EXPECT_EQ(Low(surface, grid, e.column, 10), e.low) << e.column;
    EXPECT_EQ(High(surface, grid, e.column, 10), e.high) << e.column;
  }
  EXPECT_EQ(DeviationFrom(0.5, -1, 1), 0);
  EXPECT_EQ(DeviationFrom(1.5, -1, 1), 0.5);
  EXPECT_EQ(DeviationFrom(-1.5, -1, 1), -0.5);
}

TEST(PartRaster, SlopeIsInterpolatedAndTheHighestOfTwoLayersWins) {
  // A ramp z = x / 4 over 0..8, and under it a flat sheet at z = 0.5 that
  // shows only where the ramp is lower.
  TPartMesh mesh;
  AddQuad(mesh, {0, 0, 0}, {8, 0, 2}, {8, 8, 2}, {0, 8, 0});
  AddQuad(mesh, {0, 0, 0.5}, {8, 0, 0.5}, {8, 8, 0.5}, {0, 8, 0.5});
  const TSampleGrid grid{0, 0, 0.5, 16, 16, -3};
  // Probes a quarter beside each sample: the range is the ramp's rise over
  // a quarter either way, or the sheet where that is higher.
  const TPartSurface surface = RasterisePart(mesh, {}, grid, 0.25);
  for (int32_t column = 1; column < 16; ++column) {
    const double x = column * 0.5;
    EXPECT_NEAR(Low(surface, grid, column, 7), std::max((x - 0.25) / 4, 0.5), 1e-6) << x;
    EXPECT_NEAR(High(surface, grid, column, 7), std::max((x + 0.25) / 4, 0.5), 1e-6) << x;
  }
}

}  // namespace
}  // namespace verify
