// Deviations classified against the tolerance, measured by line, coloured
// and reported, with hand-worked numbers.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "verify/deviation.h"
#include "verify/deviation_colour.h"
#include "verify/findings_json.h"

namespace verify {
namespace {

TEST(Deviation, DefaultToleranceIsHalfACellButAtLeastOneHundredth) {
  EXPECT_EQ(DefaultTolerance(0.1), 0.05);
  EXPECT_EQ(DefaultTolerance(0.01), 0.01);
  EXPECT_EQ(DefaultTolerance(0.005), 0.01);
}

TEST(Deviation, ClassesAtAndBeyondTheTolerance) {
  struct Case {
    double deviation;
    TDeviationClass kind;
  };
  const Case kCases[] = {{-0.2, TDeviationClass::Gouge},    {-0.1, TDeviationClass::Within},
                         {0.0, TDeviationClass::Within},    {0.1, TDeviationClass::Within},
                         {0.1001, TDeviationClass::Excess}, {-0.1001, TDeviationClass::Gouge}};
  for (const Case& c : kCases)
    EXPECT_EQ(ClassifyDeviation(c.deviation, 0.1), c.kind) << c.deviation;
}

TEST(Deviation, GougesOnePerLineDeepestFirstAndExcessSummed) {
  // A 4 x 1 cell grid (5 x 2 samples) of cell 0.5, part flat at -1.
  const TSampleGrid grid{10, 20, 0.5, 4, 1, -5};
  TPartSurface part;
  part.Low.assign(10, -1.0f);
  part.High.assign(10, -1.0f);
  // Sample 8 lies beside a step up to -0.5, so its cut at -0.75 is right.
  part.High[8] = -0.5f;
  const std::vector<float> cut = {-1.0f,  -1.3f, -1.8f, -1.0f,  -0.5f,   // row 0
                                  -1.05f, -1.2f, -1.0f, -0.75f, -1.4f};  // row 1
  const std::vector<int32_t> lines = {1, 7, 7, 2, 0, 3, 9, 2, 0, 9};
  TVerifyFindings findings;
  MeasureDeviations(cut, part, lines, grid, 0.1, findings);
  ASSERT_EQ(findings.Gouges.size(), 2u);
  EXPECT_EQ(findings.Gouges[0].Line, 7);
  EXPECT_NEAR(findings.Gouges[0].Depth, 0.8, 1e-6);
  EXPECT_EQ(findings.Gouges[0].X, 11);
  EXPECT_EQ(findings.Gouges[0].Y, 20);
  EXPECT_EQ(findings.Gouges[0].Area, 0.5);
  EXPECT_EQ(findings.Gouges[1].Line, 9);
  EXPECT_NEAR(findings.Gouges[1].Depth, 0.4, 1e-6);
  EXPECT_EQ(findings.Gouges[1].X, 12);
  EXPECT_EQ(findings.Gouges[1].Y, 20.5);
  // Excess: 0.5 at (12, 20) only.
  EXPECT_NEAR(findings.Excess.Max, 0.5, 1e-6);
  EXPECT_EQ(findings.Excess.X, 12);
  EXPECT_EQ(findings.Excess.Y, 20);
  EXPECT_NEAR(findings.Excess.Volume, 0.5 * 0.25, 1e-6);
  EXPECT_EQ(findings.Excess.Area, 0.25);
}

TEST(DeviationColour, RedBelowGreenWithinBlueAboveDarkerFartherOut) {
  const double tolerance = 0.05, range = 1;
  const TRgb deepGouge = DeviationColour(-1, tolerance, range);
  const TRgb lightGouge = DeviationColour(-0.06, tolerance, range);
  const TRgb within = DeviationColour(0.04, tolerance, range);
  const TRgb excess = DeviationColour(0.5, tolerance, range);
  EXPECT_GT(deepGouge[0], 2 * deepGouge[1]);
  EXPECT_GT(lightGouge[0], lightGouge[2]);
  EXPECT_GT(within[1], within[0]);
  EXPECT_GT(within[1], within[2]);
  EXPECT_GT(excess[2], excess[0]);
  auto brightness = [](const TRgb& c) { return int(c[0]) + c[1] + c[2]; };
  EXPECT_LT(brightness(deepGouge), brightness(lightGouge));
  EXPECT_LT(brightness(DeviationColour(2, tolerance, range)), brightness(excess));
  EXPECT_EQ(DeviationColour(5, tolerance, range), DeviationColour(1, tolerance, range));
}

TEST(DeviationColour, LegendRunsFromExcessToGougeThroughTheTolerance) {
  const std::vector<TLegendStop> stops = DeviationLegend(0.05, 0.4);
  ASSERT_EQ(stops.size(), 5u);
  EXPECT_EQ(stops[0].Deviation, 0.4);
  EXPECT_EQ(stops[1].Deviation, 0.05);
  EXPECT_EQ(stops[2].Deviation, 0);
  EXPECT_EQ(stops[4].Deviation, -0.4);
  EXPECT_EQ(stops[2].Colour, DeviationColour(0, 0.05, 0.4));
  EXPECT_GT(stops[1].Colour[2], stops[1].Colour[1]);  // just above the band: blue
  EXPECT_GT(stops[3].Colour[0], stops[3].Colour[1]);  // just below it: red
  EXPECT_EQ(DeviationRange(0.01, 0.05), 0.1);
}

TEST(FindingsJson, HoldsEveryKeyWithItsValue) {
  TVerifyFindings findings;
  findings.Cell = 0.1;
  findings.Tolerance = 0.05;
  findings.HasPart = true;
  findings.Gouges.push_back({12, 0.42, 3.5, 4.5, 0.03});
  findings.Excess = {0.7, 1, 2, 5.5, 11};
  findings.Collisions.push_back({30, TCollisionKind::Holder, 1.25, 7, 8});
  findings.Air = {4, 120, 0.3, 0.25};
  findings.Tools.push_back({2, 1500, 3000, 17});
  const nlohmann::json report = nlohmann::json::parse(FindingsJson(findings));
  EXPECT_EQ(report["units"], "mm");
  EXPECT_EQ(report["cell"], 0.1);
  EXPECT_EQ(report["tolerance"], 0.05);
  EXPECT_EQ(report["gouges"][0]["line"], 12);
  EXPECT_EQ(report["gouges"][0]["depth"], 0.42);
  EXPECT_EQ(report["gouges"][0]["area"], 0.03);
  EXPECT_EQ(report["excess"]["max"], 0.7);
  EXPECT_EQ(report["excess"]["volume"], 5.5);
  EXPECT_EQ(report["collisions"][0]["kind"], "holder");
  EXPECT_EQ(report["collisions"][0]["depth"], 1.25);
  EXPECT_EQ(report["air"]["moves"], 4);
  EXPECT_EQ(report["air"]["share"], 0.25);
  EXPECT_EQ(report["tools"][0]["max_rate_line"], 17);

  findings.HasPart = false;
  findings.Gouges.clear();
  const nlohmann::json withoutPart = nlohmann::json::parse(FindingsJson(findings));
  EXPECT_TRUE(withoutPart["excess"].is_null());
  EXPECT_TRUE(withoutPart["gouges"].empty());
}

}  // namespace
}  // namespace verify

namespace verify {
namespace {

TEST(DeviationColour, EverySampleColouredOnTheRangeOfTheLargestDeviation) {
  TPartSurface part;
  part.Low = {-1, -1, -1, -1};
  part.High = {-1, -1, -1, 0};
  const std::vector<float> cut = {-1.0f, -1.8f, -0.4f, -0.5f};
  const TDeviationColours colours = DeviationColours(cut, part, 0.1);
  EXPECT_NEAR(colours.Range, 0.8, 1e-6);
  ASSERT_EQ(colours.Colours.size(), 4u);
  EXPECT_EQ(colours.Colours[0], DeviationColour(0, 0.1, colours.Range));
  EXPECT_EQ(colours.Colours[1], DeviationColour(-0.8, 0.1, colours.Range));
  EXPECT_EQ(colours.Colours[2], DeviationColour(0.6, 0.1, colours.Range));
  EXPECT_EQ(colours.Colours[3], DeviationColour(0, 0.1, colours.Range));  // within its step
}

}  // namespace
}  // namespace verify
