// Every error names the file, the line and the word, and stops the reading
// without a crash, a hang or memory beyond the motions.
#include <string>

#include "gcode_test_support.h"

namespace {

struct TErrorCase {
  const char* Name;
  std::string Program;
  std::string Expected;  // the whole "FILE:LINE: " and a part of the message
};

class ErrorsTest : public testing::TestWithParam<TErrorCase> {};

TEST_P(ErrorsTest, NamesLineAndWord) {
  const gcode::TGcodeProgram program = gcode_test::Run(GetParam().Program);
  ASSERT_TRUE(program.Failed);
  EXPECT_EQ(program.Galaxy, nullptr);
  const std::string error = gcode_test::ErrorOf(program);
  const std::string& expected = GetParam().Expected;
  const size_t colon = expected.find(": ");
  EXPECT_EQ(error.substr(0, colon + 2), expected.substr(0, colon + 2)) << error;
  EXPECT_NE(error.find(expected.substr(colon + 2)), std::string::npos) << error;
}

std::string Nested(int depth) {
  return "#1 = " + std::string(size_t(depth), '[') + "1" + std::string(size_t(depth), ']') + "\n";
}

const TErrorCase kErrorCases[] = {
    {"malformed_number", "G0 X1\nG0 X1.2.3\n", "p.ngc:2: malformed number '1.2.3' in X"},
    {"lone_dot", "G0 Y.\n", "p.ngc:1: malformed number '.' in Y"},
    {"letter_without_value", "G0 X\n", "p.ngc:1: X has no value"},
    {"word_twice", "G0 X1 X2\n", "p.ngc:1: word X appears twice"},
    {"unclosed_expression", "\nG0 X[1 + 2\n", "p.ngc:2: expression in X has no closing ']'"},
    {"unknown_function", "G0 X[FOO[1]]\n", "p.ngc:1: unknown function 'foo' in X"},
    {"division_by_zero", "#1 = [1 / 0]\n", "p.ngc:1: division by zero in #1"},
    {"sqrt_negative", "G1 F[SQRT[-1]]\n", "p.ngc:1: SQRT of a negative value in F"},
    {"undefined_named", "G0 X1\n\nG0 Y#<depth>\n", "p.ngc:3: undefined parameter #<depth>"},
    {"numbered_out_of_range", "G0 X#9999\n", "p.ngc:1: parameter number #9999 is out of range"},
    {"unclosed_comment", "G0 X1 (open\n", "p.ngc:1: comment is not closed"},
    {"missing_sub", "G0 X1\no<nowhere> call\n", "p.ngc:2: subroutine o<nowhere> is not defined"},
    {"endif_without_if", "o1 endif\n", "p.ngc:1: o1 endif has no if"},
    {"if_without_endif", "G0 X1\no2 if [1]\nG0 X2\n", "p.ngc:2: o2 if has no endif"},
    {"mismatched_labels", "o1 while [1]\no2 endwhile\n",
     "p.ngc:2: o2 endwhile does not match o1 while on line 1"},
    {"return_outside_sub", "G0 X1\no7 if [1]\no7 return\no7 endif\n",
     "p.ngc:3: o7 return is not inside a subroutine"},
    {"break_outside_loop", "o3 break\n", "p.ngc:1: o3 break is not inside a loop"},
    {"cutter_compensation_unknown_tool", "G0 X1\nG41 D1\n",
     "p.ngc:2: G41 D1: tool 1 has no diameter given"},
    {"cutter_compensation_other_plane", "G18\nG42\n",
     "p.ngc:2: G42 compensates in the XY plane (G17) only"},
    {"arc_without_centre", "F100\nG2 X10 Y0\n", "p.ngc:2: G2 arc has no centre"},
    {"arc_radius_mismatch", "F100 G3 X10 I4\n",
     "p.ngc:1: G3 radius to the end (6.0000) differs from radius to the start (4.0000)"},
    {"arc_r_too_small", "F100 G2 X10 R2\n",
     "p.ngc:1: G2 radius R2 is smaller than half the distance"},
    {"arc_r_full_circle", "F100 G2 X0 Y0 R5\n", "p.ngc:1: G2 with R ends where it starts"},
    {"arc_turns_not_whole", "F100 G2 I5 P1.5\n", "p.ngc:1: G2 turns P must be a whole number"},
    {"feed_missing", "G1 X1\n", "p.ngc:1: G1 needs a feed rate"},
    {"cycle_without_r", "F100 G81 X1 Z-1\n", "p.ngc:1: G81 needs a retract height R"},
    {"cycle_r_below_z", "F100 G81 X1 Z-1 R-2\n",
     "p.ngc:1: G81 retract height R is below the depth Z"},
    {"cycle_peck_missing", "F100 G83 X1 Z-1 R1\n", "p.ngc:1: G83 needs a peck depth Q"},
    {"axis_words_after_g80", "G80 X1\n", "p.ngc:1: axis words with G80"},
    {"no_motion_mode", "X1\n", "p.ngc:1: axis words without a motion mode"},
    {"same_modal_group", "G0 G1 X1\n", "p.ngc:1: G0 and G1 are of the same modal group"},
    {"expression_too_deep", Nested(1000), "p.ngc:1: expression in #1 is nested too deeply"},
    // Brackets nest 64 deep, as the documentation says; the 65th is refused.
    {"expression_65_brackets", Nested(65), "p.ngc:1: expression in #1 is nested too deeply"},
    // Numbers far beyond any integer in words that select by number: an
    // error, never a conversion out of range.
    {"g10_huge_l", "l555555555555555555555555555555555558G10\n",
     "p.ngc:1: G10 L5.555555555555556e+35 is not supported"},
    {"g10_huge_p", "G10 L2 P1000000000000000000000000 X1\n", "p.ngc:1: G10 L2 needs P from 0 to 9"},
    {"arc_huge_turns", "F100 G2 I5 P1000000000000000000000000\n",
     "p.ngc:1: G2 turns P1e+24 is out of range"},
    // A few bytes that would cut for minutes: the motions one block may make
    // are bounded, and the block beyond it is refused before any is made.
    {"arc_too_many_chords", "F100 G2 X0 Y0 I1000000 J0 P100000\n",
     "p.ngc:1: G2 arc makes 3141592662 motions, more than the 100000 one block may make"},
    {"pecks_too_many_motions", "F100 G0 Z1\nG83 X0 Y0 Z-100 R1 Q0.0011\n",
     "p.ngc:2: G83 makes 275460 motions, more than the 100000 one block may make"},
    {"repeats_too_many_motions", "F100 G0 Z1\nG83 X0 Y0 Z-10 R1 Q0.01 L200\n",
     "p.ngc:2: G83 makes 660600 motions, more than the 100000 one block may make"},
    {"cycle_huge_repeats", "F100 G81 X1 Z-1 R1 L1000000000000000000000000\n",
     "p.ngc:1: G81 repeats L1e+24 is out of range"},
    {"recursion_too_deep", "o1 sub\no1 call\no1 endsub\no1 call\n",
     "p.ngc:2: calls of o1 nest deeper than 64"},
    {"endless_while", "G0 X1\no7 while [1]\n#1 = [#1 + 1]\no7 endwhile\n",
     "p.ngc:2: the program runs more than 10000000 blocks: the loop o7 while on line 2 does not "
     "end"},
    {"exponent_is_no_number", "o8 repeat [1e9]\n#1 = 1\no8 endrepeat\n",
     "p.ngc:1: unexpected 'e' in the expression of o8"},
    {"huge_radius", "F100 G2 X1 R[10 ** 12]\n", "p.ngc:1: G2 radius R is out of range"},
    {"huge_centre", "F100 G2 I[10 ** 12]\n", "p.ngc:1: G2 arc radius is out of range"},
    {"peck_below_resolution", "F100 G83 X0 Z[10 ** 8 - 1] R[10 ** 8] Q[10 ** -6]\n",
     "p.ngc:1: G83 peck depth Q is too small"},
    {"huge_coordinate", "G0 X[10 ** 300 * 10 ** 10]\n", "p.ngc:1: the value of X is out of range"},
    {"g10_needs_p", "G10 L2 X1\n", "p.ngc:1: G10 L2 needs P from 0 to 9"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, ErrorsTest, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The deepest nesting allowed reads, and a program that wrote a number
// naming no coordinate system into #5220 still runs, in G54.
TEST(Limits, SixtyFourBracketsAndAStrayCoordinateSystemRead) {
  const gcode::TGcodeProgram nested = gcode_test::Run(Nested(64) + "G0 X#1\n");
  EXPECT_FALSE(nested.Failed) << gcode_test::ErrorOf(nested);
  for (const char* value :
       {"1000000000000000000000000", "-1000000000000000000000000", "0.4", "12"}) {
    const gcode::TGcodeProgram program =
        gcode_test::Run(std::string("#5220 = ") + value + "\nG0 X1\n");
    EXPECT_FALSE(program.Failed) << value << ": " << gcode_test::ErrorOf(program);
  }
}

// A UTF-8 byte-order mark, as editors on other systems write one, is no part
// of the program.
TEST(Limits, AByteOrderMarkIsSkipped) {
  const gcode::TGcodeProgram program = gcode_test::Run("\xEF\xBB\xBFG0 X1\nG1 X2 F100\n");
  EXPECT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  EXPECT_EQ(program.Motions.size(), 2u);
}

// Every O-word line is kept while the program runs: a program of nothing
// else is bounded by their number, not by the memory it would take.
TEST(Limits, AMillionOWordLinesAndNoMore) {
  std::string branches;
  for (int i = 0; i < 500'000; ++i) branches += "o1 if [0]\no1 endif\n";
  const gcode::TGcodeProgram most = gcode_test::Run(branches + "G0 X1\n");
  EXPECT_FALSE(most.Failed) << gcode_test::ErrorOf(most);
  const gcode::TGcodeProgram more = gcode_test::Run(branches + "o2 if [0]\no2 endif\nG0 X1\n");
  EXPECT_EQ(gcode_test::ErrorOf(more),
            "p.ngc:1000001: the program has more than 1000000 O-word lines");
}

// Bad input is quoted, not echoed: control bytes and stray bytes as \xNN,
// a long token cut after 40 characters with "…".
TEST(Limits, MessagesQuoteBadInput) {
  const struct {
    std::string program;
    std::string expected;
  } cases[] = {
      {"G0 X\x1b[2J\n", "p.ngc:1: malformed value of X at '\\x1B'"},
      {"G0 \x07X1\n", "p.ngc:1: unexpected character '\\x07'"},
      {"G0 X[" + std::string(10'000'000, 'a') + "[1]]\n",
       "p.ngc:1: unknown function '" + std::string(40, 'a') + "\u2026' in X"},
      {"G0 X1.2." + std::string(100, '5') + "\n",
       "p.ngc:1: malformed number '1.2." + std::string(36, '5') + "\u2026' in X"},
      {"#1 = #<\xff\xfe>\n", "p.ngc:1: undefined parameter #<\\xFF\\xFE>"},
  };
  for (const auto& c : cases) {
    const std::string error = gcode_test::ErrorOf(gcode_test::Run(c.program));
    EXPECT_EQ(error, c.expected);
    EXPECT_LT(error.size(), 200u);
  }
}

TEST(Warnings, UnknownCodesAreWarnedAndSkipped) {
  const gcode::TGcodeProgram program = gcode_test::Run("G0 X1\nG12.5 M123 Y2\n");
  ASSERT_FALSE(program.Failed);
  ASSERT_EQ(program.Motions.size(), 1u);
  std::vector<std::string> texts;
  for (const auto& d : program.Diagnostics) {
    if (d.Severity == gcode::TSeverity::Warning)
      texts.push_back(gcode::FormatDiagnostic("p.ngc", d));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "p.ngc:2: warning: unknown G-code G12.5: the line is skipped",
                       "p.ngc:2: warning: unknown M-code M123: the line is skipped"}));
}

// At most a hundred warnings are kept, then one line that more followed.
TEST(Warnings, StayBoundedInALoop) {
  const gcode::TGcodeProgram program = gcode_test::Run("o1 repeat [10000]\nM123\no1 endrepeat\n");
  ASSERT_FALSE(program.Failed);
  EXPECT_LE(program.Diagnostics.size(), 102u);
}

TEST(Warnings, ErrorKeepsTheWarningsBeforeIt) {
  const gcode::TGcodeProgram program = gcode_test::Run("M123\nG0 X#<none>\n");
  ASSERT_TRUE(program.Failed);
  ASSERT_EQ(program.Diagnostics.size(), 2u);
  EXPECT_EQ(program.Diagnostics[0].Severity, gcode::TSeverity::Warning);
  EXPECT_EQ(program.Diagnostics[1].Line, 2);
}

}  // namespace

namespace {

// A caller may bound the blocks more tightly: the same endless loop stops
// at its limit, and a repeat longer than the limit is refused the same way.
TEST(ReadLimits, ASmallerBlockLimitStopsTheLoopThere) {
  const gcode::TReadLimits limits{1000};
  const gcode::TGcodeProgram endless =
      gcode::ReadGcodeProgram("G0 X1\no7 while [1]\n#1 = [#1 + 1]\no7 endwhile\n", {}, limits);
  ASSERT_TRUE(endless.Failed);
  EXPECT_EQ(
      gcode::FormatDiagnostic("p.ngc", endless.Diagnostics.back()),
      "p.ngc:2: the program runs more than 1000 blocks: the loop o7 while on line 2 does not end");
  const gcode::TGcodeProgram repeated =
      gcode::ReadGcodeProgram("o8 repeat [5000]\nG0 X1\no8 endrepeat\n", {}, limits);
  EXPECT_TRUE(repeated.Failed);
  const gcode::TGcodeProgram shortLoop =
      gcode::ReadGcodeProgram("o8 repeat [100]\nG0 X1\no8 endrepeat\n", {}, limits);
  EXPECT_FALSE(shortLoop.Failed);
}

}  // namespace
