#include "simulation/repeated_addition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace simulation {
namespace {

struct TAdditionCase {
  const char* name;
  double start, step;
  int64_t count;
};

// The loop itself is the oracle: the jump must land on the very double that
// count additions give, and so must every shorter count along the way.
class RepeatedAddition : public testing::TestWithParam<TAdditionCase> {};

TEST_P(RepeatedAddition, LandsWhereTheLoopLands) {
  const TAdditionCase& c = GetParam();
  double v = c.start;
  for (int64_t n = 1; n <= c.count; ++n) {
    v += c.step;
    if (n % 997 == 0 || n == c.count) {
      const double jumped = AddRepeatedly(c.start, c.step, n);
      ASSERT_EQ(std::memcmp(&jumped, &v, sizeof v), 0)
          << "after " << n << ": " << jumped << " instead of " << v;
    }
  }
  EXPECT_EQ(AddRepeatedly(c.start, c.step, 0), c.start);
}

INSTANTIATE_TEST_SUITE_P(Steps, RepeatedAddition,
                         testing::Values(
                             // Sweep steps: half a cell over the motion's length.
                             TAdditionCase{"Tenth", 0, 0.1, 40},
                             TAdditionCase{"HalfCellOfLongMotion", 0, 0.05 / 12345.678, 300000},
                             TAdditionCase{"Third", 0, 1.0 / 3, 5},
                             TAdditionCase{"SmallestSweepStep", 0, 0x1.0000000000001p-26, 1 << 22},
                             // Steps that fall exactly half a unit between doubles of the binade
                             // [0.5, 1): the increment depends on the parity of the start.
                             TAdditionCase{"TieFromEvenStart", 0.5, 0x1.8p-53, 200000},
                             TAdditionCase{"TieFromOddStart", 0.5 + 0x1p-53, 0x1.8p-53, 200000},
                             TAdditionCase{"TieAcrossBinades", 0.125, 0x1.4p-55 * 3, 300000},
                             TAdditionCase{"PastOne", 0.999, 0x1.3p-20, 5000}),
                         [](const testing::TestParamInfo<TAdditionCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace simulation
