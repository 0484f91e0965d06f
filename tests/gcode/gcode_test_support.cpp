#include "gcode_test_support.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace gcode_test {

gcode::TGcodeProgram Run(const std::string& program, const gcode::TToolChoices& tools) {
  gcode::TMachineSetup machine;
  machine.Start = shared::TPoint3D{};
  return gcode::ReadGcodeProgram(program, tools, {}, machine);
}

std::string ErrorOf(const gcode::TGcodeProgram& program) {
  if (!program.Failed || program.Diagnostics.empty()) return "";
  return gcode::FormatDiagnostic("p.ngc", program.Diagnostics.back());
}

void ExpectMotions(const std::string& program, const std::vector<TExpectedMotion>& expected,
                   const shared::TPoint3D& start) {
  SCOPED_TRACE(program);
  const gcode::TGcodeProgram result = Run(program);
  ASSERT_FALSE(result.Failed) << ErrorOf(result);
  ASSERT_EQ(result.Motions.size(), expected.size());
  shared::TPoint3D from = start;
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("motion " + std::to_string(i));
    const gcode::TMotion& motion = result.Motions[i];
    const TExpectedMotion& want = expected[i];
    EXPECT_EQ(motion.Kind == gcode::TMotion::TKind::Arc, want.Kind == 'A');
    EXPECT_EQ(motion.Rapid, want.Kind == 'R');
    EXPECT_NEAR(motion.From.x, from.x, 1e-9);
    EXPECT_NEAR(motion.From.y, from.y, 1e-9);
    EXPECT_NEAR(motion.From.z, from.z, 1e-9);
    EXPECT_NEAR(motion.To.x, want.X, 1e-9);
    EXPECT_NEAR(motion.To.y, want.Y, 1e-9);
    EXPECT_NEAR(motion.To.z, want.Z, 1e-9);
    EXPECT_NEAR(motion.Bulge, want.Bulge, 1e-9);
    from = motion.To;
  }
}

double ValueOf(const std::string& program) {
  // The motion goes 1000 beyond the value, so that a value of 0 still moves.
  const gcode::TGcodeProgram result = Run(program + "\nG21 G90 G0 X[#1 + 1000]\n");
  EXPECT_FALSE(result.Failed) << ErrorOf(result);
  if (result.Failed || result.Motions.empty()) return std::nan("");
  return result.Motions.back().To.x - 1000;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::optional<gcode::TSubroutineFile> TFolderSubroutines::Find(std::string_view name,
                                                               std::string& why) {
  const std::string fileName = gcode::SubroutineFileName(name);
  if (!std::filesystem::is_regular_file(folder_ / fileName)) {
    why = fileName + " is not in " + folder_.filename().string();
    return std::nullopt;
  }
  texts_.push_back(std::make_unique<std::string>(FileText(folder_ / fileName)));
  return gcode::TSubroutineFile{fileName, std::make_unique<gcode::TTextInMemory>(*texts_.back())};
}

}  // namespace gcode_test
