#include "geometry/kernel/points.h"

#include <cmath>
#include <limits>

#include "geometry/kernel/scalars.h"
#include "geometry/kernel/vectors.h"
#include "kernel_test_support.h"

namespace kernel {
namespace {

using testing::KernelTest;

class PointComparisons : public KernelTest {};

TEST_F(PointComparisons, BoxTestsAreStrictExceptSamePoint) {
  struct Case {
    const char* what;
    TPoint3F p, q;
    double tol;
    bool nearXY, nearXYZ, nearPoint, samePoint;
  };
  const Case cases[] = {
      {"identical", {1, 2, 3}, {1, 2, 3}, 0.5, true, true, true, true},
      {"inside in all", {1, 2, 3}, {1.25f, 1.75f, 3.25f}, 0.5, true, true, true, true},
      {"exactly tol in x", {0, 0, 0}, {0.5f, 0, 0}, 0.5, false, false, false, true},
      {"exactly tol in y", {0, 0, 0}, {0, -0.5f, 0}, 0.5, false, false, false, true},
      {"exactly tol in z", {0, 0, 0}, {0, 0, 0.5f}, 0.5, true, false, false, true},
      {"beyond in z only", {0, 0, 0}, {0, 0, 0.75f}, 0.5, true, false, false, false},
      {"beyond in x", {0, 0, 0}, {-0.75f, 0, 0}, 0.5, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(NearXY(c.p.x, c.p.y, c.q.x, c.q.y, c.tol), c.nearXY);
    EXPECT_EQ(NearXYZ(c.p.x, c.p.y, c.p.z, c.q.x, c.q.y, c.q.z, c.tol), c.nearXYZ);
    EXPECT_EQ(NearPoint3F(c.p, c.q, c.tol), c.nearPoint);
    EXPECT_EQ(SamePoint3F(c.p, c.q, static_cast<float>(c.tol)), c.samePoint);
  }
}

TEST_F(PointComparisons, NotANumberIsNeverNear) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(NearXY(nan, 0, 0, 0, 1));
  EXPECT_FALSE(NearXYZ(0, 0, nan, 0, 0, 0, 1));
  EXPECT_FALSE(SamePoint3F({0, 0, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 0}, 1));
}

TEST_F(PointComparisons, ConversionsWidenAndRoundToSingles) {
  const TPoint3D wide = ToPoint3D({0.1f, -2.5f, 1e30f});
  EXPECT_EQ(wide, (TPoint3D{double(0.1f), -2.5, double(1e30f)}));
  EXPECT_EQ(ToPoint3F({0.1, 1.0 / 3, -7}), (TPoint3F{0.1f, 1.0f / 3, -7}));
  EXPECT_EQ(PlanarPoint({4, 5, 6}), (TPoint2F{4, 5}));
  TPoint3F p{1, 2, 3};
  TPoint3F q{4, 5, 6};
  SwapPoint3F(p, q);
  EXPECT_EQ(p, (TPoint3F{4, 5, 6}));
  EXPECT_EQ(q, (TPoint3F{1, 2, 3}));
}

TEST(KernelScalars, TiesReturnTheSecondArgument) {
  // +0 and -0 compare equal, so the sign of the result shows which one won.
  EXPECT_TRUE(std::signbit(MaxOf(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(MaxOf(-0.0, 0.0)));
  EXPECT_TRUE(std::signbit(MinOf(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(MinOf(-0.0, 0.0)));
  EXPECT_EQ(MaxOf(2, 3), 3);
  EXPECT_EQ(MaxOf(3, 2), 3);
  EXPECT_EQ(MinOf(2, 3), 2);
  EXPECT_EQ(MinOf(3, 2), 2);
  EXPECT_EQ(MaxInteger(5, 2), 5);
  EXPECT_EQ(MaxInteger(-5, 2), 2);
  EXPECT_EQ(MaxInteger(INT32_MIN, INT32_MAX), INT32_MAX);
}

TEST(KernelScalars, SafeTanIsTheQuotientOfSineAndCosine) {
  struct Case {
    double x, tangent, tolerance;
  };
  const Case cases[] = {
      {0.0, 0.0, 0},
      {-0.5, -0.54630248984379051, 1e-16},
      {3.0, -0.14254654307427780, 1e-16},
      {std::atan(1.0), 1.0, 1e-15},
      // No double is an odd multiple of pi/2: the double nearest pi/2 has a
      // cosine of about 6.1e-17, so its tangent is large but finite.
      {1.5707963267948966, 1.633123935319537e16, 1e1},
      {-1.5707963267948966, -1.633123935319537e16, 1e1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_NEAR(SafeTan(c.x), c.tangent, c.tolerance);
  }
}

class KernelVectors : public KernelTest {};

TEST_F(KernelVectors, ScaleAndCrossProduct) {
  TPoint3D v{1, -2, 3};
  ScaleVector(v, -2);
  EXPECT_EQ(v, (TPoint3D{-2, 4, -6}));
  struct Case {
    TPoint3D a, b, cross;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
      {{2, 2, 2}, {1, 1, 1}, {0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(CrossProduct(c.a, c.b), c.cross);
}

TEST_F(KernelVectors, NormalizeVector) {
  struct Case {
    TPoint3D v, unit;
  };
  const Case cases[] = {
      {{3, 4, 0}, {0.6, 0.8, 0}},
      {{0, 0, -2}, {0, 0, -1}},
      {{1e-4, 0, 0}, {1, 0, 0}},  // short but not zero: still scaled
      {{0, 0, 0}, {1e30, 1e30, 1e30}},
  };
  for (const Case& c : cases) {
    TPoint3D v = c.v;
    NormalizeVector(v);
    EXPECT_NEAR(v.x, c.unit.x, 1e-15);
    EXPECT_NEAR(v.y, c.unit.y, 1e-15);
    EXPECT_NEAR(v.z, c.unit.z, 1e-15);
  }
}

TEST_F(KernelVectors, Distance3DIsZeroWhenEveryDifferenceIsWithinEpsilon) {
  struct Case {
    double x1, y1, z1, x2, y2, z2, distance;
  };
  const Case cases[] = {
      {0, 0, 0, 1e-7, 1e-7, 1e-7, 0},
      {1, 1, 1, 1 - 9e-7, 1 + 9e-7, 1, 0},
      {0, 0, 0, 1e-7, 1e-7, 2e-6, 2e-6 * std::sqrt(1 + 2 * 0.0025)},
      {0, 0, 0, 1, 2, 2, 3},
      {-1, 5, 2, 2, 1, 2, 5},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Distance3D(c.x1, c.y1, c.z1, c.x2, c.y2, c.z2), c.distance, 1e-15);
  }
  EXPECT_EQ(Distance3D(0, 0, 0, 1e-7, 1e-7, 1e-7), 0.0);
}

}  // namespace
}  // namespace kernel
