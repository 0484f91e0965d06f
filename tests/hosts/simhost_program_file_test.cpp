// simhost reads a G-code program through a window of its file: every line,
// whatever its length and wherever a window ends, reads as the same line of
// the text in memory, also when the reader jumps back; a file cut short
// while it is read ends early instead of failing the process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "input/program_file.h"

namespace {

struct TLine {
  size_t offset;
  std::string text;
  size_t next;
};

std::vector<TLine> AllLines(gcode::TProgramText& text) {
  std::vector<TLine> lines;
  std::string_view line;
  size_t next = 0;
  for (size_t offset = 0; text.LineAt(offset, line, next); offset = next)
    lines.push_back({offset, std::string(line), next});
  return lines;
}

bool operator==(const TLine& a, const TLine& b) {
  return a.offset == b.offset && a.text == b.text && a.next == b.next;
}

std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("simhost-program-file-test-" + std::to_string(getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::string Repeated(const std::string& line, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += line;
  return text;
}

TEST(SimhostProgramFile, ReadsEveryLineAsTheTextInMemory) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"one_line_without_end", "G0 X1"},
      {"blank_lines", "\n\n\n"},
      {"crlf", "G0 X1\r\nG1 X2 F100\r\n"},
      // Lines of 1,000 bytes, so that windows of a MiB end inside lines.
      {"lines_across_windows", Repeated(std::string(999, 'x') + "\n", 3'000)},
      {"long_lines", std::string(3'500'000, 'a') + "\nshort\n" + std::string(2'600'000, 'b')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = WriteFile(c.name, c.text);
    std::string error;
    const std::unique_ptr<simhost::ProgramFile> file =
        simhost::ProgramFile::Open(path.string(), size_t(1) << 30, error);
    ASSERT_NE(file, nullptr) << error;
    gcode::TTextInMemory memory(c.text);
    const std::vector<TLine> expected = AllLines(memory);
    EXPECT_TRUE(AllLines(*file) == expected);
    // Back to earlier lines, as a loop goes, in any order.
    for (size_t i = expected.size(); i-- > 0;) {
      std::string_view line;
      size_t next = 0;
      ASSERT_TRUE(file->LineAt(expected[i].offset, line, next));
      EXPECT_EQ(line, expected[i].text);
      EXPECT_EQ(next, expected[i].next);
    }
    std::filesystem::remove(path);
  }
}

TEST(SimhostProgramFile, AFileCutShortWhileReadEndsEarly) {
  const std::string text = Repeated(std::string(99, 'y') + "\n", 40'000);  // 4 MB
  const std::filesystem::path path = WriteFile("cut", text);
  std::string error;
  const std::unique_ptr<simhost::ProgramFile> file =
      simhost::ProgramFile::Open(path.string(), size_t(1) << 30, error);
  ASSERT_NE(file, nullptr) << error;
  std::filesystem::resize_file(path, 1'500'000);
  const std::vector<TLine> lines = AllLines(*file);
  ASSERT_FALSE(lines.empty());
  EXPECT_LE(lines.back().next, 1'500'000u);
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].text, std::string(99, 'y'));
  std::filesystem::remove(path);
}

TEST(SimhostProgramFile, RefusesWhatIsNoProgramFile) {
  std::string error;
  EXPECT_EQ(simhost::ProgramFile::Open("/nonexistent/p.ngc", 100, error), nullptr);
  EXPECT_EQ(error, "cannot read /nonexistent/p.ngc: No such file or directory");
  EXPECT_EQ(simhost::ProgramFile::Open("/", 100, error), nullptr);
  EXPECT_EQ(error, "cannot read /: Is a directory");
  const std::filesystem::path path = WriteFile("large", std::string(101, '\n'));
  EXPECT_EQ(simhost::ProgramFile::Open(path.string(), 100, error), nullptr);
  EXPECT_EQ(error, path.string() + " is too large for a G-code program");
  std::filesystem::remove(path);
}

}  // namespace
