// LinuxCNC's own sample programs in the corpus (tests/gcode/programs/
// linuxcnc-*.ngc, copied from its nc_files) against rs274 run on the same
// text with the corpus's subroutine files beside it: every canonical motion
// must be one of ours, in order. x-trim.ngc is left out: it probes with
// G38.2, which rs274 follows to its end and we do not move (docs/gcode.md).
#include <algorithm>
#include <filesystem>

#include "gcode_test_support.h"
#include "oracle_motions.h"
#include "support/rs274_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPrograms = fs::path(TORVIX_GCODE_PROGRAMS);

class LinuxCncSamplesTest : public testing::TestWithParam<const char*> {};

TEST_P(LinuxCncSamplesTest, AgreeWithRs274) {
  if (const auto missing = host_test::Rs274Missing()) GTEST_SKIP() << *missing;
  const std::string program = gcode_test::FileText(kPrograms / (std::string(GetParam()) + ".ngc"));
  ASSERT_FALSE(program.empty());
  const std::vector<host_test::Rs274File> files = {
      {"touchoff.ngc", gcode_test::FileText(kPrograms / "touchoff.ngc")}};
  const host_test::Rs274Result theirs = host_test::RunRs274(program, {}, files);
  ASSERT_EQ(theirs.status, 0) << theirs.err;
  gcode_test::TFolderSubroutines subroutines(kPrograms);
  gcode::TMachineSetup machine;
  machine.Start = shared::TPoint3D{};  // where rs274's machine starts
  // rs274 prints four decimals in the program's units (threading.ngc writes g20).
  const bool inch = program.find("G20") != std::string::npos ||
                    program.find("g20") != std::string::npos;
  gcode_test::ExpectSameOutcome(
      gcode::ReadGcodeProgram(program, {}, {}, machine, &subroutines), theirs,
      inch ? gcode_test::kOracleInchTolerance : gcode_test::kOracleTolerance);
}

INSTANTIATE_TEST_SUITE_P(Gcode, LinuxCncSamplesTest,
                         testing::Values("linuxcnc-hole-circle", "linuxcnc-polar", "linuxcnc-threading", "linuxcnc-toplevel",
                                         "linuxcnc-retval", "linuxcnc-m73-demo",
                                         "linuxcnc-m70m72-demo"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
