#include "shared/numerics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace shared {
namespace {

class NumericsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNumerics();
    SetEpsilon(1e-6);
  }
};

struct SingleValueCase {
  double x;
  bool zero, notZero, notNegative, notPositive, negative;
};

// Epsilon itself still counts as zero; the next value beyond it does not.
const SingleValueCase kSingleValueCases[] = {
    {0, true, false, true, true, false},
    {1e-6, true, false, true, true, false},
    {-1e-6, true, false, true, true, false},
    {1.0000001e-6, false, true, true, false, false},
    {-1.0000001e-6, false, true, false, true, true},
    {-2e-6, false, true, false, true, true},
};

TEST_F(NumericsTest, SingleValueTestsUseEpsilonInclusively) {
  for (const SingleValueCase& c : kSingleValueCases) {
    EXPECT_EQ(IsZero(c.x), c.zero) << c.x;
    EXPECT_EQ(IsNotZero(c.x), c.notZero) << c.x;
    EXPECT_EQ(IsNotNegative(c.x), c.notNegative) << c.x;
    EXPECT_EQ(IsNotPositive(c.x), c.notPositive) << c.x;
    EXPECT_EQ(IsNegative(c.x), c.negative) << c.x;
  }
}

TEST_F(NumericsTest, TwoValueTestsUseTwiceEpsilon) {
  EXPECT_TRUE(SameValue(1, 1.0000015));
  EXPECT_FALSE(SameValue(1, 1.0000025));
  EXPECT_TRUE(DiffValue(1, 1.0000025));
  EXPECT_FALSE(IsZero(1.0000015 - 1));
  EXPECT_FALSE(IsZero(1.0000025 - 1));
  EXPECT_TRUE(WithinTol(1, 1.5, 0.5));
  EXPECT_FALSE(Less(1, 1));
  EXPECT_TRUE(LessEqual(1, 1));
  EXPECT_FALSE(Greater(1 + 1e-12, 1 + 1e-12));
}

// The four ordering tests take no tolerance: values far closer than Epsilon
// are still ordered, and nothing is ordered against NaN.
TEST_F(NumericsTest, OrderingTestsAreExact) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double a, b;
    bool greaterEqual, greater, lessEqual, less;
  } cases[] = {
      {1, 1, true, false, true, false},         {1 + 1e-12, 1, true, true, false, false},
      {1, 1 + 1e-12, false, false, true, true}, {-0.0, 0.0, true, false, true, false},
      {nan, 1, false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GreaterEqual(c.a, c.b), c.greaterEqual) << c.a << " " << c.b;
    EXPECT_EQ(Greater(c.a, c.b), c.greater) << c.a << " " << c.b;
    EXPECT_EQ(LessEqual(c.a, c.b), c.lessEqual) << c.a << " " << c.b;
    EXPECT_EQ(Less(c.a, c.b), c.less) << c.a << " " << c.b;
  }
}

// Halves go to the even neighbour; beyond the range the result saturates and
// a NaN gives 0 rather than an undefined conversion.
TEST_F(NumericsTest, RoundingToIntegersIsToEvenAndSaturated) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int32_t int32;
    int16_t int16;
  } cases[] = {
      {2.5, 2, 2},
      {3.5, 4, 4},
      {-2.5, -2, -2},
      {-0.4, 0, 0},
      {40000, 40000, 32767},
      {-40000, -40000, -32768},
      {1e20, 2147483647, 32767},
      {-inf, -2147483647 - 1, -32768},
      {nan, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToInt32(c.value), c.int32) << c.value;
    EXPECT_EQ(RoundToInt16(c.value), c.int16) << c.value;
  }
}

TEST_F(NumericsTest, MinAndMaxReturnTheSecondArgumentOnATie) {
  const double zero = 0.0, negativeZero = -0.0;
  EXPECT_TRUE(std::signbit(MinValue(zero, negativeZero)));
  EXPECT_TRUE(std::signbit(MaxValue(zero, negativeZero)));
  EXPECT_FALSE(std::signbit(MinValue(negativeZero, zero)));
  EXPECT_EQ(MinValue(2, 3), 2);
  EXPECT_EQ(MaxValue(2, 3), 3);
}

TEST_F(NumericsTest, ReciprocalOfANearZeroValueIsZero) {
  EXPECT_EQ(Reciprocal(5e-7), 0.0);
  EXPECT_EQ(Reciprocal(4.0), 0.25);
}

struct CeilCase {
  double x;
  int64_t expected;
};

class CeilTolTest : public NumericsTest, public ::testing::WithParamInterface<CeilCase> {};

TEST_P(CeilTolTest, RoundsUpExceptNearAnInteger) {
  EXPECT_EQ(CeilTol(GetParam().x), GetParam().expected) << GetParam().x;
}

INSTANTIATE_TEST_SUITE_P(Examples, CeilTolTest,
                         ::testing::Values(CeilCase{4.0000001, 4}, CeilCase{4.00001, 5},
                                           CeilCase{3.2, 4}, CeilCase{-1.5, -1},
                                           CeilCase{-2.0000001, -2}, CeilCase{0.0, 0},
                                           CeilCase{2.5000001, 3},
                                           CeilCase{1e300, 9000000000000000000}, CeilCase{NAN, 0}));

TEST_F(NumericsTest, NormalizeDirection) {
  TLineParam line{1, 2, 3, 4};
  NormalizeDirection(line);
  EXPECT_EQ(MathStatus, 0);
  EXPECT_DOUBLE_EQ(line.dx, 0.6);
  EXPECT_DOUBLE_EQ(line.dy, 0.8);
  EXPECT_EQ(line.x, 1);

  TLineParam still{1, 2, 0, 0};
  NormalizeDirection(still);
  EXPECT_EQ(MathStatus, 4);
  EXPECT_EQ(still.dx, 0);
  EXPECT_EQ(still.dy, 0);
}

TEST_F(NumericsTest, ResetRestoresTheInitialState) {
  SetMathStatus(16);
  AbsoluteOn();
  NormalizeDirections = false;
  ResetNumerics();
  EXPECT_EQ(Epsilon, 1e-7);
  EXPECT_EQ(Epsilon2, 2e-7);
  EXPECT_EQ(MathStatus, 0);
  EXPECT_TRUE(NormalizeDirections);
  EXPECT_FALSE(AbsoluteDistances);
}

TEST_F(NumericsTest, ExtendedConstantsCarryMoreThanDoublePrecision) {
  EXPECT_NE(static_cast<long double>(static_cast<double>(Pi)), Pi);
  EXPECT_EQ(TwoPi, Pi * 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(DegToRad * 180), static_cast<double>(Pi));
}

TEST_F(NumericsTest, Dist2DIsThePlanarDistance) {
  EXPECT_EQ(Dist2D(0, 0, 3, 4), 5.0);
  EXPECT_EQ(Dist2D(1e200, 0, 0, 0), 1e200);  // no overflow in extended precision
}

}  // namespace
}  // namespace shared
