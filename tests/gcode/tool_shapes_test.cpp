// Tool shapes from the command line, a tools file and tool comments.
#include "gcode/tool_shapes.h"

#include <gtest/gtest.h>

namespace {

struct TToolTextCase {
  const char* Text;
  bool Valid;
  int32_t Number = 0;
  double D = 0, C = 0, A = 0, H = 0;  // H 0 when not given
};

class ToolTextTest : public testing::TestWithParam<TToolTextCase> {};

TEST_P(ToolTextTest, ReadsTheFields) {
  const TToolTextCase& c = GetParam();
  int32_t number = 0;
  gcode::TToolShape shape;
  std::string error;
  ASSERT_EQ(gcode::ParseToolText(c.Text, number, shape, error), c.Valid) << c.Text << ": " << error;
  if (!c.Valid) {
    EXPECT_FALSE(error.empty());
    return;
  }
  EXPECT_EQ(number, c.Number);
  EXPECT_EQ(shape.D, c.D);
  EXPECT_EQ(shape.C, c.C);
  EXPECT_EQ(shape.A, c.A);
  EXPECT_EQ(shape.H.value_or(0), c.H);
}

const TToolTextCase kToolTextCases[] = {
    {"D=6,C=3", true, -1, 6, 3, 0, 0},
    {"2:D=6,C=0,A=30,H=15", true, 2, 6, 0, 30, 15},
    {" 4 : d=3.175 , c=0.5 ", true, 4, 3.175, 0.5, 0, 0},
    {"C=1", false},
    {"D=6,C=4", false},    // a corner larger than the radius
    {"D=0", false},
    {"D=6,A=90", false},
    {"D=6,X=1", false},
    {"D=6,C=", false},
    {"x:D=6", false},
    {"D=six", false},
};

INSTANTIATE_TEST_SUITE_P(Gcode, ToolTextTest, testing::ValuesIn(kToolTextCases));

TEST(ToolTable, ReadsLinesWithComments) {
  std::map<int32_t, gcode::TToolShape> tools;
  std::string error;
  ASSERT_TRUE(gcode::ParseToolTable("# shop tools\n1: D=6, C=3\n\n2:D=10,H=40  # long\r\n", tools, error)) << error;
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[1].C, 3);
  EXPECT_EQ(tools[2].H.value_or(0), 40);
}

TEST(ToolTable, NamesTheBadLine) {
  std::map<int32_t, gcode::TToolShape> tools;
  std::string error;
  EXPECT_FALSE(gcode::ParseToolTable("1: D=6\nD=3\n", tools, error));
  EXPECT_EQ(error.substr(0, 3), "2: ");
}

struct TCommentCase {
  const char* Comment;
  bool IsTool;
  int32_t Number = 0;
  double D = 0, C = 0, A = 0;
  const char* Description = "";
};

class ToolCommentTest : public testing::TestWithParam<TCommentCase> {};

TEST_P(ToolCommentTest, ReadsCamToolComments) {
  const TCommentCase& c = GetParam();
  int32_t number = 0;
  gcode::TToolShape shape;
  ASSERT_EQ(gcode::ParseToolComment(c.Comment, number, shape), c.IsTool) << c.Comment;
  if (!c.IsTool) return;
  EXPECT_EQ(number, c.Number);
  EXPECT_EQ(shape.D, c.D);
  EXPECT_EQ(shape.C, c.C);
  EXPECT_EQ(shape.A, c.A);
  EXPECT_EQ(shape.Description, c.Description);
}

const TCommentCase kCommentCases[] = {
    {"T1 D=6. CR=3. - ZMIN=-5. - ball end mill", true, 1, 6, 3, 0, "ball end mill"},
    {"T3 D=6 CR=0 TAPER=45deg - chamfer mill", true, 3, 6, 0, 45, "chamfer mill"},
    {"T12  D=3.175 CR=0 - flat end mill", true, 12, 3.175, 0, 0, "flat end mill"},
    {"T2 is the roughing tool", false},
    {"Tool change", false},
    {"T4 D=6 CR=5", false},  // no such tool: the corner is larger than the radius
};

INSTANTIATE_TEST_SUITE_P(Gcode, ToolCommentTest, testing::ValuesIn(kCommentCases));

}  // namespace
