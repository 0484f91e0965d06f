// The command line of simhost: help, version, and a clear line for every
// argument that is wrong or missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

using host_test::Fixture;
using host_test::ProgramRun;
using host_test::ScratchFolder;

ProgramRun Simhost(const std::vector<std::string>& arguments) {
  return ScratchFolder().Run(SIMHOST_PATH, arguments);
}

TEST(SimhostCommandLine, HelpNamesEveryCommandAndOption) {
  const char* const names[] = {"render", "heights", "stl",    "describe", "--stock", "--count",
                               "-o",     "--size",  "--view", "--ascii",  "--help",  "--version"};
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--help"}, {"-h"}, {"render", "--help"}, {"heights", "-h"}}) {
    const ProgramRun run = Simhost(words);
    EXPECT_EQ(run.status, 0) << words.front();
    EXPECT_EQ(run.err, "");
    for (const char* name : names) {
      // Each heads a line of the help, after the indent or after "-h, ".
      const bool heads = run.out.find(std::string("\n  ") + name + " ") != std::string::npos ||
                         run.out.find(std::string("\n  -h, ") + name + " ") != std::string::npos;
      EXPECT_TRUE(heads) << words.front() << ": " << name;
    }
  }
}

TEST(SimhostCommandLine, VersionIsPrinted) {
  const ProgramRun run = Simhost({"--version"});
  EXPECT_EQ(run.status, 0);
  ASSERT_TRUE(run.out.starts_with("simhost ")) << run.out;
  EXPECT_TRUE(run.out.size() > 8 && run.out[8] >= '0' && run.out[8] <= '9') << run.out;
}

TEST(SimhostCommandLine, BadArgumentsSayWhatIsWrong) {
  const std::string sample = Fixture("stream/sample_v5.sim");
  const struct {
    std::vector<std::string> words;
    std::vector<std::string> errTexts;  // every one on the single stderr line
  } cases[] = {
      {{}, {"missing COMMAND"}},
      {{"paint", sample}, {"unknown command \"paint\"", "simhost --help"}},
      {{"render", sample}, {"missing --stock", "--count", "-o"}},
      {{"heights", sample, "--stock", "0,0,-5,40,30,0", "-o", "h.bin"}, {"missing --count"}},
      {{"heights", "--stock", "0,0,-5,40,30,0", "--count", "10", "-o", "h.bin"}, {"missing FILE"}},
      {{"heights", sample, "--count", "10", "-o", "h.bin", "--stock"}, {"--stock needs a value"}},
      {{"heights", sample, "--count", "10", "-o", "h.bin", "--stock", "0,0,-5,40,30"},
       {"six", "0,0,-5,40,30"}},
      {{"heights", sample, "--count", "10", "-o", "h.bin", "--stock", "0,0,-5,40,30,inf"},
       {"finite"}},
      {{"heights", sample, "--count", "ten", "-o", "h.bin", "--stock", "0,0,-5,40,30,0"},
       {"--count", "ten"}},
      {{"heights", sample, "--count", "10", "-o", "h.bin", "--stock", "0,0,-5,40,30,0", "--size",
        "64x64"},
       {"--size is not an option of heights"}},
      {{"render", sample, "--count", "10", "-o", "p.png", "--stock", "0,0,-5,40,30,0", "--view",
        "side"},
       {"--view takes top, front, right or iso", "\"side\""}},
      {{"render", sample, "--count", "10", "-o", "p.png", "--stock", "0,0,-5,40,30,0", "--size",
        "8x8"},
       {"16 to 8192"}},
      {{"render", sample, "--count", "10", "-o", "p.jpg", "--stock", "0,0,-5,40,30,0"},
       {".png", "p.jpg"}},
      {{"heights", sample, "--count", "10", "-o", "no/such/h.bin", "--stock", "0,0,-5,40,30,0"},
       {"cannot write no/such/h.bin", "no folder"}},
      {{"heights", sample, "--count", "10", "-o", "h.bin", "--stock", "0,0,-5,40,30,0", "--colour",
        "red"},
       {"unknown option --colour"}},
      {{"stl", sample, "--count", "10", "-o", "m.stl", "--stock", "0,0,-5,40,30,0", "--ascii=yes"},
       {"--ascii takes no value"}},
      {{"stl", sample, "--count", "10", "-o", "m.stl", "--stock", "0,0,-5,40,30,0", "-o"},
       {"-o needs a value"}},
      {{"stl", sample, "--count", "10", "-o", "m.stl", "--stock", "0,0,-5,40,30,0", "--tolerance",
        "0"},
       {"--tolerance takes a distance in mm of at least 0.0001", "\"0\""}},
      {{"stl", sample, "--count", "10", "-o", "m.stl", "--stock", "0,0,-5,40,30,0",
        "--tolerance=-1"},
       {"--tolerance takes", "\"-1\""}},
      {{"stl", sample, "--count", "10", "-o", "m.stl", "--stock", "0,0,-5,40,30,0", "--tolerance",
        "inf"},
       {"--tolerance takes", "\"inf\""}},
      {{"stl", sample, "--count", "10", "-o", "m.stl", "--stock", "0,0,-5,40,30,0", "--tolerance",
        "0.01mm"},
       {"--tolerance takes", "\"0.01mm\""}},
      {{"heights", sample, "--count", "10", "-o", "h.bin", "--stock", "0,0,-5,40,30,0",
        "--tolerance", "0.01"},
       {"--tolerance is not an option of heights"}},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Simhost(c.words);
    const std::string label = c.words.empty() ? "(none)" : c.words.back();
    EXPECT_EQ(run.status, 2) << label << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << label << ": not one line: " << run.err;
    for (const std::string& text : c.errTexts)
      EXPECT_NE(run.err.find(text), std::string::npos) << label << ": " << run.err;
  }
}

// Values are read without regard to case, in both spellings of an option.
TEST(SimhostCommandLine, ValuesWithoutRegardToCase) {
  const std::string sample = Fixture("stream/sample_v5.sim");
  const std::vector<std::string> variants[] = {
      {"--view", "TOP", "--size", "64X48"},
      {"--view=Iso", "--size=64x48"},
  };
  for (const auto& variant : variants) {
    ScratchFolder folder;
    std::vector<std::string> words{"RENDER",  sample, "--stock", "0,0,-5,40,30,0",
                                   "--count", "10",   "-o",      "p.png"};
    words.insert(words.end(), variant.begin(), variant.end());
    const ProgramRun run = folder.Run(SIMHOST_PATH, words);
    EXPECT_EQ(run.status, 0) << variant.front() << ": " << run.err;
    EXPECT_TRUE(std::filesystem::exists(folder.Work() / "p.png")) << variant.front();
  }
}

}  // namespace
