// The galaxy a program becomes: one group per tool in the order of use,
// lines and bulged arcs in program order, tool records from the shapes.
#include <cmath>

#include "gcode_test_support.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/line.h"

namespace {

TEST(GcodeGalaxy, OneGroupPerToolInOrderOfUse) {
  const gcode::TGcodeProgram program = gcode_test::Run(
      "(T3 D=6 CR=3 - ball end mill)\n"
      "T3 M6\nG0 X1\nF100 G3 X3 I1\n"
      "T1 M6\nG1 X4\n"
      "T3 M6\nG0 X5\n");
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_NE(program.Galaxy, nullptr);
  objects::TCommonGalaxy& galaxy = *program.Galaxy;
  ASSERT_EQ(galaxy.GroupCount(), 2);
  EXPECT_STREQ(galaxy.Group(0)->Name, "T3");
  EXPECT_STREQ(galaxy.Group(1)->Name, "T1");
  const shared::TToolRecord& ball = galaxy.Group(0)->Tool;
  EXPECT_EQ(ball.D, 6.0f);
  EXPECT_EQ(ball.C, 3.0f);
  EXPECT_EQ(ball.H, 20.0f);
  EXPECT_STREQ(ball.Name, "ball end mill");
  const shared::TToolRecord& flat = galaxy.Group(1)->Tool;
  EXPECT_EQ(flat.D, 3.0f);
  EXPECT_EQ(flat.C, 0.0f);

  // Walk order: T3's line, arc and line, then T1's line; origins alongside.
  std::vector<int32_t> kinds;
  objects::WalkEntities(galaxy, [&](objects::TCommonGroup&, objects::TCommonGraphObj& entity) {
    kinds.push_back(entity.Kind);
  });
  EXPECT_EQ(kinds, (std::vector<int32_t>{objects::kKindLine, objects::kKindArc, objects::kKindLine,
                                         objects::kKindLine}));
  ASSERT_EQ(program.Origins.size(), 4u);
  EXPECT_EQ(program.Origins[0].Line, 3);
  EXPECT_TRUE(program.Origins[0].Rapid);
  EXPECT_EQ(program.Origins[1].Line, 4);
  EXPECT_FALSE(program.Origins[1].Rapid);
  EXPECT_EQ(program.Origins[2].Line, 8);
  EXPECT_EQ(program.Origins[3].Line, 6);

  objects::TCommonArc* arc = nullptr;
  objects::WalkEntities(galaxy, [&](objects::TCommonGroup&, objects::TCommonGraphObj& entity) {
    if (entity.Kind == objects::kKindArc) arc = static_cast<objects::TCommonArc*>(&entity);
  });
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->Bulge, 1.0f);
  EXPECT_EQ(arc->StartPoint, (shared::TPoint3F{1, 0, 0}));
  EXPECT_EQ(arc->EndPoint, (shared::TPoint3F{3, 0, 0}));
}

TEST(GcodeGalaxy, DefaultToolIsNoted) {
  const gcode::TGcodeProgram program = gcode_test::Run("T7 M6\nG0 X1\n");
  ASSERT_FALSE(program.Failed);
  ASSERT_EQ(program.Diagnostics.size(), 1u);
  EXPECT_EQ(program.Diagnostics[0].Severity, gcode::TSeverity::Note);
  EXPECT_EQ(gcode::FormatDiagnostic("p.ngc", program.Diagnostics[0]),
            "p.ngc: note: tool T7 has no shape given: a flat end mill of 3 mm is used "
            "(set it with --tool 7:D=..,C=.. or --tools FILE)");
}

TEST(GcodeGalaxy, ShapesFollowTheirOrderOfPrecedence) {
  gcode::TToolChoices choices;
  choices.ByNumber[1] = {8, 0, 0, 30, "", {}};
  choices.FromFile[1] = {9, 0, 0, {}, "", {}};
  choices.FromFile[2] = {10, 1, 0, {}, "", {}};
  choices.ForEvery = gcode::TToolShape{4, 2, 0, {}, "", {}};
  const gcode::TGcodeProgram program = gcode_test::Run(
      "(T3 D=5 CR=0)\n(T4 D=5 CR=0)\nT1 M6\nG0 X1\nT2 M6\nG0 X2\nT3 M6\nG0 X3\n", choices);
  ASSERT_FALSE(program.Failed);
  ASSERT_EQ(program.Tools.size(), 3u);
  EXPECT_EQ(program.Tools[0].Shape.D, 8);  // the command line for T1
  EXPECT_EQ(program.Tools[0].Shape.CuttingHeight(), 30);
  EXPECT_EQ(program.Tools[1].Shape.D, 10);  // the tools file for T2
  EXPECT_EQ(program.Tools[2].Shape.D, 4);   // the command line for every tool beats the comment
  EXPECT_EQ(program.Tools[2].Source, gcode::TToolSource::CommandLine);
}

// CAM writes the tool comments of an inch program in inch, often before its G20.
TEST(GcodeGalaxy, ToolCommentsTakeTheProgramsUnits) {
  const gcode::TGcodeProgram inch =
      gcode_test::Run("(T1 D=0.25 CR=0.125)\nG90 G20\nT1 M6\nG0 X1\n");
  ASSERT_EQ(inch.Tools.size(), 1u);
  EXPECT_DOUBLE_EQ(inch.Tools[0].Shape.D, 6.35);
  EXPECT_DOUBLE_EQ(inch.Tools[0].Shape.C, 3.175);
  const gcode::TGcodeProgram millimetre =
      gcode_test::Run("(T1 D=6 CR=3)\nG21 (G20 in a comment)\nT1 M6\nG0 X1\nG20\n");
  ASSERT_EQ(millimetre.Tools.size(), 1u);
  EXPECT_EQ(millimetre.Tools[0].Shape.D, 6);
}

TEST(GcodeGalaxy, NoMotionNoGalaxy) {
  const gcode::TGcodeProgram program = gcode_test::Run("G21 G90\nM30\n");
  EXPECT_FALSE(program.Failed);
  EXPECT_EQ(program.Galaxy, nullptr);
}

}  // namespace
