#include "shared/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/profile_file.h"
#include "shared/numerics.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace shared {
namespace {

// Every test gets its own Windows directory and settings file.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("WINDIR", dir_.Path().c_str(), 1);
    LocateSettingsFile();
  }
  void TearDown() override { ::unsetenv("WINDIR"); }

  std::string Ini() const { return dir_ / "torvix5.ini"; }
  void WriteIni(const std::string& text) const { dir_.Write("torvix5.ini", text); }
  std::string ReadIni() const { return dir_.Read("torvix5.ini"); }
  std::string Value(const char* section, const char* key) const {
    return platform::GetProfileString(section, key, "<missing>", Ini());
  }

  TempDir dir_;
};

TEST_F(SettingsTest, AMissingFileIsCreatedWithEveryKeyReadInTableOrder) {
  InitSettings();
  EXPECT_EQ(ReadIni(),
            "[Directories]\nSystem=.\nMail=mail-box\nPosts=posts\nFonts=fonts\n\n"
            "[System]\nScreenColorIndex=0\nUnits=MM\nChain_Tol=0.001\n\n"
            "[ExternalApp]\nApplicationName=\nCaptionName=\nDataFile=External.Dat\n");
  EXPECT_EQ(SystemDir, ".");
  EXPECT_EQ(MailDir, "mail-box");
  EXPECT_EQ(PostsDir, "posts");
  EXPECT_EQ(FontsDir, "fonts");
  EXPECT_EQ(ScreenColorIndexValue, 0);
  EXPECT_EQ(UnitFactor, 1.0);
  EXPECT_EQ(UnitNumberFormat, "#####.###");
  EXPECT_EQ(UnitDecimals, 3);
  EXPECT_EQ(ChainTol, 0.001);
  EXPECT_TRUE(ScaleFlags.Left && ScaleFlags.Top && ScaleFlags.Right && ScaleFlags.Bottom);
  EXPECT_EQ(ExternalAppName, "");
  EXPECT_EQ(ExternalCaptionName, "");
  EXPECT_EQ(ExternalDataFile, "External.Dat");
  EXPECT_EQ(Epsilon, 1e-6);
  EXPECT_EQ(Epsilon2, 2e-6);
}

TEST_F(SettingsTest, TheSettingsFileNameIsFullOnlyWhenTheFileExists) {
  EXPECT_EQ(SettingsFileName, "torvix5.ini");
  WriteIni("");
  LocateSettingsFile();
  EXPECT_EQ(SettingsFileName, dir_.Path() + "\\torvix5.ini");
}

TEST_F(SettingsTest, LongWindowsDirectoriesAreHeldWhole) {
  const std::string deep = dir_.Path() + "/" + std::string(120, 'd');
  std::filesystem::create_directory(deep);
  ::setenv("WINDIR", deep.c_str(), 1);
  std::ofstream(deep + "/torvix5.ini") << "[System]\nUnits=inch\n";
  LocateSettingsFile();
  EXPECT_EQ(SettingsFileName, deep + "\\torvix5.ini");
  LoadSettings();
  EXPECT_EQ(UnitFactor, 25.4);
}

struct FloatCase {
  const char* stored;
  double read;
  const char* written;
};

const FloatCase kChainTolCases[] = {
    {"0.00012345678", 0.00012345678, "0.0001235"},
    {"letters", 0.001, "0.001"},
    {"\"0.001 \"", 0.001, "0.001"},
    {"0.0010000000000000000009", 0.001, "0.001"},  // cut to 20 characters
    {"0.0010000000000000009", 0.001, "0.001"},
    {"25.4", 25.4, "25.4"},
    {"-2E3", -2000, "-2000"},
    {"1e999", 0.001, "0.001"},
    {"", 0.001, "0.001"},
};

TEST_F(SettingsTest, ChainTolIsReadAndNormalised) {
  for (const FloatCase& c : kChainTolCases) {
    WriteIni(std::string("[System]\nChain_Tol=") + c.stored + "\n");
    LoadSettings();
    EXPECT_EQ(ChainTol, c.read) << c.stored;
    EXPECT_EQ(Value("System", "Chain_Tol"), c.written) << c.stored;
  }
}

