#include "platform/core/profile_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "support/temp_dir.h"

namespace platform {
namespace {

using namespace std::string_view_literals;

struct ReadCase {
  std::string_view text;  // may hold zero bytes
  const char* section;
  const char* key;
  const char* expected;  // nullptr: the default is returned
};

const ReadCase kReadCases[] = {
    {"[System]\nUnits=MM\n"sv, "System", "Units", "MM"},
    {"[system]\nUNITS=MM\n"sv, "SYSTEM", "units", "MM"},
    {"  [ System ]  \n  Units  =  MM  \n"sv, "System", "Units", "MM"},
    {"[System]\r\nUnits=MM\r\nChain_Tol=0.1\r\n"sv, "System", "Chain_Tol", "0.1"},
    {"[System]\rUnits=INCH\rChain_Tol=0.1\r"sv, "System", "Units", "INCH"},
    {"[Other]\rUnits=MM\r[System]\r\nUnits=INCH\n"sv, "System", "Units", "INCH"},
    {"[System]\nUnits=\"  MM \"\n"sv, "System", "Units", "  MM "},
    {"[System]\nUnits='in'\n"sv, "System", "Units", "in"},
    {"[System]\nUnits=\"in\n"sv, "System", "Units", "\"in"},
    {"[System]\nUnits=\n"sv, "System", "Units", ""},
    {"[System]\nUnits=a=b\n"sv, "System", "Units", "a=b"},
    {"[System]\n;Units=IN\nUnits=MM\n"sv, "System", "Units", "MM"},
    {"[System]\n;Units=IN\n"sv, "System", "Units", nullptr},
    {"Units=IN\n[System]\n"sv, "System", "Units", nullptr},
    {"[Other]\nUnits=IN\n[System]\n"sv, "System", "Units", nullptr},
    {"[System]\nUnits=MM\n[System]\nUnits=IN\n"sv, "System", "Units", "MM"},
    {"[System]\nUnits=MM"sv, "System", "Units", "MM"},
    {"[System\nUnits=IN\n"sv, "System", "Units", nullptr},
    {"[System]\n[Broken\nUnits=IN\n"sv, "System", "Units", "IN"},
    {"[System]\n\x01\xff\xfe junk\nUnits=MM\n"sv, "System", "Units", "MM"},
    {"[System]\nUnits=M\0M\n"sv, "System", "Units", "M"},
    {""sv, "System", "Units", nullptr},
};

TEST(ProfileFileTest, ReadsValuesAsTheProfileRoutinesDo) {
  TempDir dir;
  for (const ReadCase& c : kReadCases) {
    dir.Write("t.ini", std::string(c.text));
    const std::string got = GetProfileString(c.section, c.key, "<default>", dir / "t.ini");
    EXPECT_EQ(got, c.expected ? c.expected : "<default>") << "text: " << c.text;
  }
}

TEST(ProfileFileTest, MissingFileGivesTheDefault) {
  TempDir dir;
  EXPECT_EQ(GetProfileString("S", "K", "dflt", dir / "none.ini"), "dflt");
  EXPECT_EQ(GetProfileInt("S", "K", 7, dir / "none.ini"), 7);
}

TEST(ProfileFileTest, ValuesAndDefaultsAreCutTo255Characters) {
  TempDir dir;
  dir.Write("t.ini", "[S]\nK=" + std::string(300, 'v') + "\n");
  EXPECT_EQ(GetProfileString("S", "K", "", dir / "t.ini"), std::string(255, 'v'));
  EXPECT_EQ(GetProfileString("S", "X", std::string(400, 'd'), dir / "t.ini"),
            std::string(255, 'd'));
}

struct IntCase {
  const char* value;
  int32_t expected;
};

const IntCase kIntCases[] = {
    {"1", 1},
    {"  42  ", 42},
    {"-1", -1},
    {"+3", 3},
    {"12abc", 12},
    {"abc", 0},
    {"", 0},
    {"2.9", 2},
    {"99999999999", 2147483647},
    {"-99999999999", -2147483648LL},
};

TEST(ProfileFileTest, ReadsIntegers) {
  TempDir dir;
  for (const IntCase& c : kIntCases) {
    dir.Write("t.ini", std::string("[S]\nK=") + c.value + "\n");
    EXPECT_EQ(GetProfileInt("S", "K", 77, dir / "t.ini"), c.expected) << c.value;
  }
  EXPECT_EQ(GetProfileInt("S", "Missing", 77, dir / "t.ini"), 77);
}

struct WriteCase {
  const char* before;
  const char* section;
  const char* key;
  const char* value;
  const char* after;
};

const WriteCase kWriteCases[] = {
    // New file, new section at the end, new key at the end of its section.
    {"", "A", "k", "1", "[A]\nk=1\n"},
    {"[A]\nk=1\n", "B", "k", "2", "[A]\nk=1\n\n[B]\nk=2\n"},
    {"[A]\nk=1\n\n[B]\nx=2\n", "A", "m", "3", "[A]\nk=1\nm=3\n\n[B]\nx=2\n"},
    // An existing key keeps its place and its spelling; matching ignores case.
    {"[A]\nKey=1\nz=2\n", "a", "KEY", "9", "[A]\nKey=9\nz=2\n"},
    // Comments, unknown lines, junk and lines outside sections stay as they are.
    {"; top\nstray\n[A]\n; note\n\x01\x02\nk=1\n[oops\n", "A", "k", "2",
     "; top\nstray\n[A]\n; note\n\x01\x02\nk=2\n[oops\n"},
    {"[A]\nk=1\n; trailing comment\n\n", "A", "n", "2", "[A]\nk=1\n; trailing comment\nn=2\n\n"},
    // CRLF files get CRLF lines; a missing final newline is supplied.
    {"[A]\r\nk=1\r\n", "A", "n", "2", "[A]\r\nk=1\r\nn=2\r\n"},
    {"[A]\nk=1", "A", "n", "2", "[A]\nk=1\nn=2\n"},
    {"[A]\nk=1", "B", "n", "2", "[A]\nk=1\n\n[B]\nn=2\n"},
    // A bare CR ends a line as LF and CRLF do, and every line keeps its end;
    // new lines take the end of the file's first line.
    {"[A]\nk=1\r", "A", "n", "2", "[A]\nk=1\rn=2\n"},
    {"[A]\nk=1\r", "B", "n", "2", "[A]\nk=1\r\n[B]\nn=2\n"},
    {"[System]\rUnits=INCH\r", "System", "Units", "INCH", "[System]\rUnits=INCH\r"},
    {"[System]\rUnits=INCH\r", "System", "Chain_Tol", "0.001",
     "[System]\rUnits=INCH\rChain_Tol=0.001\r"},
    {"[A]\rk=1\r\r[B]\rx=2", "A", "k", "3", "[A]\rk=3\r\r[B]\rx=2"},
    {"[A]\rk=1\r\nm=2\n", "A", "m", "4", "[A]\rk=1\r\nm=4\n"},
    // Blanks around the names passed are not part of them.
    {"[A]\nk=1\n", " A ", " k ", "2", "[A]\nk=2\n"},
    {"[A]\nk=1\n", "A", " n\t", "2", "[A]\nk=1\nn=2\n"},
    // The same value leaves the line as written, quotes and blanks included.
    {"[A]\nk = \"x y\" \n", "A", "k", "x y", "[A]\nk = \"x y\" \n"},
};

TEST(ProfileFileTest, WritesKeepEverythingElseAndKeyOrder) {
  TempDir dir;
  for (const WriteCase& c : kWriteCases) {
    std::filesystem::remove(dir / "t.ini");
    if (*c.before) dir.Write("t.ini", c.before);
    EXPECT_TRUE(WriteProfileString(c.section, c.key, c.value, dir / "t.ini")) << c.before;
    EXPECT_EQ(dir.Read("t.ini"), c.after) << "before: " << c.before;
  }
}

TEST(ProfileFileTest, RefusesWritesThatWouldBreakTheLineStructure) {
  TempDir dir;
  const std::string before = "[A]\nk=1\n";
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } refused[] = {
      {"A", "k", "1\n[B]\nx=2"}, {"A", "k\r", "1"}, {"A]", "k", "1"},
      {"A", "k=", "1"},          {"", "k", "1"},    {"A", "", "1"},
      {"A", ";k", "1"},          {"A", "[k", "1"},  {" \t", "k", "1"},
      {"A", "  ", "1"},          {"A", " ;k", "1"},
  };
  for (const auto& r : refused) {
    dir.Write("t.ini", before);
    EXPECT_FALSE(WriteProfileString(r.section, r.key, r.value, dir / "t.ini")) << r.key;
    EXPECT_EQ(dir.Read("t.ini"), before);
  }
}

TEST(ProfileFileTest, WriteReplacesTheFileAtomicallyAndLeavesNoTemporary) {
  TempDir dir;
  dir.Write("t.ini", "[A]\nk=1\n");
  ::chmod((dir / "t.ini").c_str(), 0640);
  struct stat before;
  ASSERT_EQ(::stat((dir / "t.ini").c_str(), &before), 0);
  ASSERT_TRUE(WriteProfileString("A", "k", "2", dir / "t.ini"));
  struct stat after;
  ASSERT_EQ(::stat((dir / "t.ini").c_str(), &after), 0);
  // A new inode: the old file was replaced by rename, not rewritten in place.
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  // Beside the file only its companion lock file, which stays.
  std::vector<std::string> entries;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    entries.push_back(e.path().filename().string());
  }
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"t.ini", "t.ini.lock"}));
}

