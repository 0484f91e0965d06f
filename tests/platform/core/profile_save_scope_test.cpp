#include "platform/core/profile_save_scope.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/profile_file.h"
#include "platform/core/profile_lock.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

struct Write {
  std::string section, key, value;
};

struct GroupCase {
  const char* name;
  std::string start;  // "<missing>": no file
  std::vector<Write> writes;
  bool committed;  // false: a write was refused for want of room
};

const std::string kMissing = "<missing>";
// As many lines as a file may have: a write that adds a line is refused, one
// that changes a value in place is not.
const std::string kFullFile = "[A]\nk=1\n" + std::string(kProfileLinesMax - 2, '\n');

const GroupCase kGroupCases[] = {
    {"new file",
     kMissing,
     {{"Directories", "System", "."},
      {"System", "Units", "MM"},
      {"Directories", "Mail", "m"},
      {"system", "UNITS", "INCH"},
      {"ExternalApp", "DataFile", "External.Dat"}},
     true},
    {"rewrites and repeats",
     "[System]\r\nUnits=MM\r\n; note\r\n[Mill]\r\nTools=a",
     {{"System", "Units", "MM"},
      {"Mill", "Tools", "b"},
      {"Mill", "Tools", "a"},
      {"Mill", "New", "1"},
      {"IMC", "Tol", "0.1"},
      {"System", "Units", "MM"}},
     true},
    {"refused writes in between",
     "[S]\nk=1\n",
     {{"S", "a=b", "1"},
      {"", "k", "2"},
      {"S", "k", "line\nbreak"},
      {"S", ";c", "x"},
      {"S]", "k", "3"},
      {"S", "k", "4"}},
     true},
    {"keys added ahead of later sections",
     "[A]\nx=1\n\n[B]\ny=2\n[C]\nz=3",
     {{"A", "new1", "1"},
      {"B", "new2", "2"},
      {"A", "new3", "3"},
      {"C", "z", "4"},
      {"B", "y", "5"},
      {"D", "w", "6"},
      {"A", "x", "7"},
      {"D", "v", "8"},
      {"c", "u", "9"}},
     true},
    {"duplicate sections and quotes",
     "[S]\nk=\"1\"\n[s]\nk=2\n",
     {{"S", "k", "1"}, {"S", "k", "2"}, {"s", "new", "x"}},
     true},
    {"at the line limit",
     kFullFile,
     {{"A", "k", "2"}, {"A", "new", "1"}, {"B", "k", "1"}, {"A", "k", "3"}},
     false},
};

std::string ReadOrMissing(const TempDir& dir, const std::string& name) {
  return ::access((dir / name).c_str(), F_OK) == 0 ? dir.Read(name) : kMissing;
}

TEST(ProfileSaveScopeTest, GroupedWritesEndAsTheSameSingleWritesWould) {
  for (const GroupCase& c : kGroupCases) {
    TempDir dir;
    if (c.start != kMissing) {
      dir.Write("single.ini", c.start);
      dir.Write("grouped.ini", c.start);
    }
    std::vector<bool> singleResults, groupedResults;
    for (const Write& w : c.writes) {
      singleResults.push_back(WriteProfileString(w.section, w.key, w.value, dir / "single.ini"));
    }
    {
      ProfileSaveScope scope(dir / "grouped.ini");
      for (const Write& w : c.writes) {
        groupedResults.push_back(
            WriteProfileString(w.section, w.key, w.value, dir / "grouped.ini"));
      }
      EXPECT_EQ(scope.Commit(), c.committed) << c.name;
    }
    EXPECT_EQ(groupedResults, singleResults) << c.name;
    EXPECT_EQ(ReadOrMissing(dir, "grouped.ini"), ReadOrMissing(dir, "single.ini")) << c.name;
  }
}

