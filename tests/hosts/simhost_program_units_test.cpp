// The options of a G-code program in the program's own units, and what
// describe prints about it: the summary first, every value with its unit,
// numbers for reading, the entities only with --entities.
#include <gtest/gtest.h>

#include <string>

#include "support/heights_file.h"
#include "support/program_run.h"

namespace {

const std::string kFixtures = std::string(TORVIX_FIXTURES) + "/gcode/";

using HostRun = host_test::ProgramRun;

// inch_slot.ngc and mm_slot.ngc are one program: a slot from (0.2, 0.5) to
// (0.8, 0.5) in, 0.1 in deep, with a 1/4 in flat end mill; the second in
// millimetres (5.08, 12.7) to (20.32, 12.7), 2.54 deep, 6.35 wide.
class SimhostProgramUnits : public testing::Test {
 protected:
  HostRun Simhost(const std::string& arguments) const {
    return folder_.Run(SIMHOST_PATH, host_test::Words(arguments));
  }
  std::string Read(const std::string& name) const {
    return host_test::ReadText(folder_.Work() / name);
  }
  static std::string Fixture(const std::string& name) { return "'" + kFixtures + name + "'"; }

  host_test::ScratchFolder folder_;
};

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(SimhostProgramUnits, AnInchProgramsOptionsAreInInches) {
  const HostRun inch = Simhost("heights " + Fixture("inch_slot.ngc") +
                               " --stock 0,0,-0.2,1,1,0 --cell 0.02 -o a.bin");
  ASSERT_EQ(inch.status, 0) << inch.err;
  EXPECT_TRUE(Contains(inch.err, "50 x 50 cells of 0.508 mm")) << inch.err;
  const HostRun metric = Simhost("heights " + Fixture("mm_slot.ngc") +
                                 " --stock 0,0,-5.08,25.4,25.4,0 --cell 0.508 -o b.bin");
  ASSERT_EQ(metric.status, 0) << metric.err;
  EXPECT_EQ(Read("a.bin"), Read("b.bin"));
  // --units mm reads the same options in millimetres, --tool in inches follows.
  const HostRun asMillimetres =
      Simhost("heights " + Fixture("inch_slot.ngc") +
              " --units mm --stock 0,0,-5.08,25.4,25.4,0 --cell 0.508 -o c.bin");
  ASSERT_EQ(asMillimetres.status, 0) << asMillimetres.err;
  EXPECT_EQ(Read("a.bin"), Read("c.bin"));
  const HostRun tool = Simhost("heights " + Fixture("inch_slot.ngc") +
                               " --stock 0,0,-0.2,1,1,0 --cell 0.02 --tool 1:D=1/4,C=0 -o d.bin");
  ASSERT_EQ(tool.status, 0) << tool.err;
  EXPECT_EQ(Read("a.bin"), Read("d.bin"));
}

// A sharp 90° V bit (D=0, A=45) 2.54 mm deep along Y 12.7: the groove's
// floor is -2.54 on the line and rises 1 for 1 beside it, up to the top at
// 2.54 from the line; the stock's sweep in half-cell steps may cut a
// sample about half a cell (0.254) deeper than the flank. A flat tool of
// any width would leave the floor at -2.54 beside the line.
TEST_F(SimhostProgramUnits, ASharpVBitCutsAVGroove) {
  const HostRun run = Simhost("heights " + Fixture("inch_slot.ngc") +
                              " --stock 0,0,-0.2,1,1,0 --cell 0.02 --tool 1:D=0,A=45 -o v.bin");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::optional<test_support::THeightsFile> grid =
      test_support::ReadHeightsFile(folder_.Work() / "v.bin");
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->Cell, 0.508);
  for (const double offset : {0.0, 0.508, 1.016, 2.032}) {
    for (const double y : {12.7 + offset, 12.7 - offset}) {
      const float height = grid->Nearest(12.7, y, 0, 0);
      EXPECT_LE(height, -2.54 + offset + 1e-4) << y;
      EXPECT_GE(height, -2.54 + offset - 0.27) << y;
    }
  }
  EXPECT_EQ(grid->Nearest(12.7, 12.7 + 3.048, 0, 0), 0.0f);
}

TEST_F(SimhostProgramUnits, AutoStockIsPrintedInTheOptionsUnits) {
  const HostRun run =
      Simhost("heights " + Fixture("inch_slot.ngc") + " --stock auto --cell 0.01 -o a.bin");
  ASSERT_EQ(run.status, 0) << run.err;
  // X 0.2..0.8 and Y 0.5 grown by the 0.125 in radius: 0.075..0.925 (0.85 wide,
  // 5 % is 0.0425) and 0.375..0.625 (0.25, 0.0125); the floor 1 mm (0.03937 in)
  // below Z -0.1.
  EXPECT_TRUE(
      HasLine(run.err, "simhost heights: --stock auto: 0.0325,0.3625,-0.1394,0.9675,0.6375,0 in"))
      << run.err;
}