TEST(ProfileFileTest, AFileWithANameAtTheLengthLimitCanBeReplaced) {
  TempDir dir;
  const std::string name(255, 'n');
  dir.Write(name, "[A]\nk=1\n");
  ASSERT_TRUE(WriteProfileString("A", "k", "2", dir / name));
  EXPECT_EQ(dir.Read(name), "[A]\nk=2\n");
}

TEST(ProfileFileTest, WriteThroughALinkReplacesTheLinkedFile) {
  TempDir dir;
  dir.Write("real.ini", "[A]\nk=1\n");
  std::filesystem::create_symlink(dir / "real.ini", dir / "link.ini");
  ASSERT_TRUE(WriteProfileString("A", "k", "2", dir / "link.ini"));
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.ini"));
  EXPECT_EQ(dir.Read("real.ini"), "[A]\nk=2\n");
}

TEST(ProfileFileTest, AFileThatIsNotTextNeverBreaksAReader) {
  TempDir dir;
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37) & 0xFF);
  const std::string hugeLine = "[A]\nk=" + std::string(10 * 1024 * 1024, 'x');
  for (const std::string& text :
       {binary, hugeLine, std::string("[[[[[[[["), std::string("[A]\nk=1\n[")}) {
    dir.Write("t.ini", text);
    EXPECT_EQ(GetProfileString("A", "missing", "d", dir / "t.ini"), "d");
    ASSERT_TRUE(WriteProfileString("A", "new", "v", dir / "t.ini"));
    EXPECT_EQ(GetProfileString("A", "new", "d", dir / "t.ini"), "v");
    // Everything that was there before is still there, byte for byte.
    EXPECT_NE(dir.Read("t.ini").find(text.substr(0, text.size() > 64 ? 64 : text.size())),
              std::string::npos);
  }
  EXPECT_EQ(GetProfileString("A", "k", "d", dir / "t.ini"), "1");
}

