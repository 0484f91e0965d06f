// `simhost heights` and `render` end every failure with one line that says
// what was wrong, leave an existing output file as it was, warn about runs
// that were probably not meant, and end a good run with a summary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using host_test::Fixture;
using host_test::ProgramRun;
using host_test::ReadText;
using host_test::ScratchFolder;
using host_test::WriteText;

const std::string kSample = Fixture("stream/sample_v5.sim");
const std::string kStock = "0,0,-5,40,30,0";
const std::string kKept = "the output of an earlier run\n";

struct FailureCase {
  std::string file;
  std::string stock;
  std::string count;
  int status;
  std::vector<std::string> errTexts;
};

// Every failure of every simulating command: one line, the status, the
// earlier output untouched and nothing else left in the folder.
void CheckFailure(const std::string& command, const std::string& output, const FailureCase& c) {
  ScratchFolder folder;
  WriteText(folder.Work() / output, kKept);
  const ProgramRun run = folder.Run(
      SIMHOST_PATH, {command, c.file, "--stock", c.stock, "--count", c.count, "-o", output});
  const std::string label = command + " " + c.file + " " + c.stock + " " + c.count;
  EXPECT_EQ(run.status, c.status) << label << ": " << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << label << ": not one line: " << run.err;
  for (const std::string& text : c.errTexts)
    EXPECT_NE(run.err.find(text), std::string::npos) << label << ": " << run.err;
  EXPECT_EQ(ReadText(folder.Work() / output), kKept) << label;
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{output, "windows"})) << label;
}

const FailureCase kFailures[] = {
    {Fixture("stream/absent.sim"),
     kStock,
     "10",
     7,
     {"no such file: " + Fixture("stream/absent.sim")}},
    {Fixture("stream"), kStock, "10", 7, {Fixture("stream"), "is a folder"}},
    {Fixture("stream/not_a_toolpath.bin"),
     kStock,
     "10",
     2,
     {Fixture("stream/not_a_toolpath.bin"), "neither a toolpath stream nor a G-code program",
      "reads"}},
    // Text is read as a G-code program: prose is one with an error on its first line.
    {Fixture("stream/not_a_toolpath.txt"),
     kStock,
     "10",
     6,
     {Fixture("stream/not_a_toolpath.txt") + ":1: "}},
    {Fixture("stream/truncated_in_chain.sim"),
     kStock,
     "10",
     4,
     {"Stream read error", Fixture("stream/truncated_in_chain.sim")}},
    {Fixture("stream/no_groups.sim"), kStock, "10", 3, {"holds no group", "nothing to cut"}},
    {Fixture("stream/no_entities.sim"), kStock, "10", 3, {"holds no entity", "nothing to cut"}},
    {kSample, kStock, "0", 5, {"--count 0", "1 or more"}},
    {kSample, kStock, "-3,-4", 5, {"--count -3,-4", "1 or more"}},
    // 40 x 30 with the count 100000 along y (the larger one on a tie):
    // cell 2 * 30 / 100000 = 0.0006, 66667 x 50000 cells, so
    // 66668 * 50001 samples.
    {kSample, kStock, "100000", 5, {"3333466668 samples", "limit of 67108864", "smaller count"}},
    {kSample, "40,0,-5,0,30,0", "10", 5, {"corners reversed"}},
    {kSample, "0,30,-5,40,0,0", "10", 5, {"corners reversed"}},
    {kSample, "0,0,0,40,30,-5", "10", 5, {"floor", "above its top"}},
    {kSample, "0,0,-5,0,30,0", "10", 5, {"no extent"}},
};

TEST(SimhostRun, HeightsFailuresSayWhatAndKeepTheOutput) {
  for (const FailureCase& c : kFailures) CheckFailure("heights", "h.bin", c);
}

TEST(SimhostRun, RenderFailuresSayWhatAndKeepTheOutput) {
  for (const FailureCase& c : kFailures) CheckFailure("render", "p.png", c);
}

TEST(SimhostRun, UnreadableFileHasItsOwnStatus) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  ScratchFolder folder;
  const fs::path locked = folder.Work() / "locked.sim";
  fs::copy_file(kSample, locked);
  chmod(locked.c_str(), 0);
  const ProgramRun run = folder.Run(SIMHOST_PATH, {"heights", locked.string(), "--stock", kStock,
                                                   "--count", "10", "-o", "h.bin"});
  EXPECT_EQ(run.status, 7);
  EXPECT_NE(run.err.find("cannot read " + locked.string()), std::string::npos) << run.err;
}

// A good run replaces the earlier output and ends with the summary:
// 40 x 30 at the count 120 (y governs on the tie): cell 0.5, 80 x 60
// cells, 81 * 61 = 4941 samples; the sample cuts 5 lines and 2 arcs.
TEST(SimhostRun, GoodRunReplacesTheOutputAndSummarises) {
  ScratchFolder folder;
  WriteText(folder.Work() / "h.bin", kKept);
  const ProgramRun run = folder.Run(
      SIMHOST_PATH, {"heights", kSample, "--stock", kStock, "--count", "120", "-o", "h.bin"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(
      run.err.find("done: 4941 samples, 80 x 60 cells of 0.5 mm, 7 motions (5 lines, 2 arcs), "),
      std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
  EXPECT_EQ(fs::file_size(folder.Work() / "h.bin"), 4 + 4 + 8 + 4941 * 4u);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"h.bin", "mail-box", "windows"}));
  EXPECT_TRUE(fs::is_empty(folder.Work() / "mail-box"));
}

