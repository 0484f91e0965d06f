// Ctrl-C during a simulation ends simhost with one line, no output file and
// no mail.sim left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "geometry/objects/stream_writer.h"
#include "geometry/objects/toolpath_builder.h"
#include "interrupt.h"
#include "support/child_process.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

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

// The same cut as a G-code program, which simhost converts into a
// temporary stream first; seconds of reading and checking on this grid.
void WriteLongProgram(const fs::path& path) {
  std::string text = "T1 M6\nG0 Z1\nG1 F1000\n";
  for (int i = 0; i < 2000; ++i)
    text += "G1 X" + std::to_string(i % 2 == 0 ? 100 : 0) + " Y" + std::to_string(i % 70) + " Z-" +
            std::to_string(1 + i % 100) + "\n";
  WriteText(path, text + "M2\n");
}

// Ctrl-C, kill and a closed terminal alike leave no mail file, no
// temporary file and the earlier output as it was.
TEST(SimhostInterrupt, InterruptsLeaveNoMailFileNoTemporaryAndNoOutput) {
  const struct {
    int signal;
    bool program;
  } cases[] = {{SIGINT, false}, {SIGINT, true}, {SIGTERM, true}, {SIGHUP, false}, {SIGHUP, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.program ? ", program" : ", stream"));
    ScratchFolder folder;
    const fs::path input = folder.Work() / (c.program ? "long.ngc" : "long.sim");
    if (c.program)
      WriteLongProgram(input);
    else
      WriteLongToolpath(input);
    const std::string kept = "the output of an earlier run\n";
    WriteText(folder.Work() / "h.bin", kept);
    fs::create_directory(folder.Work() / "tmp");
    ::setenv("TMPDIR", (folder.Work() / "tmp").c_str(), 1);
    std::vector<std::string> arguments{"heights", input.string(), "--stock", "0,0,-20,100,70,0",
                                       "--count", "6000",         "-o",      "h.bin"};
    if (c.program) arguments.insert(arguments.end(), {"--tool", "1:D=50,C=0"});
    const pid_t child = folder.Start(SIMHOST_PATH, arguments);
    ::unsetenv("TMPDIR");
    ASSERT_GT(child, 0);
    // A stream is interrupted during the cut: the mail file exists from the
    // moment the toolpath is posted until the cut is over. A program is
    // interrupted while it is read and checked, once its output's temporary
    // file exists.
    const fs::path mail = folder.Work() / "mail-box" / "mail.sim";
    const auto ready = [&] {
      if (!c.program) return fs::exists(mail);
      for (const auto& entry : fs::directory_iterator(folder.Work()))
        if (entry.path().filename().string().starts_with(".simhost-")) return true;
      return false;
    };
    while (!ready()) {
      ASSERT_EQ(waitpid(child, nullptr, WNOHANG), 0)
          << "simhost ended before the moment to interrupt it";
      usleep(1000);
    }
    kill(child, c.signal);
    const ProgramRun run = folder.Wait(child);
    EXPECT_EQ(run.status, 130) << run.err;
    EXPECT_NE(run.err.find("simhost heights: interrupted"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(mail));
    EXPECT_EQ(ReadText(folder.Work() / "h.bin"), kept);
    EXPECT_TRUE(fs::is_empty(folder.Work() / "tmp"));
    // The mail directory of the settings is made when a toolpath is first
    // posted and stays, as after any run. A program may or may not have got
    // that far when the signal arrives (on a loaded machine, later), so the
    // folder is only checked to be empty when it is there.
    const fs::path mailBox = mail.parent_path();
    const bool posted = fs::exists(mailBox);
    if (!c.program) {
      EXPECT_TRUE(posted);
    }
    if (posted) {
      EXPECT_TRUE(fs::is_empty(mailBox));
    }
    std::vector<std::string> entries{"h.bin", input.filename().string(), "tmp", "windows"};
    if (posted) entries.insert(entries.begin() + 2, "mail-box");
    EXPECT_EQ(folder.Entries(), entries);
  }
}

// A signal sent to the process may be delivered to any thread, here to a
// worker while the main thread has made a file and not yet registered it:
// the worker passes the signal on, the main thread takes it once the file is
// registered, and the file is removed.
TEST(SimhostInterrupt, ASignalDeliveredToAnotherThreadWaitsForTheRegistration) {
  constexpr int kNeverPassedOn = 20;
  TempDir folder;
  const std::string file = folder / "made-before-registered";
  const int status = test_support::RunInChild([&] {
    simhost::HandleInterrupts("test");
    std::atomic<bool> done = false;
    std::thread worker([&] {
      while (!done) std::this_thread::yield();
    });
    {
      const simhost::InterruptsHeld held;
      WriteText(file, "a temporary file");
      pthread_kill(worker.native_handle(), SIGINT);
      // The worker's handler has run once the signal waits for this thread.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      sigset_t pending;
      do {
        sigpending(&pending);
      } while (sigismember(&pending, SIGINT) == 0 && std::chrono::steady_clock::now() < deadline);
      simhost::RemoveOnInterrupt(file);
    }
    done = true;
    worker.join();
    return kNeverPassedOn;
  });
  EXPECT_EQ(status, 130);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
