#include "options/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace options {
namespace {

struct GeneralCase {
  double value;
  const char* text;
};

TEST(FormatGeneral, ShortestFormWithUpToFifteenDigits) {
  const GeneralCase cases[] = {
      {0.001, "0.001"},
      {25.0, "25"},
      {1e-7, "1E-7"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234E-5"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {1.5e20, "1.5E20"},
      {-2.5, "-2.5"},
      {1.0 / 3.0, "0.333333333333333"},
      {0.1 + 0.2, "0.3"},
      {-0.0, "0"},
      {0.0, "0"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
      {std::nan(""), "NAN"},
  };
  for (const GeneralCase& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

struct FixedCase {
  double value;
  int decimals;
  const char* text;
};

TEST(FormatFixed, ExactDecimalsHalvesToEvenAndNoNegativeZero) {
  const FixedCase cases[] = {
      {50.0, 2, "50.00"}, {60.0, 2, "60.00"}, {12.345, 2, "12.35"}, {4.0, 0, "4"},
      {2.5, 0, "2"},      {3.5, 0, "4"},      {-0.0, 0, "0"},       {-0.001, 2, "0.00"},
      {-1.5, 2, "-1.50"},
  };
  for (const FixedCase& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(RoundToInteger, HalvesToEvenAndSaturates) {
  EXPECT_EQ(RoundToInt32(2.5), 2);
  EXPECT_EQ(RoundToInt32(3.5), 4);
  EXPECT_EQ(RoundToInt32(-2.5), -2);
  EXPECT_EQ(RoundToInt32(1e20), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(RoundToInt32(-1e20), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(RoundToInt32(std::nan("")), 0);
  // A 16-bit flag of 65536 stays on instead of wrapping to 0.
  EXPECT_EQ(RoundToInt16(65536.0), std::numeric_limits<int16_t>::max());
  EXPECT_EQ(RoundToInt16(-0.4), 0);
}

}  // namespace
}  // namespace options
