// Properties every cut of the stock must have, checked on paths and tools
// chosen to exercise the stamp, the sweep and the profile table: a cut never
// raises a sample, a deeper or wider tool never leaves more stock, cutting a
// motion twice changes nothing, and a lone plunge leaves the tool's profile.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "shared/numerics.h"
#include "simulation/stock.h"
#include "simulation/tool_geometry.h"

namespace simulation {
namespace {

constexpr double kCell = 0.5;

// A 12 x 12 stock, top at 0, floor at -20.
std::unique_ptr<TStock> MakeStock() {
  return TStock::Create({0, 0, -20}, {12, 12, 0}, kCell, 24, 24);
}

std::vector<float> Heights(const TStock& stock) {
  return {stock.GetHeights().begin(), stock.GetHeights().end()};
}

struct ToolCase {
  const char* name;
  float height, angle, corner, diameter;
};

const ToolCase kTools[] = {
    {"Flat4", 20, 0, 0, 4}, {"Ball6", 20, 0, 3, 6},        {"Bull6", 20, 0, 1, 6},
    {"V45", 4, 45, 0, 0},   {"TaperedBall", 20, 10, 1, 2}, {"Flat2.6", 20, 0, 0, 2.6f},
};

TToolGeometry Make(const ToolCase& t) {
  return TToolGeometry(1, t.height, t.angle, t.corner, t.diameter, 2, "", "");
}

struct Step {
  bool stamp;
  float x, y, z;
};

// Plunges, level and sloped motions, diagonals, a motion over the border
// and one straight down; heights are multiples of 1/8, so that a path moved
// down by a multiple of 1/8 keeps every difference exact.
const std::vector<Step> kPath = {
    {true, 3.1f, 3.3f, -1},       {false, 8.6f, 3.3f, -1},     {false, 8.6f, 9.1f, -2.5f},
    {false, 2.35f, 6.2f, -0.75f}, {false, 13.5f, 7.4f, -1.5f}, {false, 6.1f, 6.1f, -1.5f},
    {false, 6.1f, 6.1f, -3.125f}, {true, 10.2f, 1.7f, -0.5f},  {false, -1.3f, 11.2f, -0.25f},
};

void Cut(TStock& stock, const std::vector<Step>& path, float drop = 0) {
  for (const Step& s : path) {
    if (s.stamp) {
      stock.Stamp(s.x, s.y, s.z - drop);
    } else {
      stock.MoveTo(s.x, s.y, s.z - drop);
    }
  }
}

// Counts the samples of a that stand above those of b.
int Higher(const std::vector<float>& a, const std::vector<float>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) count += a[i] > b[i];
  return count;
}

class StockProperty : public testing::TestWithParam<ToolCase> {
 protected:
  void SetUp() override { shared::SetEpsilon(1e-6); }
};

TEST_P(StockProperty, ACutNeverRaisesASample) {
  const TToolGeometry tool = Make(GetParam());
  auto stock = MakeStock();
  stock->SetTool(tool);
  std::vector<float> before = Heights(*stock);
  for (const Step& s : kPath) {
    Cut(*stock, {s});
    const std::vector<float> after = Heights(*stock);
    ASSERT_EQ(Higher(after, before), 0) << s.x << "," << s.y << "," << s.z;
    before = after;
  }
  EXPECT_NE(before, std::vector<float>(before.size(), 0.0f));  // the path cuts
}

TEST_P(StockProperty, ADeeperToolNeverLeavesMoreStock) {
  const TToolGeometry tool = Make(GetParam());
  auto shallow = MakeStock();
  shallow->SetTool(tool);
  Cut(*shallow, kPath);
  for (float drop : {0.125f, 0.5f, 1.25f}) {
    auto deep = MakeStock();
    deep->SetTool(tool);
    Cut(*deep, kPath, drop);
    const std::vector<float> deepHeights = Heights(*deep), shallowHeights = Heights(*shallow);
    EXPECT_EQ(Higher(deepHeights, shallowHeights), 0) << "drop " << drop;
    EXPECT_NE(deepHeights, shallowHeights) << "drop " << drop;
  }
}

TEST_P(StockProperty, CuttingAMotionTwiceChangesNothing) {
  const TToolGeometry tool = Make(GetParam());
  auto stock = MakeStock();
  stock->SetTool(tool);
  Cut(*stock, kPath);
  const std::vector<float> once = Heights(*stock);
  // The same path again from its first point; and each motion once more.
  Cut(*stock, kPath);
  EXPECT_EQ(Heights(*stock), once);
  for (size_t i = 1; i < kPath.size(); ++i) {
    const Step& from = kPath[i - 1];
    stock->Stamp(from.x, from.y, from.z);
    Cut(*stock, {kPath[i]});
    ASSERT_EQ(Heights(*stock), once) << "motion " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, StockProperty, testing::ValuesIn(kTools), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) c = c == '.' ? '_' : c;
  return name;
});

