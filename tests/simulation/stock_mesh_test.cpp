#include "simulation/stock_mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "mesh_properties.h"
#include "shared/numerics.h"
#include "simulation/stl_writer.h"
#include "support/cutter_tools.h"

namespace simulation {
namespace {

using Triangle = MeshTriangle;

std::vector<Triangle> MeshOf(const TStock& stock) {
  MeshCollector collector;
  EmitStockMesh(stock, collector);
  return collector.triangles;
}

void ExpectClosedAndOriented(const std::vector<Triangle>& mesh) {
  EXPECT_EQ(UnpairedEdges(mesh), 0) << "of " << 3 * mesh.size() << " directed edges";
}

using test_support::Ball;
using test_support::Flat;

struct MeshCase {
  const char* name;
  TPoint3D stockMin, stockMax;
  double cell;
  int32_t cellsX, cellsY;
  std::function<void(TStock&)> cut;
};

void PrintTo(const MeshCase& c, std::ostream* out) { *out << c.name; }

const MeshCase kCases[] = {
    {"Uncut", {0, 0, -5}, {10, 6, 0}, 0.5, 20, 12, [](TStock&) {}},
    {"OneCell", {0, 0, -1}, {1, 1, 0}, 1, 1, 1, [](TStock&) {}},
    {"FlatPocketWithIsland",
     {0, 0, -10},
     {20, 20, 0},
     0.25,
     80,
     80,
     [](TStock& s) {
       static const TToolGeometry tool = Flat(4);
       s.SetTool(tool);
       for (float y = 4; y <= 16; y += 1.5f) {
         s.Stamp(4, y, -3);
         s.MoveTo(16, y, -3);
       }
       s.Stamp(10, 10, 1);  // above the top: cuts nothing
     }},
    {"BallSweepsAcrossTheBorder",
     {-5, -5, -8},
     {5, 5, 0},
     0.2,
     50,
     50,
     [](TStock& s) {
       static const TToolGeometry tool = Ball(3);
       s.SetTool(tool);
       s.Stamp(-6, -2, -2);
       s.MoveTo(6, 1, -1);
       s.MoveTo(0, 6, -4);
     }},
    {"CutThroughTheFloor",
     {0, 0, -2},
     {12, 8, 0},
     0.25,
     48,
     32,
     [](TStock& s) {
       static const TToolGeometry tool = Flat(3);
       s.SetTool(tool);
       s.Stamp(3, 4, -3);  // below the floor
       s.MoveTo(9, 4, -3);
       s.Stamp(12, 0, -5);  // through the floor at a corner
     }},
    {"WholeWidthSlotAtTheFloor",
     {0, 0, -2},
     {8, 8, 0},
     0.5,
     16,
     16,
     [](TStock& s) {
       static const TToolGeometry tool = Flat(2);
       s.SetTool(tool);
       s.Stamp(-1, 4, -2);
       s.MoveTo(9, 4, -2);
     }},
    // The extent is not a whole number of cells: the grid ends before the
    // far corner, and the mesh closes at the last sample column.
    {"ExtentNotAWholeNumberOfCells",
     {0, 0, -4},
     {62.5, 10, 0},
     1,
     62,
     10,
     [](TStock& s) {
       static const TToolGeometry tool = Ball(4);
       s.SetTool(tool);
       s.Stamp(61, 5, -1);
     }},
};

class StockMeshTest : public testing::TestWithParam<MeshCase> {
 protected:
  void SetUp() override {
    shared::SetEpsilon(1e-6);
    const MeshCase& c = GetParam();
    stock = TStock::Create(c.stockMin, c.stockMax, c.cell, c.cellsX, c.cellsY);
    ASSERT_NE(stock, nullptr);
    c.cut(*stock);
  }
  std::unique_ptr<TStock> stock;
};

TEST_P(StockMeshTest, EveryEdgeIsSharedByTwoOppositeTriangles) {
  ExpectClosedAndOriented(MeshOf(*stock));
}

TEST_P(StockMeshTest, EnclosedVolumeIsTheGridVolume) {
  const double grid = GridVolume(*stock);
  EXPECT_NEAR(EnclosedVolume(MeshOf(*stock)), grid, grid * 0.005);
}

TEST_P(StockMeshTest, TopTakesTheCutHeightsClampedToTheFloor) {
  // A vertex on a grid point is the sample there (clamped to the floor) or
  // the floor below it; any other vertex is a fan centre, inside a flat cell
  // whose corners all have its height, or the floor's hub.
  const double floor = stock->GetStockMin().z, cell = stock->GetCell();
  auto clamped = [&](int c, int r) {
    return float(std::max(double(stock->HeightAt(c, r)), floor));
  };
  int onGrid = 0;
  for (const Triangle& t : MeshOf(*stock)) {
    for (const TMeshVertex& v : t) {
      const double u = (v.x - stock->GetStockMin().x) / cell,
                   w = (v.y - stock->GetStockMin().y) / cell;
      const int c = int(std::lround(u)), r = int(std::lround(w));
      ASSERT_TRUE(c >= 0 && c <= stock->GetCellsX() && r >= 0 && r <= stock->GetCellsY());
      if (std::fabs(u - c) < 1e-3 && std::fabs(w - r) < 1e-3) {
        ++onGrid;
        if (v.z != float(floor)) {
          EXPECT_EQ(v.z, clamped(c, r)) << c << "," << r;
        }
        continue;
      }
      if (v.z == float(floor)) continue;
      const int c0 = int(std::floor(u)), r0 = int(std::floor(w));
      for (const auto& [dc, dr] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        EXPECT_EQ(v.z, clamped(c0 + dc, r0 + dr)) << u << "," << w;
      }
    }
  }
  EXPECT_GT(onGrid, 0);
}

INSTANTIATE_TEST_SUITE_P(Stocks, StockMeshTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StockMesh, UncutStockIsEightTrianglesPerBorderSegment) {
  // The flat top becomes one fan (one triangle per border segment), each
  // border segment adds two wall triangles and one floor triangle.
  const auto stock = TStock::Create({0, 0, -5}, {10, 6, 0}, 0.5, 20, 12);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(CountStockMeshTriangles(*stock), 4u * 2 * (20 + 12));
}

TEST(StockMesh, SlopedCellsKeepTwoTrianglesEach) {
  // A ball groove along x leaves no flat cell in its band; the cells there
  // are split along the diagonal from their first corner, as Draw's quads.
  const auto stock = TStock::Create({0, 0, -5}, {4, 4, 0}, 1, 4, 4);
  ASSERT_NE(stock, nullptr);
  const TToolGeometry tool = Ball(4);
  stock->SetTool(tool);
  stock->Stamp(2, 2, -1);
  const auto mesh = MeshOf(*stock);
  const TMeshVertex v0{1, 1, stock->HeightAt(1, 1)}, v1{2, 1, stock->HeightAt(2, 1)},
      v2{2, 2, stock->HeightAt(2, 2)}, v3{1, 2, stock->HeightAt(1, 2)};
  EXPECT_NE(std::find(mesh.begin(), mesh.end(), Triangle{v0, v1, v2}), mesh.end());
  EXPECT_NE(std::find(mesh.begin(), mesh.end(), Triangle{v0, v2, v3}), mesh.end());
}

// Reads a binary STL back: the header, the count and every record.
struct BinaryFile {
  std::string header;
  uint32_t count = 0;
  std::vector<std::array<float, 12>> records;
};

BinaryFile ReadBinary(const std::string& bytes) {
  BinaryFile file;
  if (bytes.size() < 84) return file;
  file.header = bytes.substr(0, 80);
  std::memcpy(&file.count, bytes.data() + 80, 4);
  for (size_t at = 84; at + 50 <= bytes.size(); at += 50) {
    std::array<float, 12> record;
    std::memcpy(record.data(), bytes.data() + at, sizeof record);
    file.records.push_back(record);
  }
  return file;
}

std::unique_ptr<TStock> GroovedStock() {
  auto stock = TStock::Create({0, 0, -5}, {10, 10, 0}, 0.25, 40, 40);
  static const TToolGeometry tool = Ball(3);
  stock->SetTool(tool);
  stock->Stamp(2, 2, -2);
  stock->MoveTo(8, 7, -1);
  return stock;
}

TEST(StlWriter, BinaryHoldsTheMeshWithOutwardUnitNormals) {
  shared::SetEpsilon(1e-6);
  const auto stock = GroovedStock();
  const auto mesh = MeshOf(*stock);
  std::ostringstream out;
  ASSERT_TRUE(WriteStockStl(*stock, TStlFormat::Binary, out));
  const std::string bytes = out.str();
  const BinaryFile file = ReadBinary(bytes);
  EXPECT_NE(file.header.substr(0, 5), "solid");
  ASSERT_EQ(file.count, mesh.size());
  ASSERT_EQ(bytes.size(), 84 + 50 * mesh.size());
  for (size_t i = 0; i < mesh.size(); ++i) {
    const auto& r = file.records[i];
    const Triangle& t = mesh[i];
    for (int v = 0; v < 3; ++v) {
      EXPECT_EQ(r[3 + 3 * v], t[v].x);
      EXPECT_EQ(r[4 + 3 * v], t[v].y);
      EXPECT_EQ(r[5 + 3 * v], t[v].z);
    }
    // The normal has unit length and points to where the corners wind
    // counter-clockwise.
    const double ux = t[1].x - t[0].x, uy = t[1].y - t[0].y, uz = t[1].z - t[0].z;
    const double vx = t[2].x - t[0].x, vy = t[2].y - t[0].y, vz = t[2].z - t[0].z;
    const double cross[3] = {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    const double length = std::hypot(cross[0], cross[1], cross[2]);
    EXPECT_NEAR(std::hypot(r[0], r[1], r[2]), 1, 1e-6) << i;
    EXPECT_NEAR((r[0] * cross[0] + r[1] * cross[1] + r[2] * cross[2]) / length, 1, 1e-6) << i;
  }
  // Walls and floor face away from the stock.
  EXPECT_GT(EnclosedVolume(mesh), 0);
}

TEST(StlWriter, AsciiHoldsTheSameTrianglesAsBinary) {
  shared::SetEpsilon(1e-6);
  const auto stock = GroovedStock();
  std::ostringstream binary, ascii;
  ASSERT_TRUE(WriteStockStl(*stock, TStlFormat::Binary, binary));
  ASSERT_TRUE(WriteStockStl(*stock, TStlFormat::Ascii, ascii));
  const BinaryFile file = ReadBinary(binary.str());

  std::istringstream in(ascii.str());
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "solid machined_stock");
  std::vector<float> numbers;
  size_t facets = 0;
  std::string last;
  while (std::getline(in, line)) {
    last = line;
    const size_t start = line.find_first_not_of(' ');
    const std::string keyword = line.substr(start, line.find(' ', start) - start);
    if (keyword == "facet") ++facets;
    if (keyword != "facet" && keyword != "vertex") continue;
    std::istringstream words(line.substr(line.rfind(keyword == "facet" ? "normal" : "vertex") + 6));
    for (std::string word; words >> word;) {
      float value = 0;
      const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
      EXPECT_EQ(result.ptr, word.data() + word.size()) << word;
      numbers.push_back(value);
    }
  }
  EXPECT_EQ(last, "endsolid machined_stock");
  ASSERT_EQ(facets, file.count);
  ASSERT_EQ(numbers.size(), 12 * facets);
  for (size_t i = 0; i < facets; ++i) {
    for (int k = 0; k < 12; ++k) EXPECT_EQ(numbers[12 * i + k], file.records[i][k]) << i;
  }
}

TEST(StlWriter, FailingStreamIsReported) {
  shared::SetEpsilon(1e-6);
  const auto stock = GroovedStock();
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(WriteStockStl(*stock, TStlFormat::Binary, out));
  EXPECT_FALSE(WriteStockStl(*stock, TStlFormat::Ascii, out));
}

}  // namespace
}  // namespace simulation
