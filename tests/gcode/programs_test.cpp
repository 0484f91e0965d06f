// Whole programs as golden tests: each tests/gcode/programs/NAME.ngc is read
// and its motion log compared with NAME.expected, line by line. The log
// names each tool as resolved, then every motion (program line, tool, kind,
// end point, an arc's bulge) and every diagnostic; lengths in millimetres,
// at most four decimals. A changed log is reviewed by hand: run the test with
// TORVIX_WRITE_EXPECTED=1 to write the logs, then read the diff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "gcode/gcode_reader.h"
#include "shared/number_text.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPrograms = fs::path(TORVIX_SOURCE_DIR) / "tests" / "gcode" / "programs";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Number(double value) { return shared::FormatReadable(value); }

std::string Point(const shared::TPoint3D& p) {
  return "X" + Number(p.x) + " Y" + Number(p.y) + " Z" + Number(p.z);
}

const char* SeverityName(gcode::TSeverity severity) {
  switch (severity) {
    case gcode::TSeverity::Error:
      return "error";
    case gcode::TSeverity::Warning:
      return "warning";
    case gcode::TSeverity::Note:
      return "note";
  }
  return "?";
}

std::string MotionLog(const gcode::TGcodeProgram& program) {
  std::ostringstream log;
  log << "start " << Point(program.Start) << "\n";
  for (const gcode::TResolvedTool& tool : program.Tools) {
    log << "tool T" << tool.Number << " D" << Number(tool.Shape.D) << " C" << Number(tool.Shape.C)
        << " A" << Number(tool.Shape.A) << " H" << Number(tool.Shape.CuttingHeight()) << "\n";
  }
  for (const gcode::TMotion& motion : program.Motions) {
    log << "N" << motion.Line << " T" << motion.Tool << " ";
    if (motion.Kind == gcode::TMotion::TKind::Arc) {
      log << "ARC " << Point(motion.To) << " B" << Number(motion.Bulge);
    } else {
      log << (motion.Rapid ? "TRAVERSE " : "FEED ") << Point(motion.To);
    }
    log << "\n";
  }
  for (const gcode::TGcodeDiagnostic& d : program.Diagnostics)
    log << SeverityName(d.Severity) << " " << d.Line << ": " << d.Message << "\n";
  return log.str();
}

std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(kPrograms))
    if (entry.path().extension() == ".ngc") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ProgramsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ProgramsTest, MotionLogIsTheExpectedOne) {
  const fs::path program = kPrograms / (GetParam() + ".ngc");
  const fs::path expected = kPrograms / (GetParam() + ".expected");
  const std::string log = MotionLog(gcode::ReadGcodeProgram(ReadFile(program)));
  const char* write = std::getenv("TORVIX_WRITE_EXPECTED");
  if (write != nullptr && std::string(write) == "1") {
    std::ofstream(expected, std::ios::binary) << log;
    GTEST_SKIP() << "wrote " << expected;
  }
  ASSERT_TRUE(fs::exists(expected)) << "no " << expected;
  std::istringstream got(log), want(ReadFile(expected));
  std::string gotLine, wantLine;
  for (int n = 1; std::getline(want, wantLine); ++n) {
    ASSERT_TRUE(std::getline(got, gotLine)) << expected << ":" << n << ": the log ends before " << wantLine;
    ASSERT_EQ(gotLine, wantLine) << expected << ":" << n;
  }
  EXPECT_FALSE(std::getline(got, gotLine)) << "the log goes on with: " << gotLine;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ProgramsTest, ::testing::ValuesIn(ProgramNames()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
