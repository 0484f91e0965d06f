// Parameters and expressions: every operator and function, precedence,
// numbered, named local and global parameters.
#include <cmath>

#include "gcode_test_support.h"

namespace {

struct TExpressionCase {
  const char* Expression;
  double Value;
};

class ExpressionsTest : public testing::TestWithParam<TExpressionCase> {};

TEST_P(ExpressionsTest, EvaluatesAsWorkedOut) {
  EXPECT_NEAR(gcode_test::ValueOf(std::string("#1 = ") + GetParam().Expression), GetParam().Value,
              1e-12)
      << GetParam().Expression;
}

const TExpressionCase kExpressionCases[] = {
    {"[1 + 2 * 3]", 7},
    {"[2.0 / 3 * 1.5 - 5.5 / 11.0]", 0.5},
    {"[2 ** 3 ** 2]", 64},  // left to right: [2 ** 3] ** 2
    {"[2 * 3 ** 2]", 18},
    {"[10 - 4 - 3]", 3},
    {"[7 MOD 3]", 1},
    {"[-7 MOD 3]", 2},
    {"[7.5 MOD 2]", 1.5},
    {"[1 EQ 1.0000001]", 1},
    {"[1 EQ 1.1]", 0},
    {"[1 NE 2]", 1},
    {"[3 GT 2]", 1},
    {"[3 GE 3]", 1},
    {"[2 LT 3]", 1},
    {"[2 LE 1]", 0},
    {"[1 + 1 EQ 2]", 1},
    {"[1 AND 0]", 0},
    {"[1 OR 0]", 1},
    {"[1 XOR 1]", 0},
    {"[1 OR 0 XOR 1]", 0},  // one level, left to right
    {"[2 GT 1 AND 3 LT 4]", 1},
    {"[-[2 + 3]]", -5},
    {"-[2]", -2},
    {"ABS[-3.5]", 3.5},
    {"ACOS[0]", 90},
    {"ASIN[1]", 90},
    {"ATAN[1]/[1]", 45},
    {"ATAN[1]/[-1]", 135},
    {"COS[60]", 0.5},
    {"SIN[30]", 0.5},
    {"TAN[45]", 1},
    {"EXP[0]", 1},
    {"LN[1]", 0},
    {"SQRT[16]", 4},
    {"FIX[2.8]", 2},
    {"FIX[-2.8]", -3},
    {"FUP[2.8]", 3},
    {"FUP[-2.8]", -2},
    {"ROUND[2.5]", 3},
    {"ROUND[-1.4]", -1},
    {"EXISTS[#<_nothing>]", 0},
    {"[1 + acos[0] - [2 ** [4.0/2]]]", 87},
    {".5", 0.5},
    {"5.", 5},
    {"+3", 3},
};

INSTANTIATE_TEST_SUITE_P(Gcode, ExpressionsTest, testing::ValuesIn(kExpressionCases));

TEST(Parameters, NumberedIndirectAndNamed) {
  EXPECT_EQ(gcode_test::ValueOf("#2 = 7\n#3 = 2\n#1 = ##3"), 7);
  EXPECT_EQ(gcode_test::ValueOf("#[1+1] = 4\n#1 = #2"), 4);
  EXPECT_EQ(gcode_test::ValueOf("#<Big Depth> = 3\n#1 = #<bigdepth>"), 3);
  EXPECT_EQ(gcode_test::ValueOf("#<_g> = 2\n#1 = [EXISTS[#<_g>] + #<_g>]"), 3);
  EXPECT_EQ(gcode_test::ValueOf("#1 = #77"), 0);  // numbered parameters start at 0
}

TEST(Parameters, LocalNamesStayInTheirCall) {
  const char* program =
      "o100 sub\n"
      "  #<local> = 5\n"
      "  #<_global> = [#<_global> + #1]\n"
      "  #1 = 99\n"
      "o100 endsub\n"
      "#<_global> = 1\n"
      "#1 = 2\n"
      "o100 call [10]\n"
      "#2 = [#<_global> * 100 + #1 + EXISTS[#<local>]]\n"
      "#1 = #2";
  // Global 11 kept, caller's #1 = 2 back, the callee's local gone.
  EXPECT_EQ(gcode_test::ValueOf(program), 1102);
}

TEST(Parameters, PredefinedState) {
  EXPECT_EQ(gcode_test::ValueOf("G20\n#1 = [#<_imperial> * 10 + #<_metric>]"), 10);
  EXPECT_EQ(gcode_test::ValueOf("G91\n#1 = #<_incremental>"), 1);
  EXPECT_EQ(gcode_test::ValueOf("G55 G98\n#1 = [#<_coord_system> + #<_retract_old_z>]"), 551);
}

// The retract parameters as LinuxCNC's rs274 prints them: each is 1 while
// its own mode is in force, and a program starts in G99.
TEST(Parameters, RetractModes) {
  EXPECT_EQ(gcode_test::ValueOf("#1 = [#<_retract_r_plane> * 10 + #<_retract_old_z>]"), 10);
  EXPECT_EQ(gcode_test::ValueOf("G98\n#1 = [#<_retract_r_plane> * 10 + #<_retract_old_z>]"), 1);
  EXPECT_EQ(gcode_test::ValueOf("G98\nG99\n#1 = [#<_retract_r_plane> * 10 + #<_retract_old_z>]"),
            10);
}

}  // namespace
