// Where simhost's outputs go (-o): an ordinary file is replaced by a rename,
// a link's target is replaced, a FIFO or a device is written directly, a
// folder is refused; a folder that cannot be written is found before the
// simulation; write errors name their reason; stale temporary files of ours
// are removed and a live run's are not.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "support/program_run.h"

namespace {

namespace fs = std::filesystem;
using host_test::ProgramRun;
using host_test::ReadText;
using host_test::ScratchFolder;
using host_test::WriteText;

const std::string kProgram = "G0 X0 Y0 Z1\nG1 Z-1 F100\nG1 X10\nM2\n";
const std::string kOld = "the output of an earlier run\n";

class SimhostOutput : public testing::Test {
 protected:
  void SetUp() override { WriteText(folder_.Work() / "p.ngc", kProgram); }
  ProgramRun Gcode(const std::string& output) const {
    return folder_.Run(SIMHOST_PATH, {"gcode", "p.ngc", "-o", output});
  }
  ProgramRun Heights(const std::string& output) const {
    return folder_.Run(SIMHOST_PATH,
                       {"heights", "p.ngc", "--stock", "auto", "--cell", "1", "-o", output});
  }
  bool IsStream(const fs::path& path) const {
    const std::string bytes = ReadText(path);
    return bytes.size() > 100 && bytes.find("G0") == std::string::npos;
  }
  // Temporary files of ours left in a folder.
  static int Leftovers(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().filename().string().find("simhost-") != std::string::npos) ++count;
    return count;
  }

  ScratchFolder folder_;
};

TEST_F(SimhostOutput, AnExistingFileIsReplacedByARenameNotRewrittenInPlace) {
  const fs::path out = folder_.Work() / "out.sim";
  WriteText(out, kOld);
  ::chmod(out.c_str(), 0640);
  // A second name of the old file: written in place, it would change too.
  fs::create_hard_link(out, folder_.Work() / "old.sim");
  const ProgramRun run = Gcode("out.sim");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsStream(out));
  EXPECT_EQ(ReadText(folder_.Work() / "old.sim"), kOld);
  EXPECT_EQ(fs::status(out).permissions(), fs::perms(0640));
  EXPECT_EQ(Leftovers(folder_.Work()), 0);
}

TEST_F(SimhostOutput, ANewFileGetsTheModeOfANewFile) {
  const mode_t mask = ::umask(022);
  const ProgramRun run = Gcode("new.sim");
  ::umask(mask);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::status(folder_.Work() / "new.sim").permissions(), fs::perms(0644));
}

TEST_F(SimhostOutput, ALinkIsFollowedAndItsTargetReplacedInItsOwnFolder) {
  fs::create_directory(folder_.Work() / "elsewhere");
  const fs::path target = folder_.Work() / "elsewhere" / "real.sim";
  WriteText(target, kOld);
  fs::create_symlink("elsewhere/real.sim", folder_.Work() / "link.sim");
  const ProgramRun run = Gcode("link.sim");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(folder_.Work() / "link.sim"));
  EXPECT_TRUE(IsStream(target));
  EXPECT_EQ(Leftovers(folder_.Work() / "elsewhere"), 0);
}