TEST_F(SimhostProgramUnits, ToolTablesAreInMillimetresUnlessToldOtherwise) {
  for (const std::string& tools :
       {"--tools " + Fixture("linuxcnc_mm.tbl"),
        "--tools " + Fixture("linuxcnc_inch.tbl") + " --tool-units inch"}) {
    const HostRun run = Simhost("describe " + Fixture("inch_slot.ngc") + " " + tools);
    ASSERT_EQ(run.status, 0) << tools << "\n" << run.err;
    EXPECT_TRUE(HasLine(
        run.out, "  T1: D=0.25 in C=0.125 in A=0° H=0.7874 in (from the tools file, 1/4 ball)"))
        << tools << "\n"
        << run.out;
  }
  const HostRun bad = Simhost("describe " + Fixture("inch_slot.ngc") + " --tool-units feet");
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(Contains(bad.err, "--tool-units takes mm or inch, not \"feet\"")) << bad.err;
}

TEST_F(SimhostProgramUnits, AStockThatCannotBeMeantIsWarnedAbout) {
  // The inch stock read as millimetres: 1 x 1 x 0.2 mm, through which every cut goes.
  const HostRun through = Simhost("heights " + Fixture("inch_slot.ngc") +
                                  " --units mm --stock 0,0,-0.2,1,1,0 --cell 0.02 -o a.bin");
  ASSERT_EQ(through.status, 0) << through.err;
  EXPECT_TRUE(HasLine(
      through.err,
      "simhost heights: warning: the stock X 0..1, Y 0..1, Z -0.2..0 mm is cut through everywhere "
      "by the program's cut box X 5.08..20.32, Y 12.7..12.7, Z -2.54..2.54 mm; check --stock and "
      "--units"))
      << through.err;
  const HostRun small =
      Simhost("heights " + Fixture("mm_slot.ngc") + " --stock 0,0,-10,1,1,0 --cell 0.02 -o b.bin");
  ASSERT_EQ(small.status, 0) << small.err;
  EXPECT_TRUE(Contains(
      small.err, "Z -10..0 mm is smaller than a tenth of the program's cut box X 5.08..20.32"))
      << small.err;
  const HostRun meant = Simhost("heights " + Fixture("inch_slot.ngc") +
                                " --stock 0,0,-0.2,1,1,0 --cell 0.02 -o c.bin");
  EXPECT_FALSE(Contains(meant.err, "warning")) << meant.err;
}

TEST_F(SimhostProgramUnits, DescribeGivesTheSummaryFirstWithItsUnits) {
  const HostRun run = Simhost("describe " + Fixture("inch_slot.ngc"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "units: in (the program's)");
  EXPECT_TRUE(HasLine(
      run.out,
      "  T1: D=0.25 in C=0 in A=0° H=0.7874 in (from the program's comment, flat end mill)"))
      << run.out;
  EXPECT_TRUE(HasLine(run.out, "feed length: 0.8 in")) << run.out;
  EXPECT_LT(run.out.find("warnings: 0"), run.out.find("result: 0")) << run.out;
  // The galaxy's extents are singles: 20.32 in float is 20.3199996948...
  EXPECT_TRUE(Contains(run.out, " .. 20.32 mm\n")) << run.out;
  EXPECT_FALSE(Contains(run.out, "Line : ")) << "no entity dump without --entities";
  const HostRun entities = Simhost("describe " + Fixture("inch_slot.ngc") + " --entities");
  ASSERT_EQ(entities.status, 0) << entities.err;
  EXPECT_TRUE(Contains(entities.out, "Line : ")) << entities.out;
  EXPECT_EQ(entities.out.substr(0, run.out.size()), run.out);
  const HostRun metric = Simhost("describe " + Fixture("inch_slot.ngc") + " --units mm");
  EXPECT_EQ(metric.out.substr(0, metric.out.find('\n')),
            "units: mm (--units; the program is in inches (G20))");
  EXPECT_TRUE(HasLine(metric.out, "feed length: 20.32 mm")) << metric.out;
}

TEST_F(SimhostProgramUnits, UnitsApplyToProgramsOnlyAndTheHelpSaysSo) {
  ASSERT_EQ(Simhost("gcode " + Fixture("mm_slot.ngc") + " -o slot.sim").status, 0);
  const HostRun stream =
      Simhost("heights slot.sim --units inch --stock 0,0,-1,1,1,0 --count 10 -o h.bin");
  EXPECT_EQ(stream.status, 2);
  EXPECT_TRUE(Contains(stream.err, "apply to G-code programs only")) << stream.err;
  const HostRun help = Simhost("--help");
  EXPECT_TRUE(Contains(help.out, "--units mm|inch")) << help.out;
  EXPECT_TRUE(Contains(help.out, "a G20 program's options are in inches unless --units mm"))
      << help.out;
}

}  // namespace
