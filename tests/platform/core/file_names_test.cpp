#include "platform/core/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/dir_search.h"
#include "platform/core/exe_path.h"
#include "platform/core/file_system.h"
#include "platform/core/windows_dir.h"
#include "support/temp_dir.h"

namespace platform {
namespace {

TEST(FileNamesTest, NativePathFindsNamesWhateverTheirCaseAndSeparators) {
  TempDir dir;
  std::filesystem::create_directories(dir / "Posts/Mill");
  dir.Write("Posts/Mill/Fanuc.PPC", "x");
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {dir / "Posts/Mill/Fanuc.PPC", dir / "Posts/Mill/Fanuc.PPC"},
      {dir.Path() + "\\posts\\mill\\fanuc.ppc", dir / "Posts/Mill/Fanuc.PPC"},
      {dir.Path() + "\\\\POSTS//MILL\\FANUC.ppc", dir / "Posts/Mill/Fanuc.PPC"},
      // From the first component without a match on, the spelling is kept.
      {dir.Path() + "\\posts\\new\\File.txt", dir / "Posts/new/File.txt"},
      {dir.Path() + "\\posts\\mill\\other.ppc", dir / "Posts/Mill/other.ppc"},
  };
  for (const auto& c : cases) EXPECT_EQ(NativePath(c.name), c.expected) << c.name;
}

TEST(FileNamesTest, NativePathPrefersTheExactSpellingOverACaseVariant) {
  TempDir dir;
  dir.Write("a.ini", "lower");
  dir.Write("A.ini", "upper");
  EXPECT_EQ(NativePath(dir / "A.ini"), dir / "A.ini");
  EXPECT_EQ(NativePath(dir / "a.ini"), dir / "a.ini");
  // Neither spelling exists: the first in byte order wins, every time.
  EXPECT_EQ(NativePath(dir / "a.INI"), dir / "A.ini");
}

TEST(FileNamesTest, JoinFileNameAlwaysAddsOneBackslash) {
  EXPECT_EQ(JoinFileName("mail-box", "mail.dat"), "mail-box\\mail.dat");
  EXPECT_EQ(JoinFileName("mail-box\\", "mail.dat"), "mail-box\\\\mail.dat");
  TempDir dir;
  dir.Write("mail.dat", "x");
  // The doubled separator is harmless.
  EXPECT_TRUE(FileExists(JoinFileName(dir.Path() + "\\", "mail.dat")));
}

TEST(FileNamesTest, WindowsDirectoryFollowsTheEnvironment) {
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";
  const struct {
    const char* windir;
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/tmp/w", "/tmp/x", "/tmp/h", "/tmp/w"},
      {"/tmp/w/", nullptr, "/tmp/h", "/tmp/w"},
      {"", "/tmp/x", "/tmp/h", "/tmp/x"},
      {nullptr, "", "/tmp/h/", "/tmp/h/.config"},
      {nullptr, nullptr, "/tmp/h", "/tmp/h/.config"},
  };
  for (const auto& c : cases) {
    auto set = [](const char* name, const char* value) {
      if (value)
        ::setenv(name, value, 1);
      else
        ::unsetenv(name);
    };
    set("WINDIR", c.windir);
    set("XDG_CONFIG_HOME", c.xdg);
    set("HOME", c.home);
    EXPECT_EQ(WindowsDirectory(), c.expected);
  }
  ::unsetenv("WINDIR");
  ::unsetenv("XDG_CONFIG_HOME");
  if (savedHome) ::setenv("HOME", home.c_str(), 1);
}

TEST(FileNamesTest, ExePathIsTheDirectoryOfThisProgram) {
  const std::string exe = ExePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.back(), '/');
  EXPECT_EQ(std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/", exe);
  EXPECT_EQ(ExpandExePath("%EXEPath%Common.lan"), exe + "Common.lan");
  EXPECT_EQ(ExpandExePath("a%EXEPath%b%EXEPath%"), "a" + exe + "b" + exe);
  EXPECT_EQ(ExpandExePath("no marker %EXEPATH"), "no marker %EXEPATH");
}

TEST(DirSearchTest, FindsOrdinaryVisibleFilesInNameOrderIgnoringCase) {
  TempDir dir;
  for (const char* name : {"b.ppc", "A.PPC", "c.Ppc", ".hidden.ppc", "d.ppcx", "e.txt"}) {
    dir.Write(name, "x");
  }
  std::filesystem::create_directory(dir / "sub.ppc");
  std::filesystem::create_symlink(dir / "b.ppc", dir / "link.ppc");
  std::filesystem::create_symlink(dir / "missing", dir / "dangling.ppc");
  const std::vector<std::string> expected = {"A.PPC", "b.ppc", "c.Ppc", "link.ppc"};
  EXPECT_EQ(FindFiles(dir.Path(), "*.ppc"), expected);
  EXPECT_EQ(FindFiles(dir.Path() + "\\", "*.PPC"), expected);
  EXPECT_TRUE(FindFiles(dir / "none", "*.ppc").empty());
}

TEST(DirSearchTest, MatchesWildcards) {
  const struct {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"font.zfn", "*.zfn", true},
      {"FONT.ZFN", "*.zfn", true},
      {"font.zfnx", "*.zfn", false},
      {"zfn", "*.zfn", false},
      {".zfn", "*.zfn", true},
      {"a.b.zfn", "*.zfn", true},
      {"ab", "a?", true},
      {"a", "a?", false},
      {"abc", "*", true},
      {"", "*", true},
      {"abc", "a*c*", true},
      {"abd", "a*c", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  }
  // Many stars against a long name that fails at the end finish at once.
  EXPECT_FALSE(MatchesPattern(std::string(5000, 'a'), std::string(50, '*') + "b"));
}

TEST(FileSystemTest, WorksOnSystemStyleNames) {
  TempDir dir;
  const std::string base = dir.Path() + "\\";
  EXPECT_TRUE(CreateDirectories(base + "One\\Two"));
  EXPECT_TRUE(DirectoryExists(base + "one\\two"));
  EXPECT_FALSE(CreateDirectory(base + "x\\y"));
  EXPECT_TRUE(CreateDirectory(base + "Three"));
  dir.Write("One/Two/mail.sim", "x");
  EXPECT_TRUE(FileExists(base + "ONE\\two\\MAIL.SIM"));
  EXPECT_FALSE(FileExists(base + "One"));
  EXPECT_FALSE(DirectoryExists(base + "One\\Two\\mail.sim"));
  EXPECT_FALSE(DeleteFile(base + "One"));
  EXPECT_TRUE(DeleteFile(base + "one\\two\\Mail.Sim"));
  EXPECT_FALSE(FileExists(base + "One\\Two\\mail.sim"));
  EXPECT_FALSE(DeleteFile(base + "One\\Two\\mail.sim"));

  const std::string saved = GetCurrentDirectory();
  ASSERT_TRUE(SetCurrentDirectory(base + "ONE\\TWO"));
  EXPECT_EQ(GetCurrentDirectory(), std::filesystem::canonical(dir / "One/Two").string());
  EXPECT_FALSE(SetCurrentDirectory(base + "absent"));
  ASSERT_TRUE(SetCurrentDirectory(saved));
  for (const auto& f : {FileExists, DirectoryExists, CreateDirectory, DeleteFile}) {
    EXPECT_FALSE(f(""));
  }
}

}  // namespace
}  // namespace platform
