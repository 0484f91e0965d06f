// Runs simhost's stl and render commands on the samples as a user would.
// The mesh file read back is closed, faces outwards, holds the volume of
// the height grid `simhost heights` reports, in far fewer triangles than
// the grid has cells. The pictures colour the uncut top and each depth as
// their legend says.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "support/heights_file.h"
#include "support/picture_share.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kPocket = std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim";
const std::string kPocketGrid = "--stock 0,0,-20,100,70,0 --count 500";

class SimhostCommands : public testing::Test {
 protected:
  // Runs simhost in the scratch folder with its own settings; the exit
  // status. The arguments are separated by spaces; a part in single quotes
  // may hold spaces.
  int Run(const std::string& arguments) {
    const host_test::ProgramRun run = folder_.Run(SIMHOST_PATH, host_test::Words(arguments));
    errors_ = run.err;
    return run.status;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  host_test::ScratchFolder folder_;
  fs::path dir_{folder_.Work()};
  std::string errors_;  // the last run's standard error
};

using Vertex = std::tuple<float, float, float>;
using Triangle = std::array<Vertex, 3>;

std::vector<Triangle> ParseBinary(const std::string& bytes, uint32_t& count) {
  std::vector<Triangle> mesh;
  count = 0;
  if (bytes.size() < 84) return mesh;
  std::memcpy(&count, bytes.data() + 80, 4);
  for (size_t at = 84; at + 50 <= bytes.size(); at += 50) {
    float f[12];
    std::memcpy(f, bytes.data() + at, sizeof f);
    mesh.push_back(
        {Vertex{f[3], f[4], f[5]}, Vertex{f[6], f[7], f[8]}, Vertex{f[9], f[10], f[11]}});
  }
  return mesh;
}

// The grid of `simhost heights`: each cell's area times the mean of its
// four heights above the floor (the floor where a height is below it).
double GridVolume(const std::string& bytes, double floor) {
  const std::optional<test_support::THeightsFile> grid = test_support::ParseHeightsFile(bytes);
  if (!grid) return -1;
  auto at = [&](int c, int r) { return std::max(double(grid->At(c, r)), floor) - floor; };
  double volume = 0;
  for (int r = 0; r < grid->CellsY; ++r) {
    for (int c = 0; c < grid->CellsX; ++c)
      volume += at(c, r) + at(c + 1, r) + at(c + 1, r + 1) + at(c, r + 1);
  }
  return volume / 4 * grid->Cell * grid->Cell;
}

// Edges not shared by exactly two triangles of opposite orientation, and
// the enclosed volume.
struct MeshCheck {
  int unpaired = 0;
  double volume = 0;
};

MeshCheck CheckMesh(const std::vector<Triangle>& mesh) {
  std::map<std::pair<Vertex, Vertex>, int> directed;
  MeshCheck check;
  for (const Triangle& t : mesh) {
    for (int i = 0; i < 3; ++i) ++directed[{t[i], t[(i + 1) % 3]}];
    const auto [ax, ay, az] = t[0];
    const auto [bx, by, bz] = t[1];
    const auto [cx, cy, cz] = t[2];
    check.volume += (double(ax) * (double(by) * cz - double(bz) * cy) -
                     double(ay) * (double(bx) * cz - double(bz) * cx) +
                     double(az) * (double(bx) * cy - double(by) * cx)) /
                    6;
  }
  for (const auto& [edge, n] : directed) {
    const auto reverse = directed.find({edge.second, edge.first});
    if (n != 1 || reverse == directed.end() || reverse->second != 1) ++check.unpaired;
  }
  return check;
}

TEST_F(SimhostCommands, PocketIsAClosedMeshOfTheGridVolumeAndSmall) {
  ASSERT_EQ(Run("heights '" + kPocket + "' " + kPocketGrid + " -o pocket.bin"), 0) << errors_;
  const double grid = GridVolume(Read("pocket.bin"), -20);
  // Two triangles for each of the 357 x 250 cells would be the plain mesh;
  // the flat top and pocket floors make the exact one less than a fifth of
  // that, and simplifying to 0.01 mm a small part of the exact one.
  const size_t plainTriangles = 2 * 357 * 250;
  uint32_t exactCount = 0;
  for (const std::string tolerance : {"", " --tolerance 0.01"}) {
    ASSERT_EQ(Run("stl '" + kPocket + "' " + kPocketGrid + " -o pocket.stl" + tolerance), 0)
        << errors_;
    const std::string bytes = Read("pocket.stl");
    uint32_t count = 0;
    const std::vector<Triangle> mesh = ParseBinary(bytes, count);
    ASSERT_EQ(bytes.size(), 84 + 50 * size_t(count)) << tolerance;
    ASSERT_EQ(mesh.size(), count) << tolerance;
    const MeshCheck check = CheckMesh(mesh);
    EXPECT_EQ(check.unpaired, 0) << tolerance;
    EXPECT_NEAR(check.volume, grid, grid * 0.005) << tolerance;
    if (tolerance.empty()) {
      EXPECT_LT(count, plainTriangles / 5);
      exactCount = count;
    } else {
      EXPECT_LT(count, exactCount / 5) << "of " << exactCount;
    }
  }
}

TEST_F(SimhostCommands, AsciiOnRequest) {
  ASSERT_EQ(Run("stl '" + kPocket + "' " + kPocketGrid + " -o pocket.stl --ascii"), 0) << errors_;
  const std::string text = Read("pocket.stl");
  EXPECT_EQ(text.rfind("solid ", 0), 0u);
  EXPECT_NE(text.find("endsolid"), std::string::npos);
}

TEST_F(SimhostCommands, FailuresLeaveNoFile) {
  const struct {
    std::string arguments;
    int status;
  } cases[] = {
      {"stl '" + kPocket + "' " + kPocketGrid, 2},                                // no -o
      {"stl '" + kPocket + "' " + kPocketGrid + " -o pocket.stl --view top", 2},  // render's option
      {"stl '" + kPocket + "' " + kPocketGrid + " -o missing/pocket.stl", 2},     // no such folder
      {"stl '" + kPocket + "' --stock 0,0,-20,0,70,0 --count 500 -o pocket.stl", 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(c.arguments), c.status) << c.arguments;
    if (c.status == 2) {
      EXPECT_FALSE(errors_.empty()) << c.arguments;
    }
    for (const auto& entry : fs::directory_iterator(dir_)) {
      EXPECT_EQ(entry.path().filename().string().find("pocket.stl"), std::string::npos)
          << c.arguments;
    }
  }
}

TEST_F(SimhostCommands, RenderTakesViewsInAnyCaseAndOnlyPngFiles) {
  const struct {
    std::string options;
    int status;
  } cases[] = {
      {"-o p.png --view FRONT", 0},
      {"-o p.png --view Right", 0},
      {"-o p.PNG --view top", 0},
      {"-o p.png --view iso", 0},
      {"-o p.png --view side", 2},
      {"-o p.jpg", 2},
      {"-o png", 2},
      {"-o p.png.bmp", 2},
  };
  for (const auto& c : cases) {
    fs::remove_all(dir_ / "p.png");
    fs::remove_all(dir_ / "p.PNG");
    EXPECT_EQ(Run("render '" + kPocket + "' " + kPocketGrid + " --size 64x48 " + c.options),
              c.status)
        << c.options;
    EXPECT_EQ(fs::exists(dir_ / "p.png") || fs::exists(dir_ / "p.PNG"), c.status == 0) << c.options;
  }
}

TEST_F(SimhostCommands, TopViewColoursTheUncutTopAndTheDeepestFloorAsTheLegend) {
  // The pocket's floor, 6 below the top, is the deepest cut and the end of
  // a scale of 0 to 6: the last colour of the ramp, lit in full as it is
  // flat. The rim and the islands are the uncut grey. The raster finish
  // leaves nothing uncut.
  const QColor uncut(214, 214, 208), deepest(84, 52, 138);
  ASSERT_EQ(Run("render '" + kPocket + "' " + kPocketGrid + " --view top -o top.png"), 0)
      << errors_;
  const QImage pocket((dir_ / "top.png").string().c_str());
  ASSERT_FALSE(pocket.isNull());
  EXPECT_GT(test_support::ShareOf(pocket, uncut), 0.1);
  EXPECT_GT(test_support::ShareOf(pocket, deepest), 0.15);

  const std::string raster = std::string(TORVIX_EXAMPLES_DIR) + "/raster.sim";
  ASSERT_EQ(Run("render '" + raster + "' --stock 0,0,-12,80,60,0 --count 480 --view TOP -o r.png"),
            0)
      << errors_;
  const QImage finish((dir_ / "r.png").string().c_str());
  ASSERT_FALSE(finish.isNull());
  EXPECT_LT(test_support::ShareOf(finish, uncut), 0.002);  // the legend's swatch only
}

TEST_F(SimhostCommands, AxesAddTheirColoursToThePicture) {
  const QColor xAxis(217, 26, 26);
  for (const bool axes : {false, true}) {
    ASSERT_EQ(Run("render '" + kPocket + "' " + kPocketGrid + " --size 400x300 -o a.png" +
                  (axes ? " --axes" : "")),
              0)
        << errors_;
    const QImage picture((dir_ / "a.png").string().c_str());
    if (axes) {
      EXPECT_GT(test_support::ShareOf(picture, xAxis), 0.0002);
    } else {
      EXPECT_EQ(test_support::ShareOf(picture, xAxis), 0);
    }
  }
}

}  // namespace
