// Splines: G5 and G5.1 (Bézier curves of their control points) and the
// NURBS block G5.2 ... G5.3, cut as lines within 0.005 mm of the curve.
// The curves are worked out here a second way: Bernstein polynomials for
// the Béziers and the Cox-de Boor basis functions for the NURBS.
#include <cmath>
#include <functional>
#include <numbers>

#include "gcode_test_support.h"

namespace {

struct TXY {
  double X, Y;
};

using TCurve = std::function<TXY(double)>;  // over [0, 1]

TXY Bezier(const std::vector<TXY>& p, double t) {
  const size_t n = p.size() - 1;
  TXY sum{0, 0};
  for (size_t i = 0; i <= n; ++i) {
    const double b = std::tgamma(double(n) + 1) /
                     (std::tgamma(double(i) + 1) * std::tgamma(double(n - i) + 1)) *
                     std::pow(t, double(i)) * std::pow(1 - t, double(n - i));
    sum.X += b * p[i].X;
    sum.Y += b * p[i].Y;
  }
  return sum;
}

double Basis(size_t i, int k, double u, const std::vector<double>& knots) {
  if (k == 1) {
    const bool last = u == knots.back() && knots[i + 1] == knots.back() && knots[i] < knots[i + 1];
    return (knots[i] <= u && u < knots[i + 1]) || last ? 1 : 0;
  }
  double value = 0;
  if (knots[i + k - 1] > knots[i])
    value += (u - knots[i]) / (knots[i + k - 1] - knots[i]) * Basis(i, k - 1, u, knots);
  if (knots[i + k] > knots[i + 1])
    value += (knots[i + k] - u) / (knots[i + k] - knots[i + 1]) * Basis(i + 1, k - 1, u, knots);
  return value;
}

// LinuxCNC's clamped knots for the points of order k, over [0, 1].
TXY Nurbs(const std::vector<TXY>& p, const std::vector<double>& w, int k, double t) {
  const size_t n = p.size() - 1;
  std::vector<double> knots;
  for (size_t i = 0; i <= n + size_t(k); ++i)
    knots.push_back(i < size_t(k) ? 0
                    : i <= n      ? double(i - size_t(k) + 1)
                                  : double(n - size_t(k) + 2));
  const double u = t * knots.back();
  TXY sum{0, 0};
  double weight = 0;
  for (size_t i = 0; i <= n; ++i) {
    const double b = Basis(i, k, u, knots) * w[i];
    sum.X += b * p[i].X;
    sum.Y += b * p[i].Y;
    weight += b;
  }
  return {sum.X / weight, sum.Y / weight};
}

double DistanceToSegment(TXY p, const shared::TPoint3D& a, const shared::TPoint3D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length2 = dx * dx + dy * dy;
  const double t =
      length2 > 0 ? std::clamp(((p.X - a.x) * dx + (p.Y - a.y) * dy) / length2, 0.0, 1.0) : 0;
  return std::hypot(p.X - (a.x + t * dx), p.Y - (a.y + t * dy));
}

struct TSplineCase {
  const char* Name;
  const char* Program;
  size_t FirstMotion;  // the curve's lines begin here
  TCurve Curve;
  double Z;
};

class SplinesTest : public testing::TestWithParam<TSplineCase> {};

// Every point of the curve lies within 0.005 mm of the lines, every corner
// of the lines lies on the curve, and the lines end where the program says.
TEST_P(SplinesTest, LinesFollowTheCurveWithinTolerance) {
  const TSplineCase& c = GetParam();
  const gcode::TGcodeProgram program = gcode_test::Run(c.Program);
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_GT(program.Motions.size(), c.FirstMotion + 4);
  std::vector<gcode::TMotion> lines(program.Motions.begin() + long(c.FirstMotion),
                                    program.Motions.end());
  const TXY start = c.Curve(0), end = c.Curve(1);
  EXPECT_NEAR(lines.front().From.x, start.X, 1e-9);
  EXPECT_NEAR(lines.front().From.y, start.Y, 1e-9);
  EXPECT_NEAR(lines.back().To.x, end.X, 1e-12);
  EXPECT_NEAR(lines.back().To.y, end.Y, 1e-12);
  std::vector<TXY> samples;
  for (int i = 0; i <= 20000; ++i) samples.push_back(c.Curve(i / 20000.0));
  double worst = 0;
  for (const TXY& s : samples) {
    double nearest = 1e9;
    for (const gcode::TMotion& m : lines)
      nearest = std::min(nearest, DistanceToSegment(s, m.From, m.To));
    worst = std::max(worst, nearest);
  }
  EXPECT_LE(worst, 0.005 + 1e-9);
  for (const gcode::TMotion& m : lines) {
    EXPECT_FALSE(m.Rapid);
    EXPECT_EQ(m.Kind, gcode::TMotion::TKind::Line);
    EXPECT_EQ(m.To.z, c.Z);
    double nearest = 1e9;
    for (size_t i = 1; i < samples.size(); ++i) {
      const shared::TPoint3D a{samples[i - 1].X, samples[i - 1].Y, 0},
          b{samples[i].X, samples[i].Y, 0};
      nearest = std::min(nearest, DistanceToSegment({m.To.x, m.To.y}, a, b));
    }
    EXPECT_LE(nearest, 1e-6);  // the samples' chords, not the tolerance
  }
}

const TSplineCase kSplineCases[] = {
    // The reference's curvy N, scaled to millimetres that show the tolerance.
    {"cubic", "G0 Z-1\nF100 G5 I0 J30 P0 Q-30 X10 Y10\n", 1,
     [](double t) {
       return Bezier({{0, 0}, {0, 30}, {10, -20}, {10, 10}}, t);
     },
     -1},
    // A second N that leaves as the first arrived: its I, J are -(P, Q) of the first.
    {"cubic_series", "F100 G5 I0 J30 P0 Q-30 X10 Y10\nG5 P0 Q-30 X20 Y20\n", 0,
     [](double t) {
       return t < 0.5 ? Bezier({{0, 0}, {0, 30}, {10, -20}, {10, 10}}, 2 * t)
                      : Bezier({{10, 10}, {10, 40}, {20, -10}, {20, 20}}, 2 * t - 1);
     },
     0},
    // The reference's parabola through the origin, from X-20 Y40 to X20 Y40.
    {"quadratic", "G0 X-20 Y40\nF100 G5.1 X20 I20 J-80\n", 1,
     [](double t) {
       return Bezier({{-20, 40}, {0, -40}, {20, 40}}, t);
     },
     0},
    {"quadratic_inch", "G20 G0 X-1 Y2\nF10 G5.1 X1 I1 J-4\n", 1,
     [](double t) {
       return Bezier({{-25.4, 50.8}, {0, -50.8}, {25.4, 50.8}}, t);
     },
     0},
    // The reference's NURBS, in tens of millimetres, with the weight 2 at its end.
    {"nurbs", "G0 X0 Y0\nF100\nG5.2 P1 L3\nX0 Y10 P1\nX20 Y20 P1\nX20 Y0 P1\nX0 Y0 P2\nG5.3\n", 0,
     [](double t) {
       return Nurbs({{0, 0}, {0, 10}, {20, 20}, {20, 0}, {0, 0}}, {1, 1, 1, 1, 2}, 3, t);
     },
     0},
    {"nurbs_order_four_first_point_on_the_g5_2_line",
     "F100 G5.2 X10 Y30 L4\nX30 Y30\nX40 Y0\nX60 Y10 P3\nG5.3\n", 0,
     [](double t) {
       return Nurbs({{0, 0}, {10, 30}, {30, 30}, {40, 0}, {60, 10}}, {1, 1, 1, 1, 3}, 4, t);
     },
     0},
};

INSTANTIATE_TEST_SUITE_P(Gcode, SplinesTest, testing::ValuesIn(kSplineCases),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TSplineError {
  const char* Name;
  const char* Program;
  const char* Error;
};

class SplineErrorsTest : public testing::TestWithParam<TSplineError> {};

TEST_P(SplineErrorsTest, FailOnTheirLine) {
  EXPECT_EQ(gcode_test::ErrorOf(gcode_test::Run(GetParam().Program)), GetParam().Error);
}

const TSplineError kSplineErrors[] = {
    {"not_in_xy", "F100 G18 G5.1 X1 I1\n", "p.ngc:1: G5.1 needs the XY plane (G17)"},
    {"z_word", "F100 G5.1 X1 Y1 Z1 I1\n",
     "p.ngc:1: G5.1 cannot move Z: splines stay at their height"},
    {"cubic_without_q", "F100 G5 I1 J1 P1 X2\n", "p.ngc:1: G5 needs both P and Q"},
    {"cubic_half_of_i_j", "F100 G5 I1 P1 Q1 X2\n", "p.ngc:1: G5 needs both I and J, or neither"},
    {"quadratic_without_control", "F100 G5.1 X2 Y1\n",
     "p.ngc:1: G5.1 needs a control point offset I or J"},
    {"end_without_start", "G5.3\n", "p.ngc:1: G5.3 without G5.2 first"},
    {"too_few_points", "F100 G5.2 L4\nX1 Y1\nX2 Y0\nG5.3\n",
     "p.ngc:4: the NURBS of G5.2 on line 1 has fewer control points than its order L4"},
    {"point_without_y", "F100 G5.2\nX1 Y1\nX2\n",
     "p.ngc:3: a control point of G5.2 needs both X and Y"},
    {"weight_zero", "F100 G5.2\nX1 Y1 P0\n", "p.ngc:2: G5.2 weight P must be above zero"},
    {"no_motion_mode_after", "F100 G5.2\nX1 Y1\nX2 Y0\nG5.3\nX5\n",
     "p.ngc:5: axis words without a motion mode (G0, G1, G2, G3 or a canned cycle)"},
    {"no_feed", "G5.1 X1 I1\n", "p.ngc:1: G5.1 needs a feed rate: no F word has set one"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, SplineErrorsTest, testing::ValuesIn(kSplineErrors),
                         [](const auto& info) { return std::string(info.param.Name); });

// Another motion before G5.3 drops the NURBS, as LinuxCNC does, with a
// warning that names where it began.
TEST(Splines, AnInterruptedNurbsIsNotCut) {
  const gcode::TGcodeProgram program = gcode_test::Run("F100 G5.2 P1\nX1 Y1\nX2 Y2\nG0 X3\n");
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_EQ(program.Motions.size(), 1u);
  EXPECT_EQ(program.Motions[0].From, (shared::TPoint3D{0, 0, 0}));
  EXPECT_EQ(program.Motions[0].To, (shared::TPoint3D{3, 0, 0}));
  ASSERT_FALSE(program.Diagnostics.empty());
  EXPECT_EQ(gcode::FormatDiagnostic("p.ngc", program.Diagnostics[0]),
            "p.ngc:4: warning: the NURBS of G5.2 on line 1 is not closed by G5.3 and is not cut");
}

}  // namespace
