// The compensated profile of the examples through simhost: describe says
// that compensation was applied and with which radius, and the cut follows
// the offset path (the part's edges stay, the tool's side of them is cut).
#include <gtest/gtest.h>

#include <string>

#include "support/heights_file.h"
#include "support/program_run.h"

namespace {

const std::string kProfile =
    std::string(TORVIX_FIXTURES) + "/../../examples/gcode/profile-compensated.ngc";

bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

TEST(SimhostCompensation, DescribeNamesTheRadius) {
  const host_test::ScratchFolder folder;
  const host_test::ProgramRun run = folder.Run(SIMHOST_PATH, {"describe", kProfile});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(HasLine(run.out, "cutter compensation applied (the tool follows the offset path):"))
      << run.out;
  EXPECT_TRUE(HasLine(run.out, "  T1: radius 3 mm, left of the path at lines 14, 36")) << run.out;
  EXPECT_TRUE(HasLine(run.out, "warnings: 0")) << run.out;
}

TEST(SimhostCompensation, TheCutFollowsTheOffsetPath) {
  const host_test::ScratchFolder folder;
  const host_test::ProgramRun run = folder.Run(
      SIMHOST_PATH,
      {"heights", kProfile, "--stock", "-15,-15,-5,70,50,0", "--cell", "0.25", "-o", "h.bin"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::optional<test_support::THeightsFile> grid =
      test_support::ReadHeightsFile(folder.Work() / "h.bin");
  ASSERT_TRUE(grid);
  auto at = [&](double x, double y) { return grid->Nearest(x, y, -15, -15); };
  // The left edge X0: the 6 mm tool runs along X-3 and cuts X-6 to X0.
  EXPECT_EQ(at(-0.5, 26), -4.0f);
  EXPECT_EQ(at(0.5, 26), 0.0f);
  EXPECT_EQ(at(-5.5, 26), -4.0f);
  EXPECT_EQ(at(-6.5, 26), 0.0f);
  // The hole of 16 mm at (30, 20), cut from its inside.
  EXPECT_EQ(at(30, 20), -4.0f);
  EXPECT_EQ(at(37.5, 20), -4.0f);
  EXPECT_EQ(at(38.5, 20), 0.0f);
  EXPECT_EQ(at(30, 12.5), -4.0f);
  EXPECT_EQ(at(30, 11.5), 0.0f);
  // The notch X24..36 down to Y32: its inner corners keep the tool's radius.
  EXPECT_EQ(at(30, 32.5), -4.0f);
  EXPECT_EQ(at(24.5, 32.5), 0.0f);
  // The scallop of radius 6 about (30, 0), cut into the part.
  EXPECT_EQ(at(30, 5.5), -4.0f);
  EXPECT_EQ(at(30, 6.5), 0.0f);
}

}  // namespace
