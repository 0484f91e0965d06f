// How expressions compare, against rs274: EQ and NE hold within 0.0001, LT,
// LE, GT and GE compare exactly. A loop stepping by a fraction to its limit
// (threading.ngc's spring passes) then ends on the step LinuxCNC's ends on.
#include <string>

#include "gcode_test_support.h"
#include "oracle_motions.h"
#include "support/rs274_run.h"

namespace {

struct TComparisonCase {
  const char* Name;
  const char* Program;
};

class ComparisonOracleTest : public testing::TestWithParam<TComparisonCase> {};

TEST_P(ComparisonOracleTest, AgreesWithLinuxCnc) {
  if (const auto missing = host_test::Rs274Missing()) GTEST_SKIP() << *missing;
  const std::string program = std::string("G21 G90 F100\n") + GetParam().Program + "M2\n";
  SCOPED_TRACE(program);
  const host_test::Rs274Result theirs = host_test::RunRs274(program, {});
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  gcode_test::ExpectSameOutcome(gcode_test::Run(program), theirs);
}

// Each holds moves the tool one step further along Y, so the number and the
// ends of the moves show which comparisons held.
const TComparisonCase kComparisonCases[] = {
    // 0.1 + 0.1 + 0.1 lies just above 0.3: the loop stops before it.
    {"loop_le_stops_before_a_sum_just_above",
     "#1=0\no100 while [#1 LE 0.3]\nG1 X[#1 * 10]\n#1=[#1 + 0.1]\no100 endwhile\n"},
    {"loop_ge_stops_before_a_difference_just_below",
     "#1=0.3\no100 while [#1 GE 0]\nG1 X[#1 * 10]\n#1=[#1 - 0.1]\no100 endwhile\n"},
    {"eq_ne_within_a_ten_thousandth",
     "o1 if [1 EQ 1.00009]\nG1 Y1\no1 endif\no2 if [1 EQ 1.00011]\nG1 Y2\no2 endif\n"
     "o3 if [1 NE 1.00009]\nG1 Y3\no3 endif\no4 if [1 NE 1.00011]\nG1 Y4\no4 endif\n"},
    {"le_ge_lt_gt_exact",
     "o1 if [1.00005 LE 1]\nG1 Y1\no1 endif\no2 if [1 GE 1.00005]\nG1 Y2\no2 endif\n"
     "o3 if [1 LT 1.00005]\nG1 Y3\no3 endif\no4 if [1.00005 GT 1]\nG1 Y4\no4 endif\n"
     "o5 if [1 LE 1]\nG1 Y5\no5 endif\no6 if [1 GE 1]\nG1 Y6\no6 endif\n"
     "o7 if [1.0000000001 LE 1]\nG1 Y7\no7 endif\no8 if [1 GE 1.0000000001]\nG1 Y8\no8 endif\n"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, ComparisonOracleTest, testing::ValuesIn(kComparisonCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
