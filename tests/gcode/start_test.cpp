// Where the tool really is when the program begins: at the safe height,
// 10 mm above the highest of the stock top and every Z the program gives,
// straight above its first X and Y. And the units the tool comments take:
// those of the first G20 or G21 the program runs.
#include <gtest/gtest.h>

#include "gcode/gcode_reader.h"

namespace {

struct TStartCase {
  const char* Name;
  const char* Program;
  std::optional<double> StockTop;
  shared::TPoint3D Start;
};

class StartTest : public testing::TestWithParam<TStartCase> {};

// The first motion is a plain descent from the start, and the start is
// the safe height.
TEST_P(StartTest, FirstMoveIsAPlainDescent) {
  const TStartCase& c = GetParam();
  gcode::TMachineSetup machine;
  machine.StockTop = c.StockTop;
  const gcode::TGcodeProgram program = gcode::ReadGcodeProgram(c.Program, {}, {}, machine);
  ASSERT_FALSE(program.Failed);
  EXPECT_EQ(program.Start, c.Start);
  EXPECT_EQ(program.SafeHeight, c.Start.z);
  ASSERT_FALSE(program.Motions.empty());
  const gcode::TMotion& first = program.Motions.front();
  EXPECT_EQ(first.From, c.Start);
  EXPECT_EQ(first.To.x, c.Start.x);
  EXPECT_EQ(first.To.y, c.Start.y);
  EXPECT_LT(first.To.z, c.Start.z);
}

const TStartCase kStartCases[] = {
    {"first_point_on_one_line", "G0 X10 Y15 Z5\nG1 F100 Z-2\nX30\nG0 Z5\n", {}, {10, 15, 15}},
    // The zero of this program is the bottom of a 20 mm stock: the first
    // rapid from (0, 0, 0) went through it.
    {"zero_at_the_stock_bottom", "G0 X-5 Y-5\nZ25\nG1 F100 Z18\nX40\nG0 Z25\n", {}, {-5, -5, 35}},
    {"stock_top_above_the_program", "G0 X1 Y2 Z3\nG1 F100 Z-1\n", 20.0, {1, 2, 30}},
    {"x_and_y_on_later_lines", "G0 Z5\nG0 X7\nG0 Y8\nG1 F100 Z-1\n", {}, {7, 8, 15}},
    {"work_offset", "G10 L2 P1 X100\nG0 X1 Y1 Z2\n", {}, {101, 1, 12}},
    {"inch", "G20 G0 X1 Y1 Z0.5\n", {}, {25.4, 25.4, 22.7}},
    {"cycle_heights_count", "G0 X1 Y1\nF100 G81 Z-1 R30\n", {}, {1, 1, 40}},
};

INSTANTIATE_TEST_SUITE_P(Gcode, StartTest, testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A program that gives no Z at all is a drawing in the plane: it starts at
// the origin and cuts at Z 0; G28 still rises 10 mm above it.
TEST(Start, WithoutAnyZTheProgramRunsAtZeroFromTheOrigin) {
  const gcode::TGcodeProgram program = gcode::ReadGcodeProgram("G1 F100 X1 Y1\nX2\nG28\n");
  ASSERT_FALSE(program.Failed);
  ASSERT_EQ(program.Motions.size(), 3u);
  EXPECT_EQ(program.Motions[0].From, (shared::TPoint3D{0, 0, 0}));
  EXPECT_EQ(program.Motions[1].To, (shared::TPoint3D{2, 1, 0}));
  EXPECT_EQ(program.Motions[2].To, (shared::TPoint3D{0, 0, 10}));
}

// Fusion's "G28 G91 Z0" goes up to the safe height, not to work Z 0.
TEST(Start, G28GoesToTheSafeHeight) {
  const gcode::TGcodeProgram program =
      gcode::ReadGcodeProgram("G90 G0 X5 Y5 Z15\nG1 F100 Z-3\nG28 G91 Z0\nG90\nG0 X50\n");
  ASSERT_FALSE(program.Failed);
  ASSERT_EQ(program.Motions.size(), 4u);
  EXPECT_EQ(program.Motions[2].To, (shared::TPoint3D{5, 5, 25}));
  EXPECT_EQ(program.Motions[3].To, (shared::TPoint3D{50, 5, 25}));
}

// The units of the tool comments are those the program runs in, not the
// first "g20" anywhere in its text.
TEST(Start, ToolCommentsTakeTheUnitsThatRun) {
  const gcode::TGcodeProgram flag =
      gcode::ReadGcodeProgram("(T1 D=6 CR=0)\n#<flag20> = 1\nG21 T1 M6\nG0 X1 Z-1\n");
  ASSERT_FALSE(flag.Failed);
  ASSERT_EQ(flag.Tools.size(), 1u);
  EXPECT_EQ(flag.Tools[0].Shape.D, 6);
  EXPECT_EQ(flag.Units, gcode::TLengthUnits::Millimetre);
  const gcode::TGcodeProgram skipped =
      gcode::ReadGcodeProgram("(T1 D=6 CR=0)\no1 if [0]\nG20\no1 endif\nG21\nT1 M6\nG0 X1 Z-1\n");
  ASSERT_EQ(skipped.Tools.size(), 1u);
  EXPECT_EQ(skipped.Tools[0].Shape.D, 6);
  const gcode::TGcodeProgram inch =
      gcode::ReadGcodeProgram("(T1 D=0.25 CR=0)\n#<flag21> = 1\nG90 G20\nT1 M6\nG0 X1 Z-1\n");
  ASSERT_EQ(inch.Tools.size(), 1u);
  EXPECT_DOUBLE_EQ(inch.Tools[0].Shape.D, 6.35);
  EXPECT_EQ(inch.Units, gcode::TLengthUnits::Inch);
}

}  // namespace
