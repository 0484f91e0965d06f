// Tool shapes from the command line, tools files (ours and LinuxCNC's tool
// tables) and the tool comments that CAM posts write. The expected shapes
// are worked by hand: a cone of included angle P as wide as W at its top
// has D=0, A=P/2 and H=(W/2)/tan(P/2).
#include <gtest/gtest.h>

#include <cmath>

#include "gcode/tool_comments.h"
#include "gcode/tool_shapes.h"
#include "gcode/tool_table.h"
#include "gcode_test_support.h"

namespace {

using gcode::TLengthUnits;

constexpr double kNoHeight = 0;  // H not given
// (W/2)/tan(P/2) for the cones below.
const double kDrill5Height = 2.5 / std::tan(59 * M_PI / 180);  // 1.50215...
const double kDrill6Height = 3 / std::tan(59 * M_PI / 180);    // 1.80258...
const double kVee635Height = 3.175 * std::sqrt(3.0);           // 60° V, 6.35 wide: 5.49926...
const double kVee3Height = 1.5 * std::sqrt(3.0);               // 60° V, 3 wide: 2.59807...
const double kDrill0201Height = 0.1005 / std::tan(59 * M_PI / 180);

struct TToolTextCase {
  const char* Text;
  bool Valid;
  int32_t Number = 0;
  double D = 0, C = 0, A = 0, H = kNoHeight;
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
  EXPECT_EQ(shape.H.value_or(kNoHeight), c.H);
}

const TToolTextCase kToolTextCases[] = {
    {"D=6,C=3", true, -1, 6, 3, 0},
    {"2:D=6,C=0,A=30,H=15", true, 2, 6, 0, 30, 15},
    {" 4 : d=3.175 , c=0.5 ", true, 4, 3.175, 0.5, 0},
    {"D=0,A=45", true, -1, 0, 0, 45},  // a sharp V bit: D is the diameter at the tip
    {"D=0.2,A=15,H=8", true, -1, 0.2, 0, 15, 8},
    {"3:D=1/4,C=1/8", true, 3, 0.25, 0.125, 0},
    {"D=+6.", true, -1, 6, 0, 0},
    {"C=1", false},
    {"D=6,C=4", false},  // a corner larger than the radius
    {"D=0", false},      // no width and no flank: no tool
    {"D=0,A=0", false},
    {"D=0,C=0.1,A=30", false},
    {"D=6,A=90", false},
    {"D=6,X=1", false},
    {"D=6,C=", false},
    {"D=1/0", false},
    {"D=1.5/2", false},
    {"D=1/4/2", false},
    {"x:D=6", false},
    {"D=six", false},
};

INSTANTIATE_TEST_SUITE_P(Gcode, ToolTextTest, testing::ValuesIn(kToolTextCases));

TEST(ToolTable, ReadsLinesWithComments) {
  std::map<int32_t, gcode::TToolShape> tools;
  std::string error;
  ASSERT_TRUE(gcode::ParseToolTable("# shop tools\n1: D=6, C=3\n\n2:D=10,H=40  # long\r\n",
                                    std::nullopt, tools, error))
      << error;
  ASSERT_EQ(tools.size(), 2u);
  EXPECT_EQ(tools[1].C, 3);
  EXPECT_EQ(tools[2].H.value_or(0), 40);
  EXPECT_FALSE(tools[1].Units) << "our lines are in the program's units";
}

TEST(ToolTable, NamesTheBadLine) {
  std::map<int32_t, gcode::TToolShape> tools;
  std::string error;
  EXPECT_FALSE(gcode::ParseToolTable("1: D=6\nD=3\n", std::nullopt, tools, error));
  EXPECT_EQ(error.substr(0, 3), "2: ");
  EXPECT_FALSE(gcode::ParseToolTable("T1 P1 D6 ;a\nT2 P2 K5 D6\n", std::nullopt, tools, error));
  EXPECT_EQ(
      error,
      "2: 'K5' is not a word of a LinuxCNC tool table (T, P, D, X..W, I, J, Q with a number)");
  EXPECT_FALSE(
      gcode::ParseToolTable("T1 P1 D6 ;ball\nT2 P2 D6 ;bull R4\n", std::nullopt, tools, error));
  EXPECT_EQ(error, "2: C must lie from 0 to D/2");
}

struct TTableLineCase {
  const char* Line;
  int32_t Number;
  double D, C, A, H;
  const char* Description;
};

// LinuxCNC tool table lines; the shape words after ";" with hand-worked shapes.
const TTableLineCase kTableLines[] = {
    {"T1 P1 D6.35 Z+0 ;1/4 flat", 1, 6.35, 0, 0, kNoHeight, "1/4 flat"},
    {"T2 P2 D6 Z-1.5 X0 ;6mm ball nose", 2, 6, 3, 0, kNoHeight, "6mm ball nose"},
    {"T3 P3 D10 ;Bull R1", 3, 10, 1, 0, kNoHeight, "Bull R1"},
    {"T4 P4 D6.35 ;V 60", 4, 0, 0, 30, kVee635Height, "V 60"},
    {"T5 P5 D5 I0 J0 Q0 ;drill 118", 5, 0, 0, 59, kDrill5Height, "drill 118"},
    {"T6 P6 D12 ;chamfer 90", 6, 0, 0, 45, 6, "chamfer 90"},
    {"T7 P7 D3 ;90° V-bit", 7, 0, 0, 45, 1.5, "90° V-bit"},
    {"T8 P8 D3 ;V60 engraver", 8, 0, 0, 30, kVee3Height, "V60 engraver"},
    {"t9 p9 d0.201000 z+1.273000 ;#7 tap drill", 9, 0, 0, 59, kDrill0201Height, "#7 tap drill"},
    {"T10 P10 D8", 10, 8, 0, 0, kNoHeight, ""},
    {"T11 P11 D1/4 ;flat", 11, 0.25, 0, 0, kNoHeight, "flat"},
};

TEST(ToolTable, ReadsLinuxCncToolTables) {
  for (const TTableLineCase& c : kTableLines) {
    std::map<int32_t, gcode::TToolShape> tools;
    std::string error;
    ASSERT_TRUE(gcode::ParseToolTable(c.Line, std::nullopt, tools, error))
        << c.Line << ": " << error;
    ASSERT_EQ(tools.size(), 1u) << c.Line;
    const gcode::TToolShape& shape = tools.begin()->second;
    EXPECT_EQ(tools.begin()->first, c.Number) << c.Line;
    EXPECT_EQ(shape.D, c.D) << c.Line;
    EXPECT_EQ(shape.C, c.C) << c.Line;
    EXPECT_EQ(shape.A, c.A) << c.Line;
    EXPECT_NEAR(shape.H.value_or(kNoHeight), c.H, 1e-12) << c.Line;
    EXPECT_EQ(shape.Description, c.Description) << c.Line;
    EXPECT_EQ(shape.Units, TLengthUnits::Millimetre)
        << c.Line << ": a table is in millimetres by default";
  }
}

TEST(ToolTable, LinuxCncTablesInInchesCommentsAndPlaceholders) {
  std::map<int32_t, gcode::TToolShape> tools;
  std::string error;
  const char* table =
      ";LinuxCNC tool table\n"
      "T1 P1 D0.125000 Z+0.511000 ;1/8 end mill\n"
      "T99999 P99999 Z+0.100000 ;big tool number\n"
      "\n"
      "T2 P2 D0.25 ;1/4 ball\n";
  ASSERT_TRUE(gcode::ParseToolTable(table, TLengthUnits::Inch, tools, error)) << error;
  ASSERT_EQ(tools.size(), 2u) << "an entry without a diameter gives no tool";
  EXPECT_EQ(tools[1].D, 0.125);
  EXPECT_EQ(tools[1].Units, TLengthUnits::Inch);
  const gcode::TToolShape ball = gcode::InMillimetres(tools[2], TLengthUnits::Millimetre);
  EXPECT_DOUBLE_EQ(ball.D, 6.35);
  EXPECT_DOUBLE_EQ(ball.C, 3.175);
}

enum class TStatedUnits { Program, Millimetre, Inch };

struct TCommentCase {
  const char* Comment;
  bool IsTool;
  int32_t Number = 0;
  double D = 0, C = 0, A = 0, H = kNoHeight;
  TStatedUnits Units = TStatedUnits::Program;
  bool Guessed = false;
  const char* Description = "";
};

class ToolCommentTest : public testing::TestWithParam<TCommentCase> {};

TEST_P(ToolCommentTest, ReadsCamToolComments) {
  const TCommentCase& c = GetParam();
  gcode::TToolComment tool;
  ASSERT_EQ(gcode::ParseToolComment(c.Comment, tool), c.IsTool) << c.Comment;
  if (!c.IsTool) return;
  EXPECT_EQ(tool.Number, c.Number);
  EXPECT_EQ(tool.Shape.D, c.D);
  EXPECT_EQ(tool.Shape.C, c.C);
  EXPECT_EQ(tool.Shape.A, c.A);
  EXPECT_NEAR(tool.Shape.H.value_or(kNoHeight), c.H, 1e-12);
  const std::optional<TLengthUnits> units = c.Units == TStatedUnits::Program ? std::nullopt
                                            : c.Units == TStatedUnits::Inch
                                                ? std::optional(TLengthUnits::Inch)
                                                : std::optional(TLengthUnits::Millimetre);
  EXPECT_EQ(tool.Shape.Units, units);
  EXPECT_EQ(!tool.Guess.empty(), c.Guessed) << tool.Guess;
  EXPECT_EQ(tool.Shape.Description, c.Description);
}

const TCommentCase kCommentCases[] = {
    // Fields after the tool number.
    {"T1 D=6. CR=3. - ZMIN=-5. - ball end mill", true, 1, 6, 3, 0, kNoHeight, TStatedUnits::Program,
     false, "ball end mill"},
    {"T3 D=6 CR=0 TAPER=45deg - chamfer mill", true, 3, 6, 0, 45, kNoHeight, TStatedUnits::Program,
     false, "chamfer mill"},
    {"T12  D=3.175 CR=0 - flat end mill", true, 12, 3.175, 0, 0, kNoHeight, TStatedUnits::Program,
     false, "flat end mill"},
    {"T3 D=5. CR=0. TAPER=118DEG - drill", true, 3, 0, 0, 59, kDrill5Height, TStatedUnits::Program,
     false, "drill"},
    {"T5 D=3. CR=0. TAPER=90deg - spot drill", true, 5, 0, 0, 45, 1.5, TStatedUnits::Program, false,
     "spot drill"},
    {"T4 D=6. - drill", true, 4, 0, 0, 59, kDrill6Height, TStatedUnits::Program, true, "drill"},
    {"T6 D=1/4 CR=1/16 - bull nose end mill", true, 6, 0.25, 0.0625, 0, kNoHeight,
     TStatedUnits::Program, false, "bull nose end mill"},
    // APT: the tool of the motions after it.
    {"TOOL/MILL,3.175, 0.00, 0.00, 0.00", true, -1, 3.175, 0, 0, kNoHeight, TStatedUnits::Program,
     true, "TOOL/MILL"},
    {"TOOL/MILL,6.35, 3.17, 0.00, 0.00", true, -1, 6.35, 3.17, 0, kNoHeight, TStatedUnits::Program,
     true, "TOOL/MILL"},
    {"TOOL/MILL,0.03, 0.00, 10.00, 45.00", true, -1, 0.03, 0, 45, 10, TStatedUnits::Program, true,
     "TOOL/MILL"},
    {"T2 TOOL/MILL,4.0000,0,8.0000,0.0", true, 2, 4, 0, 0, 8, TStatedUnits::Program, false,
     "TOOL/MILL"},
    // "TOOL - N ... DIA. - D".
    {" 1/16 FLAT ENDMILL TOOL - 1 DIA. OFF. - 1 LEN. - 1 DIA. - .0625", true, 1, 0.0625, 0, 0,
     kNoHeight, TStatedUnits::Program, false, "1/16 FLAT ENDMILL"},
    {"1/4 BALL ENDMILL TOOL - 2 DIA. OFF. - 2 LEN. - 2 DIA. - .25", true, 2, 0.25, 0.125, 0,
     kNoHeight, TStatedUnits::Program, true, "1/4 BALL ENDMILL"},
    // Free words.
    {"T1 - 6MM FLAT ENDMILL", true, 1, 6, 0, 0, kNoHeight, TStatedUnits::Millimetre, true,
     "6MM FLAT ENDMILL"},
    {"T2 1/4\" BALL", true, 2, 0.25, 0.125, 0, kNoHeight, TStatedUnits::Inch, true, "1/4\" BALL"},
    {"T1 : 6.0", true, 1, 6, 0, 0, kNoHeight, TStatedUnits::Program, true, "6.0"},
    {"T7 3 mm 60 deg V-bit", true, 7, 0, 0, 30, kVee3Height, TStatedUnits::Millimetre, true,
     "3 mm 60 deg V-bit"},
    {"T5 2 FLUTE 1/4 ENDMILL", true, 5, 0.25, 0, 0, kNoHeight, TStatedUnits::Program, true,
     "2 FLUTE 1/4 ENDMILL"},
    {"T8 0.5in bull R0.03", true, 8, 0.5, 0.03, 0, kNoHeight, TStatedUnits::Inch, true,
     "0.5in bull R0.03"},
    // No tool.
    {"T2 is the roughing tool", false},
    {"Tool change", false},
    {"T4 D=6 CR=5", false},  // the corner is larger than the radius
    {"T1 Roughing pass 2", false},
    {"T3", false},
    {"TOOL/MILL", false},
    {"T1 - 6MM BALL R4", true, 1, 6, 3, 0, kNoHeight, TStatedUnits::Millimetre, true,
     "6MM BALL R4"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, ToolCommentTest, testing::ValuesIn(kCommentCases));

// Whole programs: which tool each comment is for, its units and the notes.
TEST(ToolComments, AptCommentsBelongToTheToolThatFollows) {
  const gcode::TGcodeProgram program = gcode_test::Run(
      "G21\n(TOOL/MILL,3.17, 0.00, 0.00, 0.00)\nM6T102\nG0 X1\n(TOOL/MILL,6.35, 3.17, 0.00, "
      "0.00)\nM6T201\nG0 X2\n");
  ASSERT_FALSE(program.Failed);
  ASSERT_EQ(program.Tools.size(), 2u);
  EXPECT_EQ(program.Tools[0].Number, 102);
  EXPECT_EQ(program.Tools[0].Shape.D, 3.17);
  EXPECT_EQ(program.Tools[1].Shape.C, 3.17);
  ASSERT_EQ(program.Diagnostics.size(), 2u);
  EXPECT_EQ(gcode::FormatDiagnostic("p.ngc", program.Diagnostics[0]),
            "p.ngc:2: note: tool T102 read from the comment as APT TOOL/MILL for the tool of the "
            "motions after it: "
            "D=3.17 mm (a guess; set it with --tool 102:D=..,C=.. if it is wrong)");
}

TEST(ToolComments, SizesTakeTheirOwnUnitsOrTheProgramsUnits) {
  const char* comments =
      "(T1 D=0.25 CR=0.125 - ball end mill)\n(T2 1/4\" BALL)\n(T3 - 6MM FLAT ENDMILL)\n";
  const std::string moves = "T1 M6\nG0 X1\nT2 M6\nG0 X2\nT3 M6\nG0 X3\n";
  const gcode::TGcodeProgram inch = gcode_test::Run(std::string(comments) + "G20\n" + moves);
  ASSERT_EQ(inch.Tools.size(), 3u);
  EXPECT_DOUBLE_EQ(inch.Tools[0].Shape.D, 6.35);
  EXPECT_DOUBLE_EQ(inch.Tools[1].Shape.C, 3.175);
  EXPECT_EQ(inch.Tools[2].Shape.D, 6) << "a size that names its unit is not scaled";
  EXPECT_EQ(inch.Units, TLengthUnits::Inch);
  const gcode::TGcodeProgram millimetre = gcode_test::Run(std::string(comments) + "G21\n" + moves);
  ASSERT_EQ(millimetre.Tools.size(), 3u);
  EXPECT_EQ(millimetre.Tools[0].Shape.D, 0.25);
  EXPECT_DOUBLE_EQ(millimetre.Tools[1].Shape.D, 6.35);
  EXPECT_EQ(millimetre.Units, TLengthUnits::Millimetre);
}

TEST(ToolComments, AStatedShapeBeatsAGuessedOne) {
  const gcode::TGcodeProgram program =
      gcode_test::Run("(T1 6mm flat)\n(T1 D=8 CR=0)\n(T1 D=9 CR=0)\nT1 M6\nG0 X1\n");
  ASSERT_EQ(program.Tools.size(), 1u);
  EXPECT_EQ(program.Tools[0].Shape.D, 8);
  EXPECT_TRUE(program.Diagnostics.empty());
}

TEST(ToolComments, OptionShapesFollowTheProgramsUnitsUnlessTheyNameTheirOwn) {
  gcode::TToolChoices choices;
  choices.ByNumber[1] = {0.25, 0, 0, 1, "", std::nullopt};
  choices.ByNumber[2] = {6, 0, 0, {}, "", TLengthUnits::Millimetre};
  const gcode::TGcodeProgram program =
      gcode_test::Run("G20\nT1 M6\nG0 X1\nT2 M6\nG0 X2\n", choices);
  ASSERT_EQ(program.Tools.size(), 2u);
  EXPECT_DOUBLE_EQ(program.Tools[0].Shape.D, 6.35);
  EXPECT_DOUBLE_EQ(*program.Tools[0].Shape.H, 25.4);
  EXPECT_EQ(program.Tools[1].Shape.D, 6);
}

}  // namespace

namespace {

// The widest a tool reaches, which sizes the automatic stock: a drill's
// cone ends at its diameter; a V bit keeps widening up to its cutting height.
TEST(ToolShape, WidestRadius) {
  EXPECT_NEAR(gcode::ConeShape(5, 118).WidestRadius(), 2.5, 1e-12);
  EXPECT_NEAR((gcode::TToolShape{0, 0, 45, {}, "", {}}).WidestRadius(), 20, 1e-12);
  EXPECT_EQ((gcode::TToolShape{6, 3, 0, 30, "", {}}).WidestRadius(), 3);
}

// A program of nothing but tool comments keeps a bounded number of them;
// a tool already kept still takes a comment that states what another only
// suggested.
TEST(ToolComments, AreKeptUpToTheirBound) {
  gcode::TToolComments comments;
  for (int32_t n = 1; n <= int32_t(gcode::kMaxToolComments) + 5; ++n) {
    gcode::CollectToolComment("TOOL/MILL,6,0,10,0", n, comments);
    if (n == 1) gcode::CollectToolComment("T1 - 6MM FLAT ENDMILL", n, comments);
  }
  EXPECT_EQ(comments.ByNumber.size() + comments.Unnumbered.size(), gcode::kMaxToolComments);
  ASSERT_EQ(comments.ByNumber.count(1), 1u);
  EXPECT_FALSE(comments.ByNumber.at(1).Guess.empty());
  gcode::CollectToolComment("T2 D=3. CR=0. - flat end mill", 20'000, comments);
  EXPECT_EQ(comments.ByNumber.count(2), 0u);
  gcode::CollectToolComment("T1 D=6. CR=3. - ball end mill", 20'001, comments);
  EXPECT_TRUE(comments.ByNumber.at(1).Guess.empty());
  EXPECT_EQ(comments.ByNumber.at(1).Shape.C, 3);
}

}  // namespace
