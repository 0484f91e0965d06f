// Every O-word construct, checked by the motions it leaves: each pass of
// the program's logic moves to a chosen X.
#include "gcode_test_support.h"

namespace {

struct TFlowCase {
  const char* Name;
  const char* Program;
  std::vector<double> Xs;  // X of every motion, in order
};

class ControlFlowTest : public testing::TestWithParam<TFlowCase> {};

TEST_P(ControlFlowTest, RunsTheStatementsInOrder) {
  const gcode::TGcodeProgram program = gcode_test::Run(GetParam().Program);
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  std::vector<double> xs;
  for (const gcode::TMotion& motion : program.Motions) xs.push_back(motion.To.x);
  EXPECT_EQ(xs, GetParam().Xs);
}

const TFlowCase kFlowCases[] = {
    {"call_with_arguments",
     "o10 sub\nG0 X[#1 + #2]\no10 endsub\no10 call [1] [2]\no10 call [10] [20]\n",
     {3, 30}},
    {"named_sub_defined_after_call",
     "o<drill> call [4]\nM2\no<drill> sub\nG0 X#1\no<drill> endsub\n",
     {4}},
    {"return_value",
     "o1 sub\no1 return [#1 * 2]\nG0 X99\no1 endsub\no1 call [21]\nG0 X#<_value>\n",
     {42}},
    {"recursion",
     "o2 sub\no3 if [#1 GT 0]\nG0 X#1\no2 call [#1 - 1]\no3 endif\no2 endsub\no2 call [3]\n",
     {3, 2, 1}},
    {"if_elseif_else",
     "#1 = 2\no1 if [#1 EQ 1]\nG0 X1\no1 elseif [#1 EQ 2]\nG0 X2\no1 elseif [#1 EQ 2]\nG0 X3\no1 "
     "else\nG0 X4\no1 endif\n"
     "o2 if [0]\nG0 X5\no2 else\nG0 X6\no2 endif\no3 if [1]\nG0 X7\no3 endif\n",
     {2, 6, 7}},
    {"while", "#1 = 0\no1 while [#1 LT 3]\n#1 = [#1 + 1]\nG0 X#1\no1 endwhile\n", {1, 2, 3}},
    {"while_never", "o1 while [0]\nG0 X1\no1 endwhile\nG0 X2\n", {2}},
    {"do_while_runs_once", "#1 = 5\no1 do\nG0 X#1\n#1 = [#1 + 1]\no1 while [#1 LT 3]\n", {5}},
    {"do_while", "#1 = 0\no1 do\n#1 = [#1 + 1]\nG0 X#1\no1 while [#1 LT 3]\n", {1, 2, 3}},
    {"repeat", "#1 = 0\no1 repeat [3]\n#1 = [#1 + 2]\nG0 X#1\no1 endrepeat\n", {2, 4, 6}},
    {"repeat_zero", "o1 repeat [0]\nG0 X1\no1 endrepeat\nG0 X2\n", {2}},
    {"break",
     "#1 = 0\no1 while [1]\n#1 = [#1 + 1]\no2 if [#1 GT 2]\no1 break\no2 endif\nG0 X#1\no1 "
     "endwhile\nG0 X9\n",
     {1, 2, 9}},
    {"continue",
     "#1 = 0\no1 while [#1 LT 4]\n#1 = [#1 + 1]\no2 if [#1 EQ 2]\no1 continue\no2 endif\nG0 "
     "X#1\no1 endwhile\n",
     {1, 3, 4}},
    {"break_repeat", "o1 repeat [5]\nG0 X1\no1 break\no1 endrepeat\nG0 X2\n", {1, 2}},
    {"continue_do",
     "#1 = 0\no1 do\n#1 = [#1 + 1]\no2 if [#1 EQ 2]\no1 continue\no2 endif\nG0 X#1\no1 while [#1 "
     "LT 3]\n",
     {1, 3}},
    {"nested_repeats",
     "#1 = 0\no1 repeat [2]\no2 repeat [2]\n#1 = [#1 + 1]\nG0 X#1\no2 endrepeat\no1 endrepeat\n",
     {1, 2, 3, 4}},
    {"repeat_in_recursive_calls",
     "o5 sub\no6 repeat [2]\n#<_n> = [#<_n> + 1]\nG0 X#1 Y#<_n>\no7 if [#1 LT 2]\no5 call [#1 + "
     "1]\no7 endif\no6 endrepeat\no5 endsub\n#<_n> = 0\no5 call [1]\n",
     {1, 2, 2, 1, 2, 2}},
    // A return labelled with the if or loop around it leaves the
    // subroutine (LinuxCNC's retval.ngc), with its value or without.
    {"return_labelled_with_its_if",
     "o1000 sub\no1010 if [#1 GT 0]\no1010 return [123 * #1]\no1010 endif\n"
     "o1020 if [#1 LT 0]\no1020 return\no1020 endif\no1000 endsub [4712]\n"
     "o1000 call [0]\nG0 X#<_value>\no1000 call [2]\nG0 X#<_value>\n"
     "o1000 call [-1]\nG0 X#<_value> Y#<_value_returned>\n",
     {4712, 246, 0}},
    {"return_labelled_with_its_loop",
     "o5 sub\n#2 = 0\no6 while [1]\n#2 = [#2 + 1]\nG0 X[#1 + #2]\no7 repeat [3]\n"
     "o6 return\no7 endrepeat\no6 endwhile\no5 endsub\no5 call [0]\no5 call [10]\nG0 X9\n",
     {1, 11, 9}},
    // M2 in a subroutine ends the program (ngcgui's entry.ngc on bad arguments).
    {"m2_inside_a_subroutine", "o1 sub\nG0 X1\nM2\no1 endsub\no1 call\nG0 X9\n", {1}},
    {"leading_zeros_same_label", "o010 if [1]\nG0 X1\no10 endif\n", {1}},
};

INSTANTIATE_TEST_SUITE_P(Gcode, ControlFlowTest, testing::ValuesIn(kFlowCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
