#include "options/components/calculator/calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>

namespace components {
namespace {

struct CalcCase {
  const char* text;
  double value;
  int32_t code;
};

// Results within 1e-12; a failed calculation gives 0.
const CalcCase kCases[] = {
    {"25.4*2", 50.8, 0},
    {"SQR(2)/2", std::numbers::sqrt2 / 2, 0},
    {"90-ATAN(0.5)", 90 - std::atan(0.5) * 180 / std::numbers::pi, 0},
    {"12", 12, 0},
    {"2+3*4", 14, 0},
    {"(2+3)*4", 20, 0},
    {"10-2-3", 5, 0},
    {"8/2/2", 2, 0},
    {"2^3^2", 64, 0},
    {"2*3^2", 18, 0},
    {"2^-1", 0.5, 0},
    {"2*-3", -6, 0},
    {"(6/3)+(1+1)", 4, 0},
    {"(8/2)*(3)", 12, 0},
    {"-(2+3)", 5, 0},
    {"-SIN(30)", 0.5, 0},
    {"SIN(30)", 0.5, 0},
    {"COS(60)", 0.5, 0},
    {"TAN(45)", 1, 0},
    {"TAN(90)", 0, 7},
    {"ATAN(1)", 45, 0},
    {"ACOS(-0.5)", 120, 0},
    {"ACOS(0)", 90, 0},
    {"ACOS(0.5)", 60, 0},
    {"ASIN(0.5)", 30, 0},
    // Every occurrence of a name is placed before a shorter name is looked
    // for, so a second ASIN is not taken for SIN.
    {"ASIN(0.5)+ASIN(0.5)", 60, 0},
    {"ACOS(0)+ACOS(0)", 180, 0},
    {"ATAN(1)+ATAN(1)+ATAN(1)", 135, 0},
    {"SIN(30)+ASIN(0.5)+ASIN(0.5)", 60.5, 0},
    {"ACOS(0.5)*COS(60)+ACOS(0.5)", 90, 0},
    {"ASIN(1)", 0, 5},
    {"ACOS(1)", 0, 6},
    {"SQR(2)", std::numbers::sqrt2, 0},
    {"LOG(1)", 0, 0},
    {"LOG(0)", 0, 4},
    {"EXP(1)", std::numbers::e, 0},
    {"EXP(89)", 0, 8},
    {"EXP(-89)", 0, 8},
    {"INT(-2.7)", -2, 0},
    {"ABS(-3)", 3, 0},
    {"1/0", 0, 1},
    {"5/(2-2)", 0, 1},
    // The divisor is checked once a pending power has been applied to it, at
    // every operator that divides.
    {"8/2^0", 8, 0},
    {"1/0^2", 0, 1},
    {"6/2^1*3", 9, 0},
    {"6/0^3*3", 0, 1},
    {"1/0^2+1", 0, 1},
    {"1-1/0^2", 0, 1},
    {"(1/0^2)", 0, 1},
    {"(6/3^1)", 2, 0},
    {"2^2/2^2^0", 4, 0},
    // A result beyond the range of a double, or no number at all, is refused.
    {"10^400", 0, 9},
    {"-10^400", 0, 9},
    {"10^300*10^300", 0, 9},
    {"10^300/10^-300", 0, 9},
    {"10^400-10^400", 0, 9},
    {"EXP(88)^9", 0, 9},
    {"1/10^400", 0, 0},
    {"(-8)^(1/3)", 0, 2},
    {"(-2)^3", -8, 0},
    {"(-2)^2", 4, 0},
    {"0^0", 1, 0},
    {"0^-1", 0, 0},
    {"SQR(-1)", 0, 3},
    {"P", std::numbers::pi, 0},
    {"-P", -std::numbers::pi, 0},
    {"X", 0, 0},
    {"Y", 0, 0},
    {"R", 0, 0},
    {"A", 0, 0},
    {"2*X", 0, 0},
    {"Z", 0, -1},
    {"PI", 0, -1},
    {"1E5", 0, -1},
    {"1 + 2", 0, -1},
    {"2+", 4, 0},
    {"5*", 25, 0},
    {"2(3)", 23, 0},
    {"2*(3+4", 7, 0},
    {"SIN30", 0.5, 0},
    {"sin(30)*2", 1, 0},
    {"2*sqr(acos(0)*100)", 2 * std::sqrt(9000.0), 0},
    {"", 0, 0},
    {"=", 0, 0},
    {"1.5", 1.5, 0},
    {".5", 0.5, 0},
    {"--3", -3, 0},
    {"2*((((3))))", 6, 0},
    // Only the calculator's own codes count as functions: a typed byte
    // outside ASCII is refused.
    {"2\xF1", 0, -1},
};

class CalculatorCases : public ::testing::TestWithParam<CalcCase> {};

TEST_P(CalculatorCases, GivesValueAndCode) {
  const CalcCase& c = GetParam();
  int32_t code = 99;
  const double value = CalculateExpression(c.text, code);
  EXPECT_EQ(code, c.code) << c.text;
  if (c.code == 0) {
    EXPECT_NEAR(value, c.value, 1e-12) << c.text;
  } else {
    EXPECT_EQ(value, 0.0) << c.text;
  }
}

INSTANTIATE_TEST_SUITE_P(Expressions, CalculatorCases, ::testing::ValuesIn(kCases));

struct PrepareCase {
  const char* text;
  const char* prepared;
};

const PrepareCase kPrepared[] = {
    {"2*SIN(30)+1", "2*(30)\xF1+1="},
    {"-2", "N2="},
    {"2*-3", "2*N3="},
    {"--3", "N-3="},
    {"2-3", "2-3="},
    {"asin(sin(1))", "((1)\xF1)\xF4="},
    {"asin(1)+asin(2)", "(1)\xF4+(2)\xF4="},
    {"atan(1)*tan(2)-atan(3)", "(1)\xF6*(2)\xF3-(3)\xF6="},
    {"sin(sin(1))+sin(2)", "((1)\xF1)\xF1+(2)\xF1="},
    {"SIN30", "30\xF1="},
    {"2*SIN", "2*\xF1="},
    {"abs(-1)+int(2)", "(N1)\xFA+(2)\xFB="},
    {"x^y", "X^Y="},
    {"", "="},
    {"z", ""},
    {"1,5", ""},
};

class PreparationCases : public ::testing::TestWithParam<PrepareCase> {};

TEST_P(PreparationCases, RewritesText) {
  const PrepareCase& c = GetParam();
  std::string text = c.text;
  int32_t code = 99;
  EXPECT_EQ(Calculate(text, kCalcMaxText, true, 0, 0, 0, code), 0.0);
  EXPECT_EQ(text, c.prepared);
  EXPECT_EQ(code, text.empty() ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Texts, PreparationCases, ::testing::ValuesIn(kPrepared));

struct VariableCase {
  const char* prepared;
  double x, y;
  double value;
};

const VariableCase kVariables[] = {
    {"X+Y=", 3, 4, 7},  {"R=", 3, 4, 5},    {"NX=", 3, 4, -3}, {"A=", 1, 0, 360}, {"A=", 0, 1, 90},
    {"A=", -1, 0, 180}, {"A=", 0, -1, 270}, {"A=", 1, 1, 45},  {"A=", 0, 0, 0},
};

class VariableCases : public ::testing::TestWithParam<VariableCase> {};

TEST_P(VariableCases, ReadGivenCoordinates) {
  const VariableCase& c = GetParam();
  std::string text = c.prepared;
  int32_t code = 99;
  EXPECT_NEAR(Calculate(text, kCalcMaxText, false, c.x, c.y, 0, code), c.value, 1e-12);
  EXPECT_EQ(code, 0);
}

INSTANTIATE_TEST_SUITE_P(Variables, VariableCases, ::testing::ValuesIn(kVariables));

TEST(Calculator, EvaluatingAnEmptyTextIsRefused) {
  std::string text;
  int32_t code = 99;
  Calculate(text, kCalcMaxText, false, 0, 0, 0, code);
  EXPECT_EQ(code, -1);
}

TEST(Calculator, PreparedTextIsCutToTheMaximumLength) {
  std::string text = "12345";
  int32_t code = 99;
  Calculate(text, 3, true, 0, 0, 0, code);
  EXPECT_EQ(text, "123");
  EXPECT_EQ(code, 0);
}

// tests/fixtures/components/calculator/ holds "1+1+...+1" texts of 255, 256
// and 10,001 characters: the first one is the longest text still worked on.
std::string ReadCalculatorFixture(const char* name) {
  std::ifstream in(std::string(TORVIX_FIXTURES) + "/components/calculator/" + name,
                   std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

struct LengthCase {
  const char* file;
  size_t length;
  double value;
  int32_t code;
};

const LengthCase kLengths[] = {
    {"sum_255.txt", 255, 128, kCalcOk},
    {"sum_256.txt", 256, 0, kCalcBadText},
    {"sum_10001.txt", 10001, 0, kCalcBadText},
};

TEST(Calculator, TextBeyond255CharactersIsRefusedWhole) {
  for (const LengthCase& c : kLengths) {
    const std::string text = ReadCalculatorFixture(c.file);
    ASSERT_EQ(text.size(), c.length) << c.file;
    int32_t code = 99;
    EXPECT_EQ(CalculateExpression(text, code), c.value) << c.file;
    EXPECT_EQ(code, c.code) << c.file;

    // Both passes refuse it, and neither cuts the caller's text.
    for (const bool prepare : {true, false}) {
      std::string given = text;
      code = 99;
      Calculate(given, kCalcMaxText, prepare, 0, 0, 0, code);
      if (c.code == kCalcBadText) {
        EXPECT_EQ(code, kCalcBadText) << c.file << " prepare " << prepare;
        EXPECT_EQ(given, text) << c.file;
      }
    }
  }
}

TEST(Calculator, DeepNestingStopsAtLevel99) {
  // 200 opening parentheses stay at level 99 without harm; the unclosed
  // groups give the value of the innermost one.
  const std::string text = std::string(200, '(') + "2+3";
  int32_t code = 99;
  EXPECT_EQ(CalculateExpression(text, code), 5.0);
  EXPECT_EQ(code, 0);
  // 98 groups reach the deepest level and come back out.
  const std::string closing = "1+" + std::string(98, '(') + "2" + std::string(98, ')') + "*3";
  EXPECT_EQ(CalculateExpression(closing, code), 7.0);
  EXPECT_EQ(code, 0);
}

// Truncating a value far beyond any integer keeps it whole; one beyond the
// range of a double is refused (see the table).
TEST(Calculator, IntOfAHugeValueKeepsItsValue) {
  int32_t code = 99;
  EXPECT_EQ(CalculateExpression("INT(10^30)", code), CalculateExpression("10^30", code));
  EXPECT_EQ(code, 0);
  EXPECT_GT(CalculateExpression("INT(10^30)", code), 1e29);
}

}  // namespace
}  // namespace components