TEST_F(SettingsTest, EmptyNumberTextGivesTheDefaultValue) {
  EXPECT_EQ(ReadFloatSetting("S", "K", "", 7.5), 7.5);
  EXPECT_EQ(Value("S", "K"), "7.5");
}

struct ColorCase {
  const char* stored;
  int32_t value;
  const char* written;
};

const ColorCase kColorCases[] = {
    {"2.5", 2, "2.5"},
    {"3.5", 4, "3.5"},
    {"-2.5", -2, "-2.5"},
    {"7", 7, "7"},
    {"x", 0, "0"},
    {"1e30", 2147483647, "1E30"},
    {"-1e30", -2147483647 - 1, "-1E30"},
};

TEST_F(SettingsTest, ScreenColorIndexRoundsHalvesToEven) {
  for (const ColorCase& c : kColorCases) {
    WriteIni(std::string("[System]\nScreenColorIndex=") + c.stored + "\n");
    LoadSettings();
    EXPECT_EQ(ScreenColorIndexValue, c.value) << c.stored;
    EXPECT_EQ(Value("System", "ScreenColorIndex"), c.written) << c.stored;
  }
}

struct UnitsCase {
  const char* stored;
  bool inches;
};

const UnitsCase kUnitsCases[] = {
    {"Inch", true}, {"inch", true},        {"Inches", true}, {"min", true},  {"IN", true},
    {"MM", false},  {"Millimetre", false}, {"", false},      {"I N", false},
};

TEST_F(SettingsTest, UnitsSelectInchesWhenTheTextHoldsIn) {
  for (const UnitsCase& c : kUnitsCases) {
    WriteIni(std::string("[System]\nUnits=") + c.stored + "\n");
    LoadSettings();
    EXPECT_EQ(UnitFactor, c.inches ? 25.4 : 1.0) << c.stored;
    EXPECT_EQ(UnitNumberFormat, c.inches ? "###.#####" : "#####.###") << c.stored;
    EXPECT_EQ(UnitDecimals, c.inches ? 4 : 3) << c.stored;
    // The text is written back as read, not upper-cased.
    EXPECT_EQ(Value("System", "Units"), c.stored);
  }
}

TEST_F(SettingsTest, ApplyUnitsSetsTheUnitGlobals) {
  for (const UnitsCase& c : kUnitsCases) {
    ApplyUnits(c.inches ? "MM" : "INCH");  // start from the other system
    ApplyUnits(c.stored);
    EXPECT_EQ(UnitFactor, c.inches ? 25.4 : 1.0) << c.stored;
    EXPECT_EQ(UnitNumberFormat, c.inches ? "###.#####" : "#####.###") << c.stored;
    EXPECT_EQ(UnitDecimals, c.inches ? 4 : 3) << c.stored;
  }
}

TEST_F(SettingsTest, ScaleFlagsAreOnOnlyForOneAndAreNeverWritten) {
  WriteIni("[System]\nLeft_Scale=2\nTop_Scale=-1\nRight_Scale=1\n");
  LoadSettings();
  EXPECT_FALSE(ScaleFlags.Left);
  EXPECT_FALSE(ScaleFlags.Top);
  EXPECT_TRUE(ScaleFlags.Right);
  EXPECT_TRUE(ScaleFlags.Bottom);
  EXPECT_EQ(Value("System", "Left_Scale"), "2");
  EXPECT_EQ(Value("System", "Bottom_Scale"), "<missing>");
}

TEST_F(SettingsTest, StringSettingsAreWrittenBackAndCutTo255) {
  WriteIni("[Directories]\nMail=" + std::string(300, 'm') + "\n");
  LoadSettings();
  EXPECT_EQ(MailDir, std::string(255, 'm'));
  EXPECT_EQ(Value("Directories", "Mail"), std::string(255, 'm'));
}

