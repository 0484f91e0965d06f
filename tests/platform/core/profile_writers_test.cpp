// Writers in several processes at once, and what killed writers leave behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/profile_file.h"
#include "platform/core/profile_save_scope.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

constexpr int kWriters = 3;
constexpr int kKeysPerWriter = 60;

std::string KeyName(int writer, int index) {
  return "w" + std::to_string(writer) + "k" + std::to_string(index);
}

// Runs write in a child process for each writer at once; true when every
// child reported success.
template <typename Write>
bool RunWritersAtOnce(Write write) {
  std::vector<pid_t> children;
  for (int writer = 0; writer < kWriters; ++writer) {
    const pid_t pid = test_support::StartChild([&] { return write(writer) ? 0 : 1; });
    if (pid < 0) return false;
    children.push_back(pid);
  }
  bool allDone = true;
  for (const pid_t pid : children) allDone = test_support::WaitForChild(pid) == 0 && allDone;
  return allDone;
}

TEST(ProfileWritersTest, ConcurrentWritersInOtherProcessesLoseNothing) {
  TempDir dir;
  const std::string file = dir / "t.ini";
  dir.Write("t.ini", "[Shared]\nkept=yes\n");
  // Each writer alternates between single writes and grouped ones, into a
  // section of its own and one that all of them share.
  const bool done = RunWritersAtOnce([&](int writer) {
    bool ok = true;
    for (int i = 0; i < kKeysPerWriter; ++i) {
      const std::string value = std::to_string(writer * 1000 + i);
      if (i % 10 == 0) {
        ProfileSaveScope scope(file);
        ok = WriteProfileString("Own" + std::to_string(writer), KeyName(writer, i), value, file) &&
             WriteProfileString("Shared", KeyName(writer, i), value, file) && ok;
        ok = scope.Commit() && ok;
      } else {
        ok = WriteProfileString("Own" + std::to_string(writer), KeyName(writer, i), value, file) &&
             WriteProfileString("Shared", KeyName(writer, i), value, file) && ok;
      }
    }
    return ok;
  });
  ASSERT_TRUE(done);
  EXPECT_EQ(GetProfileString("Shared", "kept", "lost", file), "yes");
  int lost = 0;
  for (int writer = 0; writer < kWriters; ++writer) {
    for (int i = 0; i < kKeysPerWriter; ++i) {
      const std::string value = std::to_string(writer * 1000 + i);
      lost +=
          GetProfileString("Own" + std::to_string(writer), KeyName(writer, i), "", file) != value;
      lost += GetProfileString("Shared", KeyName(writer, i), "", file) != value;
    }
  }
  EXPECT_EQ(lost, 0);
}

struct Leftover {
  const char* name;
  int ageSeconds;
  bool directory;
  bool removed;  // by the next write
};

// Temporaries of our naming pattern that a killed writer left are removed a
// minute after their last change; everything else stays.
const Leftover kLeftovers[] = {
    {".profile-Ab12Cd", 120, false, true},   {".profile-zzzzzz", 61, false, true},
    {".profile-Xy34Zw", 10, false, false},   {".profile-old", 600, false, false},
    {".profile-Ab12Cd7", 600, false, false}, {".profile-Ab-2Cd", 600, false, false},
    {"profile-Ab12Cd", 600, false, false},   {"t.ini.bak", 600, false, false},
    {".profile-Dir123", 600, true, false},
};

void Age(const std::string& path, int seconds) {
  const timespec then{std::time(nullptr) - seconds, 0};
  const timespec times[2] = {then, then};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

TEST(ProfileWritersTest, TheNextWriterRemovesStaleTemporariesOfOursOnly) {
  TempDir dir;
  const std::string fixture = std::string(TORVIX_FIXTURES) + "/profile/leftover.ini";
  std::filesystem::copy_file(fixture, dir / "t.ini");
  for (const Leftover& leftover : kLeftovers) {
    if (leftover.directory) {
      std::filesystem::create_directory(dir / leftover.name);
    } else {
      std::filesystem::copy_file(fixture, dir / leftover.name);
    }
    Age(dir / leftover.name, leftover.ageSeconds);
  }
  ASSERT_TRUE(WriteProfileString("System", "Units", "INCH", dir / "t.ini"));
  for (const Leftover& leftover : kLeftovers) {
    EXPECT_EQ(!std::filesystem::exists(dir / leftover.name), leftover.removed) << leftover.name;
  }
  EXPECT_EQ(GetProfileString("Directories", "Mail", "", dir / "t.ini"), "mail-box");
}

}  // namespace
}  // namespace platform