TEST(ProfileSaveScopeTest, TheFileChangesOnceAtTheCommitAndReadsSeeTheWritesBefore) {
  TempDir dir;
  const std::string file = dir / "t.ini";
  dir.Write("t.ini", "[S]\nk=1\n");
  struct stat before, during, after;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  ProfileSaveScope scope(file);
  ASSERT_TRUE(WriteProfileString("S", "k", "2", file));
  ASSERT_TRUE(WriteProfileString("T", "n", "3", file));
  EXPECT_EQ(GetProfileString("S", "k", "d", file), "2");
  EXPECT_EQ(GetProfileInt("T", "n", 0, file), 3);
  ASSERT_EQ(::stat(file.c_str(), &during), 0);
  EXPECT_EQ(during.st_ino, before.st_ino);
  EXPECT_EQ(dir.Read("t.ini"), "[S]\nk=1\n");
  ASSERT_TRUE(scope.Commit());
  ASSERT_EQ(::stat(file.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(dir.Read("t.ini"), "[S]\nk=2\n\n[T]\nn=3\n");
  // After the commit the routines act on the file itself again.
  ASSERT_TRUE(WriteProfileString("S", "k", "4", file));
  EXPECT_EQ(dir.Read("t.ini"), "[S]\nk=4\n\n[T]\nn=3\n");
}

bool LockIsFree(const std::string& file) {
  const int fd = ::open(ProfileLock::LockFileName(file).c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return true;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

TEST(ProfileSaveScopeTest, TheLockIsHeldFromTheFirstReadToTheCommit) {
  TempDir dir;
  const std::string file = dir / "t.ini";
  {
    ProfileSaveScope outer(file);
    EXPECT_FALSE(LockIsFree(file));
    {
      // A nested scope on the same file joins the outer one.
      ProfileSaveScope inner(file);
      ASSERT_TRUE(WriteProfileString("S", "k", "1", file));
      EXPECT_TRUE(inner.Commit());
    }
    EXPECT_FALSE(LockIsFree(file));
    EXPECT_EQ(ReadOrMissing(dir, "t.ini"), kMissing);
    EXPECT_TRUE(outer.Commit());
    EXPECT_TRUE(LockIsFree(file));
  }
  EXPECT_EQ(dir.Read("t.ini"), "[S]\nk=1\n");
}

TEST(ProfileSaveScopeTest, AScopeThatCannotWriteFailsOnlyTheWritesThatChangeSomething) {
  TempDir dir;
  // A directory in the place of the lock file: the lock cannot be taken.
  dir.Write("t.ini", "[S]\nk=1\n");
  std::filesystem::create_directory(ProfileLock::LockFileName(dir / "t.ini"));
  // A missing directory (a name with a directory is not created).
  const std::string gone = dir / "gone/t.ini";
  for (const std::string& file : {dir / "t.ini", gone}) {
    const bool exists = file != gone;
    ProfileSaveScope scope(file);
    EXPECT_EQ(WriteProfileString("S", "k", "1", file), exists) << file;
    EXPECT_EQ(scope.Commit(), exists) << file;
    ProfileSaveScope changing(file);
    EXPECT_FALSE(WriteProfileString("S", "k", "2", file)) << file;
    EXPECT_EQ(GetProfileString("S", "k", "d", file), exists ? "1" : "d") << file;
    EXPECT_FALSE(changing.Commit()) << file;
    // A single write fails in the same way.
    EXPECT_FALSE(WriteProfileString("S", "k", "2", file)) << file;
  }
  EXPECT_EQ(dir.Read("t.ini"), "[S]\nk=1\n");
  EXPECT_EQ(ReadOrMissing(dir, "gone/t.ini"), kMissing);
}

TEST(ProfileSaveScopeTest, AScopeWithoutAFileNameGroupsNothing) {
  TempDir dir;
  ::setenv("WINDIR", dir.Path().c_str(), 1);
  ProfileSaveScope scope("");
  ASSERT_TRUE(WriteProfileString("S", "k", "1", "t.ini"));
  EXPECT_EQ(dir.Read("t.ini"), "[S]\nk=1\n");
  std::string reason;
  EXPECT_FALSE(scope.Commit(&reason));
  EXPECT_EQ(reason, "no file name");
  ::unsetenv("WINDIR");
  EXPECT_FALSE(std::filesystem::exists(dir / ".lock"));
}

}  // namespace
}  // namespace platform
