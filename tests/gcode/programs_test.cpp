// Whole programs as golden tests: each tests/gcode/programs/NAME.ngc is read
// as simhost reads it (its own start, its tool comments) and its motion log
// compared with NAME.expected, which was reviewed by hand. With
// GCODE_CORPUS_UPDATE=1 in the environment the logs are written instead.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gcode/gcode_reader.h"
#include "gcode_test_support.h"
#include "shared/number_text.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPrograms = fs::path(TORVIX_GCODE_PROGRAMS);

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Number(double value) {
  return shared::FormatFixed(std::fabs(value) < 5e-5 ? 0.0 : value, 4);
}

std::string Point(const shared::TPoint3D& p) {
  return Number(p.x) + " " + Number(p.y) + " " + Number(p.z);
}

// The log: the start and safe height, each motion with its line, kind
// (rapid, feed, arc with its bulge), tool and end point, then the
// diagnostics or the error.
std::string MotionLog(const gcode::TGcodeProgram& program) {
  std::string log = "start " + Point(program.Start) + " safe " + Number(program.SafeHeight) + "\n";
  for (const gcode::TMotion& m : program.Motions) {
    const bool arc = m.Kind == gcode::TMotion::TKind::Arc;
    log += "N" + std::to_string(m.Line) + " T" + std::to_string(m.Tool) +
           (arc       ? " arc "
            : m.Rapid ? " rapid "
                      : " feed ") +
           Point(m.To) + (arc ? " bulge " + Number(m.Bulge) : "") + "\n";
  }
  for (const gcode::TResolvedTool& tool : program.Tools)
    log += "tool T" + std::to_string(tool.Number) + " D " + Number(tool.Shape.D) + " C " +
           Number(tool.Shape.C) + " A " + Number(tool.Shape.A) + "\n";
  for (const gcode::TGcodeDiagnostic& d : program.Diagnostics)
    log += gcode::FormatDiagnostic("program", d) + "\n";
  return log;
}

class ProgramsTest : public testing::TestWithParam<std::string> {};

TEST_P(ProgramsTest, MotionsMatchTheReviewedLog) {
  const fs::path program = kPrograms / (GetParam() + ".ngc");
  const fs::path expected = kPrograms / (GetParam() + ".expected");
  // A subroutine the program does not define is a file of the corpus, as
  // simhost finds it beside the program.
  gcode_test::TFolderSubroutines subroutines(kPrograms);
  const std::string log =
      MotionLog(gcode::ReadGcodeProgram(Text(program), {}, {}, {}, &subroutines));
  if (std::getenv("GCODE_CORPUS_UPDATE")) {
    std::ofstream(expected, std::ios::binary) << log;
    return;
  }
  ASSERT_TRUE(fs::exists(expected)) << expected;
  EXPECT_EQ(log, Text(expected)) << program;
}

std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kPrograms)) {
    if (entry.path().extension() == ".ngc") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

INSTANTIATE_TEST_SUITE_P(Gcode, ProgramsTest, testing::ValuesIn(ProgramNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
