// The simplified mesh checked by its properties alone: closed and
// consistently oriented, every sample within the tolerance (measured as a
// distance to the triangles), the volume within half a percent of the
// grid's, the same mesh on any number of threads; and hand-counted
// triangles where the shape allows.
#include "simulation/simplified_stock_mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "mesh_properties.h"
#include "shared/numerics.h"
#include "simulation/stl_writer.h"

namespace simulation {
namespace {

std::vector<MeshTriangle> MeshOf(const TSimplifiedStockMesh& mesh) {
  MeshCollector collector;
  mesh.Emit(collector);
  return collector.triangles;
}

std::vector<MeshTriangle> ExactMeshOf(const TStock& stock) {
  MeshCollector collector;
  EmitStockMesh(stock, collector);
  return collector.triangles;
}

// Sets every sample from a function of its position.
void Shape(TStock& stock, const std::function<float(double x, double y)>& height) {
  float* h = stock.MutableHeights();
  for (int32_t r = 0; r <= stock.GetCellsY(); ++r) {
    for (int32_t c = 0; c <= stock.GetCellsX(); ++c) {
      h[size_t(r) * size_t(stock.GetCellsX() + 1) + size_t(c)] = height(
          stock.GetStockMin().x + c * stock.GetCell(), stock.GetStockMin().y + r * stock.GetCell());
    }
  }
}

struct StockCase {
  const char* name;
  TPoint3D stockMin, stockMax;
  double cell;
  int32_t cellsX, cellsY;
  std::function<void(TStock&)> make;
};

const TToolGeometry kFlat6(1, 30, 0, 0, 6, 2, "", "");
const TToolGeometry kBall6(1, 30, 0, 3, 6, 2, "", "");

const StockCase kStocks[] = {
    // A pocket with vertical walls around an island, more than one tile
    // wide, one cell through the floor at a corner.
    {"SteepWalls",
     {0, 0, -8},
     {40, 30, 0},
     0.1,
     400,
     300,
     [](TStock& s) {
       s.SetTool(kFlat6);
       for (float y = 6; y <= 24; y += 4) {
         s.Stamp(6, y, -5);
         s.MoveTo(y > 10 && y < 20 ? 14 : 34, y, -5);
         if (y > 10 && y < 20) {
           s.Stamp(26, y, -5);
           s.MoveTo(34, y, -5);
         }
       }
       s.Stamp(40, 0, -9);
     }},
    // A V groove along a slanted line, its flanks steep, its bottom a
    // crease between grid lines.
    {"VGroove",
     {0, 0, -6},
     {30, 20, 0},
     0.1,
     300,
     200,
     [](TStock& s) {
       Shape(s, [](double x, double y) {
         const double distance = std::fabs(0.6 * x - 0.8 * y - 2);
         return float(-std::max(0.0, 4 - 3 * distance));
       });
     }},
    // One sample standing 5 mm above a flat top, one sunk to the floor.
    {"SingleSpike",
     {0, 0, -5},
     {10, 10, 0},
     0.1,
     100,
     100,
     [](TStock& s) {
       Shape(s, [](double x, double y) {
         const bool spike = std::fabs(x - 3.7) < 0.01 && std::fabs(y - 6.1) < 0.01;
         const bool pit = std::fabs(x - 7.2) < 0.01 && std::fabs(y - 2.3) < 0.01;
         return spike ? 5.0f : pit ? -5.0f : 0.0f;
       });
     }},
    // A ball-nose raster following a wave over two tiles by two.
    {"BallRaster",
     {0, 0, -10},
     {40, 30, 0},
     0.1,
     400,
     300,
     [](TStock& s) {
       s.SetTool(kBall6);
       for (float y = 0; y <= 30; y += 0.8f) {
         s.Stamp(-2, y, -2);
         for (float x = 0; x <= 42; x += 2) {
           s.MoveTo(x, y, float(-3 - 2 * std::sin(x / 7.0) * std::cos(y / 9.0)));
         }
       }
     }},
    // Heights that are all different: every sample is a vertex, the
    // triangulation meets every kind of collinear and cocircular point.
    {"Noise",
     {0, 0, -3},
     {30.5, 4, 0},
     0.1,
     305,
     40,
     [](TStock& s) {
       uint32_t state = 12345;
       Shape(s, [&](double, double) {
         state = state * 1664525u + 1013904223u;
         return float(-1.0 - (state >> 8) / double(1 << 24));
       });
     }},
    // The smallest grids: one cell, and a strip one cell wide and longer
    // than a tile, with a ridge along it.
    {"OneCell", {0, 0, -1}, {1, 1, 0}, 1, 1, 1, [](TStock&) {}},
    {"Strip",
     {0, 0, -2},
     {60, 0.1, 0},
     0.1,
     600,
     1,
     [](TStock& s) {
       Shape(s, [](double x, double) { return float(-1 + std::fabs(std::sin(x / 5))); });
     }},
    // Everything cut down to the floor and below: a top of no thickness.
    {"CutThrough",
     {0, 0, -2},
     {10, 8, 0},
     0.1,
     100,
     80,
     [](TStock& s) { Shape(s, [](double x, double) { return float(-2.5 - x / 10); }); }},
};

const double kTolerances[] = {0.001, 0.01, 0.1};

class SimplifiedMeshTest : public testing::TestWithParam<std::tuple<StockCase, double>> {
 protected:
  void SetUp() override {
    shared::SetEpsilon(1e-6);
    const StockCase& c = std::get<0>(GetParam());
    stock = TStock::Create(c.stockMin, c.stockMax, c.cell, c.cellsX, c.cellsY);
    ASSERT_NE(stock, nullptr);
    c.make(*stock);
  }
  double Tolerance() const { return std::get<1>(GetParam()); }
  std::unique_ptr<TStock> stock;
};

TEST_P(SimplifiedMeshTest, IsClosedWithinTheToleranceAndKeepsTheVolume) {
  const TSimplifiedStockMesh simplified(*stock, Tolerance(), 4);
  const auto mesh = MeshOf(simplified);
  EXPECT_EQ(UnpairedEdges(mesh), 0) << "of " << 3 * mesh.size() << " directed edges";
  // The tolerance kept is the one asked for, or less where the volume
  // needed it (the strip's ridge at 0.1); a little above it for the
  // rounding of the distance itself.
  EXPECT_LE(simplified.Tolerance(), Tolerance());
  EXPECT_LE(FarthestSample(*stock, mesh), simplified.Tolerance() * (1 + 1e-6));
  const double grid = GridVolume(*stock);
  EXPECT_NEAR(EnclosedVolume(mesh), grid, grid * TSimplifiedStockMesh::kVolumeShare);
  EXPECT_LE(mesh.size(), ExactMeshOf(*stock).size() * 2) << "never far more than the exact mesh";
}

TEST_P(SimplifiedMeshTest, IsTheSameOnAnyNumberOfThreads) {
  const auto one = MeshOf(TSimplifiedStockMesh(*stock, Tolerance(), 1));
  const auto many = MeshOf(TSimplifiedStockMesh(*stock, Tolerance(), 7));
  EXPECT_TRUE(one == many);
}

INSTANTIATE_TEST_SUITE_P(Stocks, SimplifiedMeshTest,
                         testing::Combine(testing::ValuesIn(kStocks),
                                          testing::ValuesIn(kTolerances)),
                         [](const auto& info) {
                           const double t = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::to_string(int(std::lround(t * 1000))) + "um";
                         });

std::unique_ptr<TStock> StockOf(const StockCase& c) {
  auto stock = TStock::Create(c.stockMin, c.stockMax, c.cell, c.cellsX, c.cellsY);
  c.make(*stock);
  return stock;
}

TEST(SimplifiedMesh, PlaneNeedsOnlyItsBorder) {
  // A sloped plane over 300 x 100 cells. The border keeps its four corners
  // and a point 256 cells along each long side (the sides are simplified in
  // pieces of a tile); the top is the four triangles between those six
  // points, and each of the six border edges gives two wall triangles and
  // one floor triangle.
  auto stock = TStock::Create({0, 0, -10}, {30, 10, 0}, 0.1, 300, 100);
  ASSERT_NE(stock, nullptr);
  Shape(*stock, [](double x, double y) { return float(-1 - 0.125 * x - 0.25 * y); });
  const auto mesh = MeshOf(TSimplifiedStockMesh(*stock, 0.001, 2));
  EXPECT_EQ(mesh.size(), 2u * 2 + 6 * 2 + 6);
  EXPECT_EQ(UnpairedEdges(mesh), 0);
}

TEST(SimplifiedMesh, SpikeTopIsAVertex) {
  const auto stock = StockOf(kStocks[2]);
  const auto mesh = MeshOf(TSimplifiedStockMesh(*stock, 0.01, 1));
  int corners = 0;
  for (const MeshTriangle& t : mesh) {
    for (const TMeshVertex& v : t) corners += v.z == 5.0f;
  }
  // The spike's vertex with its fan of triangles, and nothing else at 5.
  EXPECT_GE(corners, 3);
  EXPECT_LE(mesh.size(), 60u) << "a flat top with one spike and one pit needs few triangles";
}

TEST(SimplifiedMesh, SmoothReliefNeedsFarFewerTriangles) {
  const auto stock = StockOf(kStocks[3]);
  const size_t exact = ExactMeshOf(*stock).size();
  const size_t simplified = MeshOf(TSimplifiedStockMesh(*stock, 0.01, 4)).size();
  EXPECT_LT(simplified * 10, exact) << simplified << " of " << exact;
}

TEST(SimplifiedMesh, LargeToleranceOnAThinStockIsLoweredForTheVolume) {
  // Grooves 0.5 deep in a plate 1 thick: a tolerance of 0.6 would flatten
  // them and lose a third of the volume.
  auto stock = TStock::Create({0, 0, -1}, {20, 20, 0}, 0.1, 200, 200);
  ASSERT_NE(stock, nullptr);
  Shape(*stock, [](double x, double) { return std::fmod(x, 2.0) < 1.0 ? -0.5f : 0.0f; });
  const TSimplifiedStockMesh simplified(*stock, 0.6, 3);
  const auto mesh = MeshOf(simplified);
  EXPECT_LT(simplified.Tolerance(), 0.6);
  EXPECT_LE(FarthestSample(*stock, mesh), simplified.Tolerance() * (1 + 1e-6));
  const double grid = GridVolume(*stock);
  EXPECT_NEAR(EnclosedVolume(mesh), grid, grid * TSimplifiedStockMesh::kVolumeShare);
  EXPECT_EQ(UnpairedEdges(mesh), 0);
}

TEST(SimplifiedMesh, BinaryFileHoldsTheEmittedTriangles) {
  const auto stock = StockOf(kStocks[1]);
  const TSimplifiedStockMesh simplified(*stock, 0.01, 2);
  const auto mesh = MeshOf(simplified);
  std::ostringstream out;
  ASSERT_TRUE(WriteStockStl(simplified, TStlFormat::Binary, out));
  const std::string bytes = out.str();
  ASSERT_EQ(bytes.size(), 84 + 50 * mesh.size());
  uint32_t count = 0;
  std::memcpy(&count, bytes.data() + 80, 4);
  EXPECT_EQ(count, mesh.size());
  for (size_t i = 0; i < mesh.size(); ++i) {
    float corners[9];
    std::memcpy(corners, bytes.data() + 84 + 50 * i + 12, sizeof corners);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(corners[3 * k], mesh[i][size_t(k)].x);
      EXPECT_EQ(corners[3 * k + 1], mesh[i][size_t(k)].y);
      EXPECT_EQ(corners[3 * k + 2], mesh[i][size_t(k)].z);
    }
  }
}

}  // namespace
}  // namespace simulation