TEST(ProfileFileTest, AnOversizedFileIsNeitherReadNorReplaced) {
  TempDir dir;
  {
    std::ofstream out(dir / "big.ini", std::ios::binary);
    out << "[A]\nk=1\n";
    out.seekp(static_cast<std::streamoff>(kProfileFileMax) + 16);
    out << "end";
  }
  const auto size = std::filesystem::file_size(dir / "big.ini");
  EXPECT_EQ(GetProfileString("A", "k", "d", dir / "big.ini"), "d");
  EXPECT_FALSE(WriteProfileString("A", "k", "2", dir / "big.ini"));
  EXPECT_EQ(std::filesystem::file_size(dir / "big.ini"), size);
}

TEST(ProfileFileTest, AFileOfTooManyLinesIsNeitherReadNorReplaced) {
  TempDir dir;
  const std::string atLimit = "[A]\nk=1\n" + std::string(kProfileLinesMax - 2, '\n');
  const struct {
    std::string text;
    const char* k;  // what a read of A/k gives
  } cases[] = {
      {atLimit + "\n", "d"},
      {atLimit + "x", "d"},
      // Readable, but a write that adds lines would make it unreadable.
      {atLimit, "1"},
  };
  for (const auto& c : cases) {
    dir.Write("t.ini", c.text);
    EXPECT_EQ(GetProfileString("A", "k", "d", dir / "t.ini"), c.k) << c.text.size();
    EXPECT_FALSE(WriteProfileString("A", "new", "2", dir / "t.ini")) << c.text.size();
    EXPECT_EQ(dir.Read("t.ini"), c.text);
  }
}

