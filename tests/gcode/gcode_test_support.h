// Helpers of the G-code reader tests: run a program, and motions written
// out by hand to compare with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gcode/gcode_reader.h"
#include "gcode/subroutine_library.h"

namespace gcode_test {

// A motion as a test states it: rapid or feed, line or arc (with bulge), end point.
struct TExpectedMotion {
  char Kind;  // 'R' rapid line, 'F' feed line, 'A' arc
  double X, Y, Z;
  double Bulge = 0;
};

// Runs the program from (0, 0, 0), so that a test states its motions from
// there; the default start has tests of its own.
gcode::TGcodeProgram Run(const std::string& program, const gcode::TToolChoices& tools = {});

// Runs the program, expects no error, and compares every motion with the
// list (end points and bulges to 1e-9; each motion starts where the one
// before it ended, the first at Start).
void ExpectMotions(const std::string& program, const std::vector<TExpectedMotion>& expected,
                   const shared::TPoint3D& start = {});

// The error diagnostic of a failed program ("" when it did not fail).
std::string ErrorOf(const gcode::TGcodeProgram& program);

// Value of #1 after the program ran, read back through a motion to X#1.
double ValueOf(const std::string& programSettingHash1);

// Subroutine files NAME.ngc in a folder of the tests, read whole.
class TFolderSubroutines final : public gcode::TSubroutineLibrary {
 public:
  explicit TFolderSubroutines(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::optional<gcode::TSubroutineFile> Find(std::string_view name, std::string& why) override;

 private:
  std::filesystem::path folder_;
  std::vector<std::unique_ptr<std::string>> texts_;
};

// The text of a file ("" when it cannot be read).
std::string FileText(const std::filesystem::path& path);

}  // namespace gcode_test
