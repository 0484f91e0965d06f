// Ctrl-C during a simulation ends simhost with one line, no output file and
// no mail.sim left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "geometry/objects/stream_writer.h"
#include "geometry/objects/toolpath_builder.h"
#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using host_test::ProgramRun;
using host_test::ReadText;
using host_test::ScratchFolder;
using host_test::WriteText;

// Many long passes of a wide tool on a fine grid: minutes of cutting, far
// more than the moment the test needs to interrupt it.
void WriteLongToolpath(const fs::path& path) {
  objects::TToolpathBuilder builder;
  builder.BeginGroup("Long", 1, objects::MakeTool(1, 50, 0, 0, 60, 2, "Wide"));
  builder.BeginChain();
  constexpr int kPasses = 20000;
  for (int i = 0; i < kPasses; ++i) {
    const float z = -1.0f - static_cast<float>(i % 100) * 0.1f;
    builder.Line({0, static_cast<float>(i % 70), z}, {100, static_cast<float>((i + 35) % 70), z});
  }
  ASSERT_TRUE(objects::WriteToolpath(path.string(), *builder.Build()));
}

TEST(SimhostInterrupt, CtrlCLeavesNoMailFileAndNoOutput) {
  ScratchFolder folder;
  const fs::path toolpath = folder.Work() / "long.sim";
  WriteLongToolpath(toolpath);
  const std::string kept = "the output of an earlier run\n";
  WriteText(folder.Work() / "h.bin", kept);
  const pid_t child = folder.Start(
      SIMHOST_PATH, {"heights", toolpath.string(), "--stock", "0,0,-20,100,70,0", "--count", "6000", "-o", "h.bin"});
  ASSERT_GT(child, 0);
  // The mail file exists from the moment the toolpath is posted until the
  // cut is over; interrupt in between.
  const fs::path mail = folder.Work() / "mail-box" / "mail.sim";
  while (!fs::exists(mail)) {
    ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0) << "simhost ended before it posted the toolpath";
    usleep(1000);
  }
  kill(child, SIGINT);
  const ProgramRun run = folder.Wait(child);
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_NE(run.err.find("simhost heights: interrupted"), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(mail));
  EXPECT_EQ(ReadText(folder.Work() / "h.bin"), kept);
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"h.bin", "long.sim", "mail-box", "windows"}));
}

}  // namespace
