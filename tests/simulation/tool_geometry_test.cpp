#include "simulation/tool_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "shared/numerics.h"
#include "shared/settings.h"

namespace simulation {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

TToolGeometry MakeTool(float h, float a, float c, float d, int16_t flutes = 1) {
  return TToolGeometry(1, h, a, c, d, flutes, "", "");
}

struct ShapeCase {
  const char* name;
  float h, a, c, d;
  double flankHeight, flankRadius, maxRadius;
};

class ToolShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ToolShape, DerivedDimensions) {
  const ShapeCase& s = GetParam();
  const TToolGeometry tool = MakeTool(s.h, s.a, s.c, s.d);
  EXPECT_NEAR(tool.FlankHeight, s.flankHeight, 1e-6);
  EXPECT_NEAR(tool.FlankRadius, s.flankRadius, 1e-6);
  EXPECT_NEAR(tool.MaxRadius(), s.maxRadius, 1e-6);
  EXPECT_DOUBLE_EQ(tool.CornerRadius2, double(s.c) * s.c);
  EXPECT_FALSE(tool.CutsNothing());
}

// Along the corner and the flank, below the cutting height, the two profile
// functions undo each other.
TEST_P(ToolShape, RadiusAndHeightAreInverse) {
  const ShapeCase& s = GetParam();
  const TToolGeometry tool = MakeTool(s.h, s.a, s.c, s.d);
  for (double h = 0.05; h < s.h; h += 0.25) {
    const double r = tool.RadiusAtHeight(h);
    if (r <= tool.FlankRadius - tool.CornerRadius * tool.CosA) continue;  // flat bottom
    if (tool.TanA == 0 && h > tool.FlankHeight) continue;                 // upright flank
    EXPECT_NEAR(tool.ProfileHeight(r), h, 1e-6) << "h=" << h;
  }
}

