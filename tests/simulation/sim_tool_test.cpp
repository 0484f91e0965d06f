#include "simulation/sim_tool.h"

#include <gtest/gtest.h>

#include <cmath>

#include "shared/numerics.h"
#include "support/cutter_tools.h"

namespace simulation {
namespace {

class SimToolTest : public testing::Test {
 protected:
  void SetUp() override { shared::SetEpsilon(1e-6); }
};

using test_support::Ball;
using test_support::Flat;

TEST_F(SimToolTest, FlatMillTableIsZero) {
  const auto table = TSimTool::Create(Flat(10), 0.5);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->StepCount(), 10);
  EXPECT_EQ(table->Entries().size(), 12u);
  EXPECT_EQ(table->FilledCount(), 11);
  for (float entry : table->Entries()) EXPECT_EQ(entry, 0);
}

TEST_F(SimToolTest, BallMillEntriesFollowTheSphere) {
  const auto table = TSimTool::Create(Ball(6), 0.5);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->StepCount(), 6);
  EXPECT_EQ(table->FilledCount(), 7);
  for (int i = 0; i <= 6; ++i) {
    const double r = i * 0.5;
    EXPECT_FLOAT_EQ(table->Entries()[i], static_cast<float>(3 - std::sqrt(9 - r * r))) << i;
  }
  // The full radius is never looked up: k is limited to n - 1.
  const float last = static_cast<float>(3 - std::sqrt(2.75));
  for (int k : {5, 6, 7, 1000}) EXPECT_FLOAT_EQ(table->Lookup(k), last) << k;
}

TEST_F(SimToolTest, SmallToolKeepsTwoSteps) {
  const auto table = TSimTool::Create(Ball(0.5), 0.5);  // R / spacing = 0.5
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->StepCount(), 2);
  EXPECT_EQ(table->FilledCount(), 3);
  EXPECT_EQ(table->Entries()[0], 0);
  EXPECT_FLOAT_EQ(table->Entries()[1], static_cast<float>(0.25 - std::sqrt(0.0625 - 0.015625)));
  EXPECT_EQ(table->Entries()[2], 0.25f);
}

struct StepCase {
  double ratio;
  int32_t steps;
};

class StepCount : public SimToolTest, public testing::WithParamInterface<StepCase> {};

// R = 4; the spacing gives the wanted ratio R / spacing.
TEST_P(StepCount, RoundsUpWithTolerance) {
  const auto table = TSimTool::Create(Flat(8), 4 / GetParam().ratio);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->StepCount(), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Ratios, StepCount,
                         testing::Values(StepCase{4.0000001, 4}, StepCase{4.00001, 5},
                                         StepCase{3.2, 4}, StepCase{4, 4}, StepCase{1.0, 2},
                                         StepCase{0.01, 2}));

// Nine additions of 1/9 overshoot 1, so the entry at the full radius is not
// written; ten additions of 1/10 stay below 1 and it is.
TEST_F(SimToolTest, AccumulatedFractionDecidesTheLastEntry) {
  const auto nine = TSimTool::Create(Ball(9), 0.5);
  ASSERT_EQ(nine->StepCount(), 9);
  EXPECT_EQ(nine->FilledCount(), 9);
  EXPECT_EQ(nine->Entries()[9], 0);
  const auto ten = TSimTool::Create(Ball(10), 0.5);
  ASSERT_EQ(ten->StepCount(), 10);
  EXPECT_EQ(ten->FilledCount(), 11);
  EXPECT_FLOAT_EQ(ten->Entries()[10], 5);
}

TEST_F(SimToolTest, LookupFractionRoundsHalvesToEven) {
  const auto table = TSimTool::Create(Ball(6), 0.5);  // n = 6
  struct {
    float f;
    int32_t k;
  } cases[] = {{0, 0}, {1, 5}, {0.25f, 2}, {0.75f, 4}, {0.5f, 3}, {0.2f, 1}, {0.9f, 5}};
  for (const auto& c : cases) {
    EXPECT_EQ(table->LookupFraction(c.f), table->Lookup(c.k)) << c.f;
  }
  // 1.5 rounds to 2 and 4.5 to 4: the entries differ, so the rounding shows.
  EXPECT_NE(table->Lookup(1), table->Lookup(2));
  EXPECT_NE(table->Lookup(4), table->Lookup(5));
}

TEST_F(SimToolTest, ZeroRadiusGivesZeroTable) {
  const auto table = TSimTool::Create(TToolGeometry(0, 0, 0, 0, 0, 0, "", ""), 0.5);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->StepCount(), 2);
  for (float entry : table->Entries()) EXPECT_EQ(entry, 0);
}

TEST_F(SimToolTest, RefusesTablesItCannotHold) {
  EXPECT_EQ(TSimTool::Create(Flat(10), 0), nullptr);
  EXPECT_EQ(TSimTool::Create(Flat(10), -1), nullptr);
  EXPECT_EQ(TSimTool::Create(Flat(10), std::nan("")), nullptr);
  EXPECT_EQ(TSimTool::Create(Flat(1e30f), 0.5), nullptr);
  EXPECT_EQ(TSimTool::Create(Flat(10), 1e-9), nullptr);
}

}  // namespace
}  // namespace simulation
