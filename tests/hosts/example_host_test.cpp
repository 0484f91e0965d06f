// The example host of docs/hosting.md, built and run as a user would: it
// posts the toolpath, calls ShowSimulationStatus and exits with its status.
#include <gtest/gtest.h>

#include <string>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using host_test::Fixture;
using host_test::ProgramRun;
using host_test::ScratchFolder;

long CoveredPixels(const std::string& out) {
  const std::string lead = "pixels covered by the stock: ";
  const size_t at = out.find(lead);
  return at == std::string::npos ? -1 : std::stol(out.substr(at + lead.size()));
}

TEST(ExampleHost, PostsCallsAndReportsEveryStatus) {
  const std::string pocket = std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim";
  const std::string stock = "0,0,-20,100,70,0";
  const struct {
    std::string toolpath;
    std::string count;
    int status;
    std::string line;
    bool drawn;
    bool mailKept;
  } cases[] = {
      {pocket, "400", 0, "ShowSimulationStatus: 0 (drawn)", true, false},
      {Fixture("stream/no_groups.sim"), "400", 3, "ShowSimulationStatus: 3 (nothing to cut)", false, false},
      {Fixture("stream/truncated_in_chain.sim"), "400", 4, "ShowSimulationStatus: 4 (read error)", false, true},
      {pocket, "0", 5, "ShowSimulationStatus: 5 (no grid)", false, false},
  };
  for (const auto& c : cases) {
    ScratchFolder folder;
    const ProgramRun run = folder.Run(EXAMPLE_HOST_PATH, {c.toolpath, c.count, stock, "picture.ppm"});
    EXPECT_EQ(run.status, c.status) << c.line << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find(c.line + "\n"), std::string::npos) << run.out;
    const long covered = CoveredPixels(run.out);
    if (c.drawn) {
      // The stock fills most of the 320 x 240 picture.
      EXPECT_GT(covered, 320 * 240 / 2) << run.out;
    } else {
      EXPECT_EQ(covered, 0) << c.line;
    }
    EXPECT_EQ(fs::file_size(folder.Work() / "picture.ppm"), 15u + 320 * 240 * 3) << c.line;
    // The default mail directory, relative to the working directory.
    EXPECT_EQ(fs::exists(folder.Work() / "mail-box" / "mail.sim"), c.mailKept) << c.line;
  }
}

// The mail directory named by the settings is the one the example posts to.
TEST(ExampleHost, FollowsTheMailDirectoryOfTheSettings) {
  ScratchFolder folder;
  host_test::WriteText(folder.Work() / "windows" / "torvix5.ini", "[directories]\n  mail = \"elsewhere\\inbox\"\n");
  fs::create_directories(folder.Work() / "elsewhere");
  const std::string truncated = Fixture("stream/truncated_in_chain.sim");
  const ProgramRun run = folder.Run(EXAMPLE_HOST_PATH, {truncated, "100", "0,0,-20,100,70,0"});
  // The library read the file the example posted there, and kept it.
  EXPECT_EQ(run.status, 4) << run.out << run.err;
  EXPECT_TRUE(fs::exists(folder.Work() / "elsewhere" / "inbox" / "mail.sim"));
}

}  // namespace