TEST_F(SimhostOutput, NamesThatCannotBeAFileAreRefusedNamingThem) {
  fs::create_directory(folder_.Work() / "folder");
  fs::create_symlink("nowhere.sim", folder_.Work() / "dangling.sim");
  const struct {
    const char* output;
    const char* message;
  } cases[] = {
      {"folder", "simhost gcode: cannot write folder: it is a folder"},
      {"dangling.sim",
       "simhost gcode: cannot write dangling.sim: it is a link to a file that does not exist"},
      {"missing/out.sim",
       "simhost gcode: cannot write missing/out.sim: there is no folder missing"},
      {"/dev/full", "simhost gcode: cannot write /dev/full: No space left on device"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Gcode(c.output);
    EXPECT_EQ(run.status, 2) << c.output;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.output << ": " << run.err;
  }
  EXPECT_FALSE(fs::exists(folder_.Work() / "nowhere.sim"));
}

// Every command that writes a file, on the same output name.
std::vector<std::string> Commands(const std::string& output) {
  return {"gcode p.ngc -o " + output, "heights p.ngc --stock auto --cell 1 -o " + output};
}

TEST_F(SimhostOutput, ACharacterDeviceIsWrittenAndStaysADevice) {
  // A null device of the test's own, so that a fault cannot replace the system's.
  const fs::path device = folder_.Work() / "null";
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "mknod needs root";
  for (const std::string& command : Commands("null")) {
    const ProgramRun run = folder_.Run(SIMHOST_PATH, host_test::Words(command));
    ASSERT_EQ(run.status, 0) << command << ": " << run.err;
    EXPECT_TRUE(fs::is_character_file(device)) << command;
    EXPECT_EQ(Leftovers(folder_.Work()), 0) << command;
  }
}

TEST_F(SimhostOutput, AFifoIsWrittenDirectly) {
  const fs::path fifo = folder_.Work() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& command : Commands("pipe")) {
    std::string received;
    std::thread reader([&] { received = ReadText(fifo); });
    const ProgramRun run = folder_.Run(SIMHOST_PATH, host_test::Words(command));
    if (run.status != 0)
      ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets a waiting reader go
    reader.join();
    ASSERT_EQ(run.status, 0) << command << ": " << run.err;
    EXPECT_TRUE(fs::is_fifo(fifo)) << command;
    EXPECT_GT(received.size(), 16u) << command;
    EXPECT_EQ(Leftovers(folder_.Work()), 0) << command;
  }
}

TEST_F(SimhostOutput, AnUnwritableFolderIsFoundBeforeTheSimulation) {
  const ProgramRun run = Heights("missing/h.bin");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot write missing/h.bin: there is no folder missing"),
            std::string::npos)
      << run.err;
  // Nothing was simulated: the toolpath was never posted.
  EXPECT_FALSE(fs::exists(folder_.Work() / "mail-box"));
  EXPECT_EQ(run.err.find("--stock auto"), std::string::npos) << run.err;
}

// Sets the modification time of a file that many seconds back.
void Age(const fs::path& path, int seconds) {
  const timespec times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(SimhostOutput, StaleTemporariesOfOursGoAndLiveOnesStay) {
  const fs::path work = folder_.Work();
  fs::create_directory(work / "tmp");
  const struct {
    fs::path path;
    int age;
    bool held;
    bool stays;
  } files[] = {
      {work / ".simhost-aB3dE9", 120, false, false},  // left by a killed run beside an output
      {work / "tmp" / "simhost-Qx7Yz2", 120, false, false},  // a converted program of a killed run
      {work / ".simhost-Fresh1", 5, false, true},            // a run that has just begun
      {work / ".simhost-Held22", 120, true, true},           // a long run that still holds it
      {work / ".simhost-toolong", 120, false, true},         // not one of our names
      {work / "simhost-notes", 120, false, true},
  };
  int held = -1;
  for (const auto& file : files) {
    WriteText(file.path, "x");
    Age(file.path, file.age);
    if (file.held) {
      held = ::open(file.path.c_str(), O_RDONLY);
      ASSERT_EQ(::flock(held, LOCK_EX), 0);
    }
  }
  const char* oldTmp = std::getenv("TMPDIR");
  const std::string keptTmp = oldTmp != nullptr ? oldTmp : "";
  ::setenv("TMPDIR", (work / "tmp").c_str(), 1);
  const ProgramRun run = Heights("h.bin");
  if (oldTmp != nullptr)
    ::setenv("TMPDIR", keptTmp.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
  ::close(held);
  ASSERT_EQ(run.status, 0) << run.err;
  for (const auto& file : files) EXPECT_EQ(fs::exists(file.path), file.stays) << file.path;
}

}  // namespace
