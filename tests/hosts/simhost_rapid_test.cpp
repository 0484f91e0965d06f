// The rapids that cut into the stock, as simhost reports them: found on the
// cut's own walk, the first 20 with FILE:LINE and one line on the rest with
// the deepest of them, every one with `--warnings all` and in `describe`.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

namespace {

using HostRun = host_test::ProgramRun;

// 25 rapids, each plunging into fresh stock deeper than the one before it
// and leaving straight up: rapid n (from 0) goes 0.2 + 0.1 n deep on
// program line 6 + 3 n.
std::string PlungingRapids() {
  std::string program = "(T1 D=2 CR=0 - flat end mill)\nG21 G90 G17\nT1 M6\nG0 Z5\n";
  for (int n = 0; n < 25; ++n) {
    program +=
        "G0 X" + std::to_string(2 + 4 * (n % 5)) + " Y" + std::to_string(2 + 4 * (n / 5)) + "\n";
    program += "G0 Z-" + std::to_string((2 + n) / 10) + "." + std::to_string((2 + n) % 10) + "\n";
    program += "G0 Z5\n";
  }
  return program + "M30\n";
}

int CountOccurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class SimhostRapids : public testing::Test {
 protected:
  void SetUp() override { host_test::WriteText(folder_.Work() / "rapids.ngc", PlungingRapids()); }
  HostRun Simhost(const std::string& arguments) const {
    return folder_.Run(SIMHOST_PATH, host_test::Words(arguments));
  }
  host_test::ScratchFolder folder_;
};

const char kStock[] = " --stock 0,0,-5,20,20,0 --cell 0.25";
const char kWarning[] = ": warning: rapid move (G0) cuts ";

TEST_F(SimhostRapids, TheFirstTwentyArePrintedAndTheRestSummed) {
  const struct {
    std::string command, output;
  } runs[] = {{"heights", "h.bin"}, {"stl", "s.stl"}, {"render", "r.png --size 64x48"}};
  for (const auto& [command, output] : runs) {
    const HostRun run = Simhost(command + " rapids.ngc" + kStock + " -o " + output);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(CountOccurrences(run.err, kWarning), 20) << command << "\n" << run.err;
    EXPECT_NE(
        run.err.find("rapids.ngc:6: warning: rapid move (G0) cuts 0.2 mm deep into the stock\n"),
        std::string::npos)
        << run.err;
    EXPECT_NE(
        run.err.find("rapids.ngc:63: warning: rapid move (G0) cuts 2.1 mm deep into the stock\n"),
        std::string::npos)
        << run.err;
    EXPECT_NE(
        run.err.find("rapids.ngc: warning: 5 more rapid moves (G0) cut into the stock, the deepest "
                     "2.6 mm at rapids.ngc:78; --warnings all lists every one\n"),
        std::string::npos)
        << command << "\n"
        << run.err;
  }
}

TEST_F(SimhostRapids, WarningsAllAndDescribeListEveryOne) {
  const HostRun all =
      Simhost(std::string("heights rapids.ngc") + kStock + " -o h.bin --warnings all");
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(CountOccurrences(all.err, kWarning), 25) << all.err;
  EXPECT_NE(all.err.find("rapids.ngc:78: warning: rapid move (G0) cuts 2.6 mm deep"),
            std::string::npos);
  EXPECT_EQ(all.err.find("more rapid moves"), std::string::npos);
  const HostRun describe = Simhost("describe rapids.ngc");
  ASSERT_EQ(describe.status, 0) << describe.err;
  EXPECT_EQ(CountOccurrences(describe.out, kWarning), 25) << describe.out;
}

TEST_F(SimhostRapids, AStreamHasNoRapidsToReport) {
  ASSERT_EQ(Simhost("gcode rapids.ngc -o rapids.sim").status, 0);
  const HostRun run =
      Simhost(std::string("heights rapids.sim --stock 0,0,-5,20,20,0 --count 160 -o h.bin"));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(CountOccurrences(run.err, kWarning), 0) << run.err;
}

}  // namespace
