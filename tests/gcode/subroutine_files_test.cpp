// Subroutines called but not defined, found as NAME.ngc through a library:
// what runs (only the subroutine's own lines), on which line its motions
// and messages are shown (the program's call), and what is refused.
#include <map>
#include <memory>

#include "gcode/subroutine_library.h"
#include "gcode_test_support.h"

namespace {

// Files in memory, as a folder would hold them.
class TFiles final : public gcode::TSubroutineLibrary {
 public:
  using TTexts = std::map<std::string, std::string>;
  explicit TFiles(TTexts files) : files_(std::move(files)) {}

  std::optional<gcode::TSubroutineFile> Find(std::string_view name, std::string& why) override {
    asked_.push_back(std::string(name));
    const auto found = files_.find(gcode::SubroutineFileName(name));
    if (found == files_.end()) {
      why = gcode::SubroutineFileName(name) + " is not there";
      return std::nullopt;
    }
    return gcode::TSubroutineFile{found->first,
                                  std::make_unique<gcode::TTextInMemory>(found->second)};
  }
  const std::vector<std::string>& Asked() const { return asked_; }

 private:
  std::map<std::string, std::string> files_;
  std::vector<std::string> asked_;
};

gcode::TGcodeProgram RunWith(const std::string& program, TFiles& files) {
  gcode::TMachineSetup machine;
  machine.Start = shared::TPoint3D{};
  return gcode::ReadGcodeProgram(program, {}, {}, machine, &files);
}

std::vector<std::pair<int32_t, double>> LinesAndXs(const gcode::TGcodeProgram& program) {
  std::vector<std::pair<int32_t, double>> result;
  for (const gcode::TMotion& m : program.Motions) result.emplace_back(m.Line, m.To.x);
  return result;
}

// x-trim.ngc calls o<touchoff> from touchoff.ngc: only the lines from its
// sub to its endsub run (not the G0 before it nor the M2 after it), with
// the caller's arguments, and its motions are shown on the call's line.
TEST(SubroutineFiles, RunsOnlyTheSubroutineOfTheFile) {
  TFiles files(TFiles::TTexts{
      {"touchoff.ngc", "G0 X99\no<touchoff> sub\nG0 X#1\nG0 X[#1 + 1]\no<touchoff> endsub\nM2\n"}});
  const gcode::TGcodeProgram program =
      RunWith("G0 X1\no<touchoff> call [5]\nG0 X2\no<TouchOff> call [7]\n", files);
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  const std::vector<std::pair<int32_t, double>> expected = {{1, 1}, {2, 5}, {2, 6},
                                                            {3, 2}, {4, 7}, {4, 8}};
  EXPECT_EQ(LinesAndXs(program), expected);
  EXPECT_EQ(files.Asked(), std::vector<std::string>{"touchoff"});  // once, lower case
}

// A subroutine of a file may call one of another file, and one the program
// defines; a file subroutine called from a program subroutine is shown on
// the line of that call in the program.
TEST(SubroutineFiles, CallsNestAcrossFiles) {
  TFiles files(
      TFiles::TTexts{{"outer.ngc", "o<outer> sub\no<inner> call [#1 * 2]\no<outer> endsub\n"},
                     {"inner.ngc", "o<inner> sub\no<mine> call [#1 + 1]\no<inner> endsub\n"}});
  const gcode::TGcodeProgram program =
      RunWith("o<mine> sub\nG0 X#1\no<mine> endsub\no<outer> call [3]\n", files);
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  const std::vector<std::pair<int32_t, double>> expected = {{2, 7}};
  EXPECT_EQ(LinesAndXs(program), expected);
}

struct TFileErrorCase {
  const char* Name;
  const char* Program;
  const char* File;  // touchoff.ngc
  const char* Error;
};

class SubroutineFileErrors : public testing::TestWithParam<TFileErrorCase> {};

TEST_P(SubroutineFileErrors, NameTheFileAndTheCall) {
  TFiles files(TFiles::TTexts{{"touchoff.ngc", GetParam().File}});
  const gcode::TGcodeProgram program = RunWith(GetParam().Program, files);
  EXPECT_EQ(gcode_test::ErrorOf(program), GetParam().Error);
}

const TFileErrorCase kFileErrors[] = {
    {"no_such_file", "G0 X1\no<nowhere> call\n", "",
     "p.ngc:2: subroutine o<nowhere> is not defined (nowhere.ngc is not there)"},
    {"file_without_the_sub", "G0 X1\no<touchoff> call\n", "o<other> sub\no<other> endsub\n",
     "p.ngc:2: subroutine o<touchoff> is not defined (touchoff.ngc has no o<touchoff> sub)"},
    {"sub_without_endsub", "G0 X1\no<touchoff> call\n", "\no<touchoff> sub\nG0 X1\n",
     "p.ngc:2: touchoff.ngc:2: o<touchoff> sub has no endsub"},
    {"malformed_line_in_the_file", "G0 X1\no<touchoff> call\n",
     "o<touchoff> sub\nG0 X1.2.3\no<touchoff> endsub\n",
     "p.ngc:2: touchoff.ngc:2: malformed number '1.2.3' in X"},
    {"error_while_running", "G0 X1\no<touchoff> call\n",
     "o<touchoff> sub\nG0 X1\nG1 X2\no<touchoff> endsub\n",
     "p.ngc:2: touchoff.ngc:3: G1 needs a feed rate: no F word has set one"},
    {"numbered_sub_is_not_looked_for", "o100 call\n", "",
     "p.ngc:1: subroutine o100 is not defined"},
    {"name_with_a_slash", "o<../touchoff> call\n", "",
     "p.ngc:1: subroutine o<../touchoff> is not defined (its name cannot be looked up as a file)"},
};

INSTANTIATE_TEST_SUITE_P(Gcode, SubroutineFileErrors, testing::ValuesIn(kFileErrors),
                         [](const auto& info) { return std::string(info.param.Name); });

// Warnings of a file's lines are shown on the call, with the file's place.
TEST(SubroutineFiles, WarningsNameTheFile) {
  TFiles files(
      TFiles::TTexts{{"touchoff.ngc", "o<touchoff> sub\nG38.2 Z-1 F10\no<touchoff> endsub\n"}});
  const gcode::TGcodeProgram program = RunWith("G0 X1\no<touchoff> call\n", files);
  ASSERT_FALSE(program.Failed) << gcode_test::ErrorOf(program);
  ASSERT_FALSE(program.Diagnostics.empty());
  EXPECT_EQ(gcode::FormatDiagnostic("p.ngc", program.Diagnostics.front()),
            "p.ngc:2: warning: touchoff.ngc:2: probing G38.2 is not simulated: the tool does not "
            "move");
}

TEST(SubroutineFiles, PlainNames) {
  for (const char* name : {"touchoff", "a", "tool_change-2", "x.y", "o100"})
    EXPECT_TRUE(gcode::IsPlainSubroutineName(name)) << name;
  const std::string longest(gcode::kMaxSubroutineName, 'a');
  EXPECT_TRUE(gcode::IsPlainSubroutineName(longest));
  for (const std::string& name :
       {std::string(), longest + "a", std::string("../x"), std::string("a/b"), std::string("a\\b"),
        std::string(".hidden"), std::string("a..b"), std::string("a b"), std::string("a\0b", 3),
        std::string("a\x7f"), std::string("caf\xc3\xa9")})
    EXPECT_FALSE(gcode::IsPlainSubroutineName(name)) << name;
}

}  // namespace
