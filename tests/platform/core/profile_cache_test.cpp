// The parse of a profile file is reused only while the file is unchanged.
#include "platform/core/profile_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/core/profile_file.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

timespec At(time_t seconds, long nanoseconds) { return timespec{seconds, nanoseconds}; }

ProfileFileSignature Stamped(timespec modified, timespec changed) {
  ProfileFileSignature signature;
  signature.modified = modified;
  signature.changed = changed;
  return signature;
}

struct SettledCase {
  const char* what;
  timespec modified, changed, readTime;
  bool settled;
};

// Fine stamps need 50 ms before the read, whole-second stamps two seconds.
const SettledCase kSettledCases[] = {
    {"both a second old", At(100, 5), At(100, 7), At(101, 7), true},
    {"read within the same tick", At(100, 5), At(100, 5), At(100, 9000005), false},
    {"changed just before the read", At(90, 5), At(100, 5), At(100, 40000005), false},
    {"modified just before the read", At(100, 5), At(90, 5), At(100, 40000005), false},
    {"just past the margin", At(100, 5), At(100, 5), At(100, 50000006), true},
    {"exactly the margin", At(100, 5), At(100, 5), At(100, 50000005), false},
    {"stamped in the future", At(200, 5), At(200, 5), At(100, 0), false},
    {"whole seconds, one second old", At(100, 0), At(100, 0), At(101, 500000000), false},
    {"whole seconds, three seconds old", At(100, 0), At(100, 0), At(103, 0), true},
    {"one stamp whole, the other fine", At(100, 0), At(100, 1), At(100, 60000000), true},
};

TEST(ProfileCacheTest, AParseIsTrustedOnlyWhenItsStampsAreSafelyOlderThanTheRead) {
  for (const SettledCase& c : kSettledCases) {
    EXPECT_EQ(ParseIsSettled(Stamped(c.modified, c.changed), c.readTime), c.settled) << c.what;
  }
}

// Rewrites the file in place with text of the same size and puts its
// modification time back, as a write within the same tick would leave it.
void RewriteInPlaceKeepingTheTime(const std::string& file, const std::string& text) {
  struct stat before;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  const int fd = ::open(file.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), static_cast<ssize_t>(text.size()));
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::futimens(fd, times), 0);
  ::close(fd);
}

// Replaces the file by a new one of the same size, as another writer would.
void ReplaceByRename(const std::string& file, const std::string& text) {
  const std::string temporary = file + ".new";
  std::ofstream(temporary, std::ios::binary) << text;
  ASSERT_EQ(std::rename(temporary.c_str(), file.c_str()), 0);
}

void AppendInPlace(const std::string& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::app) << text;
}

struct ChangeCase {
  const char* what;
  std::function<void(const std::string& file)> change;
  const char* expectedS;  // the values of S/k and T/k after the change
  const char* expectedT;
};

TEST(ProfileCacheTest, EveryChangeOfTheFileIsSeenByTheNextRead) {
  const ChangeCase cases[] = {
      {"same size in place, time kept",
       [](const std::string& f) { RewriteInPlaceKeepingTheTime(f, "[S]\nk=2\n"); }, "2", "d"},
      {"same size by rename", [](const std::string& f) { ReplaceByRename(f, "[S]\nk=3\n"); }, "3",
       "d"},
      {"appended", [](const std::string& f) { AppendInPlace(f, "[T]\nk=4\n"); }, "1", "4"},
      {"removed", [](const std::string& f) { std::remove(f.c_str()); }, "d", "d"},
      {"a profile write", [](const std::string& f) { WriteProfileString("T", "k", "5", f); }, "1",
       "5"},
  };
  for (const ChangeCase& c : cases) {
    TempDir dir;
    const std::string file = dir / "t.ini";
    dir.Write("t.ini", "[S]\nk=1\n");
    // Old enough that its parse is trusted while the file stays the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    ASSERT_EQ(GetProfileString("S", "k", "d", file), "1") << c.what;
    ASSERT_EQ(GetProfileString("T", "k", "d", file), "d") << c.what;
    c.change(file);
    EXPECT_EQ(GetProfileString("S", "k", "d", file), c.expectedS) << c.what;
    EXPECT_EQ(GetProfileString("T", "k", "d", file), c.expectedT) << c.what;
  }
}

}  // namespace
}  // namespace platform