// On a terminal the bar shows the elapsed time and, once it has moved, an
// estimate of the time left; the summary follows on a line of its own.
TEST(SimhostRun, TerminalProgressWithTimeAndEstimate) {
  ScratchFolder folder;
  const ProgramRun run = folder.RunOnTerminal(
      SIMHOST_PATH, {"heights", kSample, "--stock", kStock, "--count", "120", "-o", "h.bin"});
  ASSERT_EQ(run.status, 0) << run.out;
  const size_t full = run.out.find("100%");
  ASSERT_NE(full, std::string::npos) << run.out;
  const std::string last = run.out.substr(full, run.out.find('\n', full) - full);
  EXPECT_NE(last.find(" elapsed"), std::string::npos) << last;
  EXPECT_NE(last.find(", about 0:00 left"), std::string::npos) << last;
  EXPECT_NE(run.out.find("\nsimhost heights: done: 4941 samples"), std::string::npos) << run.out;
}

// The sample's motions span x 0..40, y 0..30, z -2..0; its widest tool is
// the ball of diameter 6, its narrowest (the default one of its second
// group) is 1 wide.
TEST(SimhostRun, WarningsOfRunsThatWereProbablyNotMeant) {
  const struct {
    std::string stock;
    std::string count;
    std::string warning;  // empty: none
  } cases[] = {
      // cell 2 * 30 / 120 = 0.5: two cells are as wide as the tool.
      {kStock, "120", ""},
      {"100,100,-5,140,130,0", "120", "does not overlap the toolpath"},
      // Beyond the reach of the widest tool (the ball of radius 3) ...
      {"-50,-50,-5,-3.5,-3.5,0", "1200", "does not overlap the toolpath"},
      // ... and within it: the ball cuts the stock's corner.
      {"-50,-50,-5,-2.5,-2.5,0", "1200", ""},
      {"0,0,-9,40,30,-3", "120", "wholly below every cut"},
      {"0,0,1,40,30,5", "120", "wholly above every cut"},
      // cell 2 * 30 / 119 is just above 0.5.
      {kStock, "119", "narrower than two cells"},
      {kStock, "20", "narrower than two cells"},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const ProgramRun run = folder.Run(
        SIMHOST_PATH, {"heights", kSample, "--stock", c.stock, "--count", c.count, "-o", "h.bin"});
    EXPECT_EQ(run.status, 0) << c.stock << ": " << run.err;
    EXPECT_TRUE(fs::exists(folder.Work() / "h.bin")) << c.stock;
    if (c.warning.empty()) {
      EXPECT_EQ(run.err.find("warning"), std::string::npos) << c.stock << ": " << run.err;
    } else {
      const size_t warning = run.err.find("warning: ");
      EXPECT_NE(warning, std::string::npos) << c.stock << ": " << run.err;
      EXPECT_LT(run.err.find(c.warning, warning), run.err.find('\n', warning))
          << c.stock << ": " << run.err;
    }
  }
}

}  // namespace

namespace {

// A mail directory that cannot be made (its parent is a file) stops the run
// before anything is simulated or written.
TEST(SimhostRun, MailDirectoryThatCannotBeMade) {
  ScratchFolder folder;
  WriteText(folder.Work() / "blocker", "a file where a folder should be\n");
  WriteText(folder.Work() / "windows" / "torvix5.ini", "[Directories]\nMail=blocker/inbox\n");
  const ProgramRun run = folder.Run(
      SIMHOST_PATH, {"heights", kSample, "--stock", kStock, "--count", "120", "-o", "h.bin"});
  EXPECT_EQ(run.status, 2) << run.err;
  EXPECT_NE(run.err.find("cannot create the mail directory blocker/inbox"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
  EXPECT_FALSE(fs::exists(folder.Work() / "h.bin"));
}

}  // namespace

namespace {

// A program that needs more memory than the process may have ends with exit
// 4 and the reason, not with an abort. (Under AddressSanitizer an address
// space limit cannot be set: its shadow memory alone exceeds it.)
TEST(SimhostMemory, AnAllocationFailureIsExitFourWithTheReason) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "an address space limit and AddressSanitizer exclude each other";
#else
  host_test::ScratchFolder folder;
  // Ten million motions, more than the limit below holds: a read line costs
  // nothing once read, a motion is kept.
  host_test::WriteText(folder.Work() / "lines.ngc",
                       "G21 G90 G17\nG0 X10 Y0 Z5\nG1 Z0 F1000\n#1 = 0\n"
                       "o100 while [#1 LT 111]\n"
                       "G2 X10 Y0 I-10 J0 Z[-0.001*[#1+1]] P900\n"
                       "#1 = [#1 + 1]\no100 endwhile\nM30\n");
  const host_test::ProgramRun run = folder.Run(
      "/bin/sh",
      {"-c", std::string("ulimit -v 400000; exec '") + SIMHOST_PATH + "' describe lines.ngc"}, {});
  EXPECT_EQ(run.status, 4) << run.err;
  EXPECT_NE(run.err.find("simhost describe: not enough memory for lines.ngc"), std::string::npos)
      << run.err;
#endif
}

}  // namespace