TEST(ProfileFileTest, ADirectoryInPlaceOfTheFileIsRefused) {
  TempDir dir;
  std::filesystem::create_directory(dir / "t.ini");
  EXPECT_EQ(GetProfileString("A", "k", "d", dir / "t.ini"), "d");
  EXPECT_FALSE(WriteProfileString("A", "k", "1", dir / "t.ini"));
}

// A refused write says why, in the system's words where the system refused.
TEST(ProfileFileTest, ARefusedWriteTellsWhy) {
  TempDir dir;
  dir.Write("plain", "not a folder");
  std::filesystem::create_directory(dir / "folder.ini");
  dir.Write("good.ini", "[A]\nk=1\n");
  const struct {
    std::string fileName;
    const char* key;
    const char* value;
    const char* reason;
  } cases[] = {
      {dir / "plain/t.ini", "k", "1", "Not a directory"},
      {dir / "missing/t.ini", "k", "1", "No such file or directory"},
      {dir / "folder.ini", "k", "1",
       "not an ordinary file within the size and line limits of a settings file"},
      {dir / "good.ini", "k", "one\ntwo", "the key or its value would break the lines of the file"},
      {"", "k", "1", "no file name"},
  };
  for (const auto& c : cases) {
    std::string reason = "<none>";
    EXPECT_FALSE(WriteProfileString("A", c.key, c.value, c.fileName, &reason)) << c.fileName;
    EXPECT_EQ(reason, c.reason) << c.fileName;
  }
  std::string reason = "<untouched>";
  EXPECT_TRUE(WriteProfileString("A", "k", "2", dir / "good.ini", &reason));
  EXPECT_EQ(reason, "<untouched>");
  EXPECT_EQ(dir.Read("good.ini"), "[A]\nk=2\n");
}

TEST(ProfileFileTest, ABareNameLiesInTheWindowsDirectory) {
  TempDir dir;
  const std::string windir = dir / "win";
  ::setenv("WINDIR", windir.c_str(), 1);
  ASSERT_TRUE(WriteProfileString("A", "k", "1", "bare.ini"));
  ::unsetenv("WINDIR");
  EXPECT_EQ(dir.Read("win/bare.ini"), "[A]\nk=1\n");
}

TEST(ProfileFileTest, BackslashNamesAndCaseDifferencesReachTheSameFile) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Conf");
  dir.Write("Conf/Torvix.INI", "[A]\nk=1\n");
  const std::string windowsStyle = dir.Path() + "\\conf\\\\torvix.ini";
  EXPECT_EQ(GetProfileString("A", "k", "d", windowsStyle), "1");
  ASSERT_TRUE(WriteProfileString("A", "k", "2", windowsStyle));
  EXPECT_EQ(dir.Read("Conf/Torvix.INI"), "[A]\nk=2\n");
}

}  // namespace
}  // namespace platform
