#include "shared/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "shared/numerics.h"

namespace shared {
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
      {50.0, 2, "50.00"}, {60.0, 2, "60.00"},  {12.345, 2, "12.35"},
      {4.0, 0, "4"},      {2.5, 0, "2"},       {3.5, 0, "4"},
      {-0.0, 0, "0"},     {-0.001, 2, "0.00"}, {-1.5, 2, "-1.50"},
  };
  for (const FixedCase& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatFixed, KeepsTheSignOfARoundedZeroOnlyWhenAsked) {
  EXPECT_EQ(FormatFixed(-0.0004, 3, TNegativeZero::kKeep), "-0.000");
  EXPECT_EQ(FormatFixed(-0.0004, 3), "0.000");
  EXPECT_EQ(FormatFixed(-0.0015, 3, TNegativeZero::kKeep), "-0.002");
  // Decimals beyond 60 are cut to 60, so the widest double still fits.
  EXPECT_EQ(FormatFixed(-1e308, 99).size(), 1 + 309 + 1 + 60u);
}

TEST(FormatReadable, AtMostTheDecimalsWithoutNoise) {
  const FixedCase cases[] = {
      {12.699999809265137, 4, "12.7"},
      {0.0254, 4, "0.0254"},
      {3.0, 4, "3"},
      {0.00004, 4, "0"},
      {-0.00004, 4, "0"},
      {-1.25, 4, "-1.25"},
      {1234.56789, 2, "1234.57"},
      {100.0, 0, "100"},
      {0.15, 4, "0.15"},
  };
  for (const FixedCase& c : cases)
    EXPECT_EQ(FormatReadable(c.value, c.decimals), c.text) << c.value;
}

TEST(FormatShortest, ReadsBackAsTheSameDouble) {
  for (const double value : {1.5, -0.25, 100.0, 0.1 + 0.2, 1e30, 1.0 / 3.0}) {
    double back = 0;
    const std::string text = FormatShortest(value);
    ASSERT_EQ(std::sscanf(text.c_str(), "%lf", &back), 1) << text;
    EXPECT_EQ(back, value) << text;
  }
  EXPECT_EQ(FormatShortest(1.5), "1.5");
  EXPECT_EQ(FormatShortest(100), "100");
}

TEST(ParseDecimal, DigitsAndOnePointOnly) {
  const struct {
    const char* text;
    bool read;
    double value;
  } cases[] = {
      {"12.5", true, 12.5}, {".5", true, 0.5}, {"5.", true, 5},   {"007", true, 7},
      {"", false, 0},       {"-1", false, 0},  {"1e3", false, 0}, {"1.2.3", false, 0},
      {"1,5", false, 0},    {" 1", false, 0},  {".", false, 0},
  };
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(ParseDecimal(c.text, value), c.read) << c.text;
    if (c.read) EXPECT_EQ(value, c.value) << c.text;
  }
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
}  // namespace shared
