// The LinuxCNC oracle of the G-code tests: rs274's canonical output read
// back in millimetres, its tool table given in millimetres, its errors with
// their lines, and runs side by side that each keep their own table.
#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "support/rs274_run.h"

namespace {

using host_test::Rs274Motion;
using host_test::Rs274Result;
using Kind = Rs274Motion::Kind;

void ExpectPoint(const host_test::Rs274Point& p, double x, double y, double z) {
  EXPECT_NEAR(p.x, x, 1e-9);
  EXPECT_NEAR(p.y, y, 1e-9);
  EXPECT_NEAR(p.z, z, 1e-9);
}

#define SKIP_WITHOUT_RS274() \
  if (const auto missing = host_test::Rs274Missing()) GTEST_SKIP() << *missing

// Canonical text as rs274 prints it: inch lengths become millimetres, an
// arc's end and centre land on the axes of its plane.
TEST(Rs274Canon, ReadsMotionsInMillimetres) {
  const char* canon =
      "    1 N..... USE_LENGTH_UNITS(CANON_UNITS_INCHES)\n"
      "    2 N..... STRAIGHT_TRAVERSE(1.0000, -0.5000, 0.1000, 0.0000, 0.0000, 0.0000)\n"
      "    3 N..... COMMENT(\"interpreter: cutter radius compensation on left\")\n"
      "    4 N00010 STRAIGHT_FEED(2.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000)\n"
      "    5 N..... USE_LENGTH_UNITS(CANON_UNITS_MM)\n"
      "    6 N..... ARC_FEED(0.0000, 2.0000, 3.0000, 1.0000, -2, -1.0000, 0.0000, 0.0000, 0.0000)\n"
      "    7 N..... SELECT_PLANE(CANON_PLANE_XZ)\n"
      "    8 N..... ARC_FEED(5.0000, 6.0000, 7.0000, 8.0000, 1, 9.0000, 0.0000, 0.0000, 0.0000)\n"
      "    9 N..... SELECT_PLANE(CANON_PLANE_YZ)\n"
      "   10 N..... ARC_FEED(1.0000, 2.0000, 3.0000, 4.0000, 1, 5.0000, 0.0000, 0.0000, 0.0000)\n"
      "   11 N..... DWELL(1.5000)\n"
      "   12 N..... PROGRAM_END()\n";
  Rs274Result result;
  host_test::ReadRs274Canon(canon, result);
  ASSERT_EQ(result.motions.size(), 6u);
  EXPECT_EQ(result.motions[0].kind, Kind::Traverse);
  ExpectPoint(result.motions[0].end, 25.4, -12.7, 2.54);
  EXPECT_EQ(result.motions[1].kind, Kind::Feed);
  EXPECT_EQ(result.motions[1].canonLine, 4);
  ExpectPoint(result.motions[1].end, 50.8, 0, 0);
  EXPECT_EQ(result.motions[2].kind, Kind::Arc);
  ExpectPoint(result.motions[2].end, 0, 2, -1);
  ExpectPoint(result.motions[2].centre, 3, 1, -1);
  EXPECT_EQ(result.motions[2].turns, -2);
  // XZ: first axis Z, second X, normal Y.
  ExpectPoint(result.motions[3].end, 6, 9, 5);
  ExpectPoint(result.motions[3].centre, 8, 9, 7);
  EXPECT_EQ(result.motions[3].plane, 18);
  // YZ: first Y, second Z, normal X.
  ExpectPoint(result.motions[4].end, 5, 1, 2);
  ExpectPoint(result.motions[4].centre, 5, 3, 4);
  EXPECT_EQ(result.motions[5].kind, Kind::Dwell);
  EXPECT_EQ(result.motions[5].seconds, 1.5);
  ExpectPoint(result.motions[5].end, 5, 1, 2);
  ASSERT_EQ(result.comments.size(), 1u);
  EXPECT_EQ(result.comments[0], "interpreter: cutter radius compensation on left");
}

// Positions come in the program's coordinates; the offsets in force make
// them the machine's, in the units of their own line.
TEST(Rs274Canon, AddsTheOffsetsInForce) {
  const char* canon =
      "    1 N..... USE_LENGTH_UNITS(CANON_UNITS_MM)\n"
      "    2 N..... SET_G5X_OFFSET(2, 100.0000, 0.0000, -5.0000, 0.0000, 0.0000, 0.0000)\n"
      "    3 N..... SET_G92_OFFSET(1.0000, 2.0000, 0.0000, 0.0000, 0.0000, 0.0000)\n"
      "    4 N..... STRAIGHT_TRAVERSE(1.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000)\n"
      "    5 N..... ARC_FEED(0.0000, 2.0000, 3.0000, 1.0000, 1, -1.0000, 0.0000, 0.0000, 0.0000)\n"
      "    6 N..... USE_LENGTH_UNITS(CANON_UNITS_INCHES)\n"
      "    7 N..... SET_G5X_OFFSET(1, 1.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000)\n"
      "    8 N..... SET_G92_OFFSET(0.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000)\n"
      "    9 N..... STRAIGHT_FEED(1.0000, 0.0000, 0.0000, 0.0000, 0.0000, 0.0000)\n";
  Rs274Result result;
  host_test::ReadRs274Canon(canon, result);
  ASSERT_EQ(result.motions.size(), 3u);
  ExpectPoint(result.motions[0].end, 102, 2, -5);
  ExpectPoint(result.motions[1].end, 101, 4, -6);
  ExpectPoint(result.motions[1].centre, 104, 3, -6);
  ExpectPoint(result.motions[2].end, 50.8, 0, 0);
}

TEST(Rs274Oracle, RunsAProgram) {
  SKIP_WITHOUT_RS274();
  const Rs274Result result =
      host_test::RunRs274("G21 G90 F100\nG0 X1 Y2 Z3\nG1 X4\nG2 X6 Y2 I1 J0\nM2\n");
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_EQ(result.motions.size(), 3u) << result.canon;
  EXPECT_EQ(result.motions[0].kind, Kind::Traverse);
  ExpectPoint(result.motions[0].end, 1, 2, 3);
  ExpectPoint(result.motions[1].end, 4, 2, 3);
  EXPECT_EQ(result.motions[2].kind, Kind::Arc);
  ExpectPoint(result.motions[2].end, 6, 2, 3);
  ExpectPoint(result.motions[2].centre, 5, 2, 3);
  EXPECT_EQ(result.motions[2].turns, -1);
}

// The table is given in millimetres: a 6 mm tool moves the path 3 mm aside.
TEST(Rs274Oracle, ToolTableInMillimetres) {
  SKIP_WITHOUT_RS274();
  const Rs274Result result =
      host_test::RunRs274("G21 F100\nT1 M6\nG41 G1 X10\nG40 X20\nM2\n", {{1, 6.0}});
  ASSERT_EQ(result.status, 0) << result.err;
  ASSERT_EQ(result.motions.size(), 2u) << result.canon;
  ExpectPoint(result.motions[0].end, 10, 3, 0);
  ExpectPoint(result.motions[1].end, 20, 0, 0);
}

TEST(Rs274Oracle, ErrorWithItsLine) {
  SKIP_WITHOUT_RS274();
  const Rs274Result result =
      host_test::RunRs274("G21 F100\nG1 X1\nG41.1 D2 G1 X5\nG18 G42.1 D1\nM2\n");
  EXPECT_NE(result.status, 0);
  EXPECT_FALSE(result.error.empty());
  EXPECT_EQ(result.errorBlock, "G18 G42.1 D1");
  EXPECT_EQ(result.errorLine, 4);
}

// Runs at the same time each read their own tool table.
TEST(Rs274Oracle, ParallelRunsKeepTheirTables) {
  SKIP_WITHOUT_RS274();
  std::vector<std::future<Rs274Result>> runs;
  for (int i = 1; i <= 8; ++i) {
    runs.push_back(std::async(std::launch::async, [i] {
      return host_test::RunRs274("G21 F100\nT1 M6\nG42 G1 X10\nM2\n", {{1, 2.0 * i}});
    }));
  }
  for (int i = 1; i <= 8; ++i) {
    const Rs274Result result = runs[size_t(i - 1)].get();
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(result.motions.size(), 1u) << result.canon;
    ExpectPoint(result.motions[0].end, 10, -i, 0);
  }
}

}  // namespace