TEST_F(SettingsTest, UnknownContentSurvivesLoading) {
  const std::string before =
      "; user notes\n[Directories]\nMail=box\n; keep me\n[Other]\nx=1\n[broken\n";
  WriteIni(before);
  LoadSettings();
  const std::string after = ReadIni();
  EXPECT_EQ(after.rfind("; user notes\n[Directories]\nMail=box\n", 0), 0u) << after;
  for (const char* kept : {"; keep me\n", "[Other]\nx=1\n[broken\n"}) {
    EXPECT_NE(after.find(kept), std::string::npos) << kept;
  }
  EXPECT_EQ(Value("Other", "x"), "1");
}

TEST_F(SettingsTest, AReadOnlySettingsFileKeepsTheValuesRead) {
  WriteIni("[System]\nChain_Tol=0.5\n");
  LocateSettingsFile();
  ::chmod(Ini().c_str(), 0444);
  ::chmod(dir_.Path().c_str(), 0555);
  // In a child that cannot write here (root gives up its rights first).
  const int status = test_support::RunInChild([] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 3;
    LoadSettings();
    return ChainTol == 0.5 && MailDir == "mail-box" ? 0 : 1;
  });
  ::chmod(dir_.Path().c_str(), 0755);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadIni(), "[System]\nChain_Tol=0.5\n");
}

// A check learns the first failed write made while it lives, and only the
// innermost living check hears of it.
TEST_F(SettingsTest, AWriteCheckKeepsTheFirstFailureOfItsOwnLifetime) {
  std::filesystem::create_directory(Ini());
  const TSettingsWriteCheck outer;
  WriteStringSetting("A", "k", "1");
  EXPECT_TRUE(outer.Failed());
  EXPECT_EQ(outer.Reason(),
            "not an ordinary file within the size and line limits of a settings file");
  std::filesystem::remove(Ini());
  {
    const TSettingsWriteCheck inner;
    WriteFloatSetting("A", "x", 2.5);
    EXPECT_FALSE(inner.Failed());
    WriteStringSetting("A", "bad", "two\nlines");
    EXPECT_TRUE(inner.Failed());
    EXPECT_EQ(inner.Reason(), "the key or its value would break the lines of the file");
  }
  EXPECT_EQ(Value("A", "x"), "2.5");
  // The outer check kept its own first reason.
  EXPECT_EQ(outer.Reason(),
            "not an ordinary file within the size and line limits of a settings file");
  const TSettingsWriteCheck later;
  WriteStringSetting("A", "k", "3");
  EXPECT_FALSE(later.Failed());
  EXPECT_EQ(later.Reason(), "");
}

TEST_F(SettingsTest, MailExchangeFilesJoinWithABackslash) {
  const struct {
    const char* mail;
    const char* data;
  } cases[] = {
      {"box", "box\\mail.dat"},
      {"box\\", "box\\\\mail.dat"},
  };
  for (const auto& c : cases) {
    WriteIni(std::string("[Directories]\nMail=") + c.mail + "\n");
    LoadSettings();
    EXPECT_EQ(MailDataFile, c.data);
    EXPECT_EQ(MailSurfaceFile, std::string(c.mail) + "\\mailsurf.dat");
    EXPECT_EQ(MailSketchFile, std::string(c.mail) + "\\mail.skt");
  }
}

TEST_F(SettingsTest, FileExistsPlainRefusesWildcards) {
  dir_.Write("a.lan", "x");
  dir_.Write("*.lan", "x");
  const struct {
    std::string name;
    bool exists;
  } cases[] = {
      {dir_ / "a.lan", true},  {dir_ / "*.lan", false}, {dir_ / "?.lan", false},
      {dir_ / "b.lan", false}, {dir_.Path(), false},    {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileExistsPlain(c.name), c.exists) << c.name;
    EXPECT_EQ(FileExistsPlain(c.name.c_str()), c.exists) << c.name;
  }
  EXPECT_FALSE(FileExistsPlain(static_cast<const char*>(nullptr)));
}

}  // namespace
}  // namespace shared