// Tools of one diameter, each containing the next: a flat end, a bull nose,
// a ball. The one that contains another never leaves more stock.
TEST(StockContainment, ABlunterToolNeverLeavesMoreStock) {
  shared::SetEpsilon(1e-6);
  const TToolGeometry flat(1, 20, 0, 0, 6, 2, "", "");
  const TToolGeometry bull(1, 20, 0, 1.5f, 6, 2, "", "");
  const TToolGeometry ball(1, 20, 0, 3, 6, 2, "", "");
  std::vector<std::vector<float>> results;
  for (const TToolGeometry* tool : {&flat, &bull, &ball}) {
    auto stock = MakeStock();
    stock->SetTool(*tool);
    Cut(*stock, kPath);
    results.push_back(Heights(*stock));
  }
  EXPECT_EQ(Higher(results[0], results[1]), 0);
  EXPECT_EQ(Higher(results[1], results[2]), 0);
  EXPECT_NE(results[0], results[2]);
}

// Flat end mills whose radii are whole numbers of cells, along paths
// parallel to the axes that keep their steps clear of the midpoints between
// samples: a wider mill never leaves more stock.
TEST(StockContainment, AWiderFlatMillNeverLeavesMoreStock) {
  shared::SetEpsilon(1e-6);
  const std::vector<Step> path = {{true, 2.1f, 3.1f, -1},  {false, 9.1f, 3.1f, -1},
                                  {false, 9.1f, 8.6f, -2}, {false, 3.6f, 8.6f, -0.5f},
                                  {true, 6.1f, 6.1f, -3},  {false, 6.1f, 6.1f, -4}};
  std::vector<float> previous;
  for (float diameter : {1.0f, 2.0f, 3.0f, 5.0f}) {
    const TToolGeometry tool(1, 20, 0, 0, diameter, 2, "", "");
    auto stock = MakeStock();
    stock->SetTool(tool);
    Cut(*stock, path);
    const std::vector<float> heights = Heights(*stock);
    if (!previous.empty()) {
      EXPECT_EQ(Higher(heights, previous), 0) << "D " << diameter;
      EXPECT_NE(heights, previous) << "D " << diameter;
    }
    previous = heights;
  }
}

struct ProfileCase {
  const char* name;
  float height, angle, corner, diameter;
  double radius;
  // The surface height above the tip at r from the axis, written out for
  // each shape.
  double (*profile)(double r);
};

double FlatProfile(double) { return 0; }
double BallProfile(double r) { return 3 - std::sqrt(9 - r * r); }
double BullProfile(double r) {  // corner 1 from r = 2 on
  return r <= 2 ? 0 : 1 - std::sqrt(1 - (r - 2) * (r - 2));
}
double VProfile(double r) { return r; }  // 45 degrees

// A lone plunge at a sample, deeper than any tool reaches from its tip: each
// sample within the radius stands at the tip plus the profile at a radius
// within a quarter cell of its own (the table's spacing is half a cell),
// or at most three quarters of a cell less next to the rim, where the table
// ends. On the axis row and column the table's radii fall on the samples,
// so there the profile is met exactly. Samples beyond the radius keep the
// top.
TEST(StockPlunge, HeightsFollowTheToolsProfile) {
  shared::SetEpsilon(1e-6);
  const ProfileCase cases[] = {
      {"Flat", 20, 0, 0, 4, 2, FlatProfile},
      {"Ball", 20, 0, 3, 6, 3, BallProfile},
      {"Bull", 20, 0, 1, 6, 3, BullProfile},
      {"V", 4, 45, 0, 0, 4, VProfile},
  };
  constexpr float kTip = -6;
  for (const ProfileCase& p : cases) {
    const TToolGeometry tool(1, p.height, p.angle, p.corner, p.diameter, 2, "", "");
    auto stock = MakeStock();
    stock->SetTool(tool);
    ASSERT_NEAR(stock->GetToolRadius(), p.radius, 1e-12) << p.name;
    stock->Stamp(6, 6, kTip);
    int onAxis = 0;
    for (int r = 0; r <= 24; ++r) {
      for (int c = 0; c <= 24; ++c) {
        const double dx = c * kCell - 6, dy = r * kCell - 6;
        const double d = std::hypot(dx, dy);
        const double h = stock->HeightAt(c, r);
        if (d > p.radius) {
          EXPECT_EQ(h, 0) << p.name << " " << c << "," << r;
          continue;
        }
        const double low = p.profile(std::max(0.0, d - 0.75 * kCell)) + kTip;
        const double high = p.profile(std::min(p.radius, d + 0.25 * kCell)) + kTip;
        EXPECT_GE(h, low - 1e-5) << p.name << " " << c << "," << r;
        EXPECT_LE(h, high + 1e-5) << p.name << " " << c << "," << r;
        if ((dx == 0 || dy == 0) && d < p.radius - kCell / 2) {
          EXPECT_NEAR(h, p.profile(d) + kTip, 1e-5) << p.name << " axis " << c << "," << r;
          ++onAxis;
        }
      }
    }
    EXPECT_GT(onAxis, 8) << p.name;
  }
}

}  // namespace
}  // namespace simulation
