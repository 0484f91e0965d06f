#include "shared/setting_number.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace shared {
namespace {

struct FormatCase {
  double value;
  const char* text;
};

const FormatCase kFormatCases[] = {
    {0.001, "0.001"},
    {25.4, "25.4"},
    {1234.5, "1235"},
    {1200, "1200"},
    {0, "0"},
    {0.0001, "0.0001"},
    {12346, "1.235E4"},
    {0.00001234, "1.234E-5"},
    {100000, "1E5"},
    {0.00012345678, "0.0001235"},
    {-25.4, "-25.4"},
    {0.25, "0.25"},
    {9999.5, "1E4"},
    {9999.4, "9999"},
    {0.99995, "1"},
    {12345, "1.235E4"},
    {10000, "1E4"},
    {1, "1"},
    {-0.0, "0"},
    {123.45, "123.5"},
    {2.5, "2.5"},
    {1e30, "1E30"},
    {-1e-30, "-1E-30"},
    {5e-324, "4.941E-324"},
    {1.7976931348623157e308, "1.798E308"},
    // The binary value of 0.12345 lies above the tie, that of 1.2345 below it.
    {0.12345, "0.1235"},
    {1.2345, "1.234"},
    {4999.95, "5000"},
};

TEST(SettingNumberTest, WritesFourSignificantDigits) {
  for (const FormatCase& c : kFormatCases) {
    EXPECT_EQ(FormatSettingNumber(c.value), c.text) << c.value;
  }
}

TEST(SettingNumberTest, FormatDoesNotFollowTheLocale) {
  // A locale with a decimal comma, when the machine has one.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_ALL, "C");
  EXPECT_EQ(FormatSettingNumber(25.4), "25.4");
  EXPECT_EQ(ParseSettingNumber("25.4"), 25.4);
  std::setlocale(LC_ALL, "C");
}

TEST(SettingNumberTest, NonFiniteValuesGetTextThatReadsBackAsUnreadable) {
  for (double v :
       {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_FALSE(ParseSettingNumber(FormatSettingNumber(v)).has_value());
  }
}

struct ParseCase {
  const char* text;
  bool ok;
  double value;
};

const ParseCase kParseCases[] = {
    {"0.001", true, 0.001}, {"  12", true, 12},   {"-3.5", true, -3.5},  {"+3.5", true, 3.5},
    {"1E5", true, 1e5},     {"1e-5", true, 1e-5}, {"2.5E+2", true, 250}, {".5", true, 0.5},
    {"5.", true, 5},        {"0.001 ", false, 0}, {"abc", false, 0},     {"", false, 0},
    {".", false, 0},        {"1.2.3", false, 0},  {"1e", false, 0},      {"1e+", false, 0},
    {"--1", false, 0},      {"1,5", false, 0},    {"0x10", false, 0},    {"inf", false, 0},
    {"nan", false, 0},      {"1e999", false, 0},  {"- 1", false, 0},
};

TEST(SettingNumberTest, ParsesStrictDecimalReals) {
  for (const ParseCase& c : kParseCases) {
    const std::optional<double> got = ParseSettingNumber(c.text);
    ASSERT_EQ(got.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(*got, c.value) << c.text;
    }
  }
}

}  // namespace
}  // namespace shared