TEST_P(ToolShape, NegativeAndClampedHeights) {
  const ShapeCase& s = GetParam();
  const TToolGeometry tool = MakeTool(s.h, s.a, s.c, s.d);
  for (double h : {0.0, 0.3, 1.0, 2.5}) {
    EXPECT_EQ(tool.RadiusAtHeight(-h), tool.RadiusAtHeight(h));
  }
  EXPECT_EQ(tool.RadiusAtHeight(s.h + 7), tool.MaxRadius());
  EXPECT_EQ(tool.ProfileHeight(-1.25), tool.ProfileHeight(1.25));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ToolShape,
    testing::Values(
        ShapeCase{"Flat", 20, 0, 0, 10, 0, 5, 5}, ShapeCase{"Ball", 20, 0, 3, 6, 3, 3, 3},
        ShapeCase{"TaperedBall", 10, 10, 1, 2, 1 - std::sin(10 * kDeg), std::cos(10 * kDeg),
                  std::cos(10 * kDeg) + (10 - (1 - std::sin(10 * kDeg))) * std::tan(10 * kDeg)},
        ShapeCase{"BullNose", 10, 30, 1, 4, 0.5, 2 + 0.5 * std::tan(30 * kDeg),
                  2 + 0.5 * std::tan(30 * kDeg) + 9.5 * std::tan(30 * kDeg)},
        ShapeCase{"VShaped", 10, 45, 0, 0, 0, 0, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToolGeometry, FlatBottomHasZeroProfile) {
  const TToolGeometry tool = MakeTool(20, 0, 0, 10);
  for (double r : {0.0, 1.0, 2.5, 4.999, 5.0}) EXPECT_EQ(tool.ProfileHeight(r), 0) << r;
}

TEST(ToolGeometry, BallNoseProfile) {
  const TToolGeometry tool = MakeTool(20, 0, 3, 6);
  EXPECT_TRUE(tool.IsBall());
  EXPECT_NEAR(tool.RadiusAtHeight(1), std::sqrt(5.0), 1e-12);
  EXPECT_NEAR(tool.ProfileHeight(2), 3 - std::sqrt(5.0), 1e-12);
}

TEST(ToolGeometry, BullNoseCornerCentre) {
  const TToolGeometry tool = MakeTool(10, 30, 1, 4);
  EXPECT_FALSE(tool.IsBall());
  EXPECT_NEAR(tool.FlankRadius - tool.CornerRadius * tool.CosA, 1.422650, 1e-6);
  EXPECT_EQ(tool.ProfileHeight(1.4), 0);  // still on the flat bottom
}

TEST(ToolGeometry, VShapedFlankFollowsTheAngle) {
  const TToolGeometry tool = MakeTool(10, 45, 0, 0);
  for (double h : {0.5, 3.0, 9.0}) EXPECT_NEAR(tool.RadiusAtHeight(h), h, 1e-12);
  EXPECT_NEAR(tool.RadiusAtHeight(25), 10, 1e-12);
  for (double r : {0.5, 3.0}) EXPECT_DOUBLE_EQ(tool.ProfileHeight(r), r * tool.CotA);
}

TEST(ToolGeometry, BallTestUsesTolerance) {
  EXPECT_TRUE(MakeTool(10, 0, 3.0001f, 6).IsBall());
  EXPECT_FALSE(MakeTool(10, 0, 3.0002f, 6).IsBall());
}

// The driver builds every tool this way before assigning the record.
TEST(ToolGeometry, AllZeroTool) {
  const TToolGeometry tool(0, 0, 0, 0, 0, 0, "", "");
  EXPECT_STREQ(tool.Label, "");
  EXPECT_EQ(tool.AngleRad, 0);
  EXPECT_EQ(tool.SinA, 0);
  EXPECT_EQ(tool.CosA, 1);
  EXPECT_EQ(tool.TanA, 0);
  EXPECT_EQ(tool.CotA, std::sin(1.5707963267948966) / std::cos(1.5707963267948966));
  EXPECT_GT(tool.CotA, 1e16);
  EXPECT_EQ(tool.FlankHeight, 0);
  EXPECT_EQ(tool.FlankRadius, 0);
  EXPECT_EQ(tool.CornerRadius2, 0);
  EXPECT_EQ(tool.MaxRadius(), 0);
  EXPECT_FALSE(tool.CutsNothing());
}

struct BadCase {
  const char* name;
  float h, a, c, d;
};

class UnusableTool : public testing::TestWithParam<BadCase> {};

// Without a usable shape the tool measures 0 everywhere instead of NaN.
TEST_P(UnusableTool, MeasuresNothing) {
  const BadCase& b = GetParam();
  const TToolGeometry tool = MakeTool(b.h, b.a, b.c, b.d);
  EXPECT_TRUE(tool.CutsNothing());
  EXPECT_EQ(tool.MaxRadius(), 0);
  for (double v : {0.0, 0.5, 2.0, 50.0}) {
    EXPECT_EQ(tool.RadiusAtHeight(v), 0);
    EXPECT_EQ(tool.ProfileHeight(v), 0);
  }
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Records, UnusableTool,
                         testing::Values(BadCase{"NegativeHeight", -5, 0, 3, 6},
                                         BadCase{"NegativeCorner", 10, 0, -1, 6},
                                         BadCase{"NegativeDiameter", 10, 0, 0, -6},
                                         BadCase{"NegativeAngle", 10, -10, 0, 6},
                                         BadCase{"RightAngle", 10, 90, 0, 6},
                                         BadCase{"NaNDiameter", 10, 0, 0, kNaN},
                                         BadCase{"InfiniteHeight", kInf, 0, 0, 6},
                                         BadCase{"InfiniteCorner", 10, 0, kInf, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LabelCase {
  float h, a, c, d;
  int16_t flutes;
  int32_t unitDecimals;
  const char* label;
};

class ToolLabel : public testing::TestWithParam<LabelCase> {
 protected:
  void TearDown() override { shared::UnitDecimals = saved_; }
  int32_t saved_ = shared::UnitDecimals;
};

TEST_P(ToolLabel, DescribesTheDimensions) {
  const LabelCase& l = GetParam();
  shared::UnitDecimals = l.unitDecimals;
  EXPECT_STREQ(MakeTool(l.h, l.a, l.c, l.d, l.flutes).Label, l.label);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ToolLabel,
    testing::Values(LabelCase{25, 0, 3, 6, 2, 3, " H25 C3 D6 #F2"},
                    LabelCase{2.5f, 45, 0.125f, 1, 1, 3, " H2.5 A45 C0.125 D1"},
                    LabelCase{10, 0, 0.12345f, 0.5f, 1, 3, " H10 C0.123 D0.5"},
                    LabelCase{10, 0, 0.12345f, 0.5f, 1, 4, " H10 C0.1235 D0.5"},
                    LabelCase{100, 0, 0, 10, 4, 3, " H100 D10 #F4"},
                    LabelCase{1e-6f, 1e-6f, 0, 2e-6f, 1, 3, " D0"},
                    LabelCase{-5, -1, -2, -3, -2, 3, ""},
                    // Each number keeps at most 10 characters, the label 40.
                    LabelCase{123456.789f, 0, 0, 1, 1, 3, " H123456.789 D1"},
                    LabelCase{1e10f, 1e10f, 1e10f, 1e10f, 9, 3,
                              " H1000000000 A1000000000 C1000000000 D10"}));

TEST(ToolGeometry, CreateKeepsGivenTexts) {
  const std::string longText(60, 'x');
  const TToolGeometry tool(3, 10, 0, 0, 6, 2, longText, "Spare");
  EXPECT_EQ(std::string(tool.Label), std::string(40, 'x'));
  EXPECT_STREQ(tool.Name, "Spare");
  EXPECT_EQ(tool.ToolType, 3);
  EXPECT_EQ(tool.Flutes, 2);
}

TEST(ToolGeometry, AssignCopiesTheRecord) {
  shared::TToolRecord record;
  record.ToolType = 7;
  record.H = 25;
  record.A = 10;
  record.C = 1;
  record.D = 2;
  record.Flutes = 3;
  std::memset(record.Label, 'L', sizeof(record.Label));  // no terminating zero
  std::strcpy(record.Name, "Finisher");
  const TToolGeometry tool = TToolGeometry::FromRecord(record);
  EXPECT_EQ(tool.ToolType, 7);
  EXPECT_EQ(tool.Height, 25);
  EXPECT_EQ(tool.Angle, 10);
  EXPECT_EQ(tool.CornerRadius, 1);
  EXPECT_EQ(tool.Diameter, 2);
  EXPECT_EQ(tool.Flutes, 3);
  EXPECT_EQ(std::string(tool.Label), std::string(40, 'L'));
  EXPECT_STREQ(tool.Name, "Finisher");
  EXPECT_NEAR(tool.FlankRadius, std::cos(10 * kDeg), 1e-6);  // derived fields refreshed
}

TEST(ToolGeometry, AssignKeepsAnEmptyLabel) {
  shared::TToolRecord record;
  record.H = 25;
  record.D = 6;
  TToolGeometry tool(0, 1, 0, 0, 1, 0, "old", "old");
  tool.Assign(record);
  EXPECT_STREQ(tool.Label, "");
  EXPECT_STREQ(tool.Name, "");
}

}  // namespace
}  // namespace simulation
