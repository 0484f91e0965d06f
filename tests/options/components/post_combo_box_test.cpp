#include "options/components/post_combo_box.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "options/components/post_item.h"

namespace components {
namespace {

const QString kPosts = QStringLiteral(TORVIX_FIXTURES "/components/posts");
// This prefix ends in a slash because the tests append file names to it; kPosts has none, as the
// box adds its own backslash.
const std::string kPostFiles = TORVIX_FIXTURES "/components/posts/";

TEST(PostItem, ReadsTheDescribedKeys) {
  const TPostItem router = ReadPostItem(kPostFiles + "b_router.ppc");
  // Trailing blanks belong to the machine name, so a search for it has to include them.
  EXPECT_EQ(router.MachineName, "ROUTER 3 AXIS   ");
  EXPECT_EQ(router.TimeFactor, 1.2f);
  EXPECT_EQ(router.OutputDirectory, "c:\\nc");
  EXPECT_EQ(router.OutputExtension, "*.nc");
  EXPECT_EQ(router.XYFeed, 1500.0);
  EXPECT_EQ(router.ZFeed, 300.0);
  EXPECT_EQ(router.Speed, 18000.0);
  EXPECT_EQ(router.Retract, 5.0);
}

TEST(PostItem, OddLinesFollowTheKeyRules) {
  const TPostItem lathe = ReadPostItem(kPostFiles + "a_lathe.ppc");
  // "X MACHINE_NAME=ABC": the value follows the first 13 characters.
  EXPECT_EQ(lathe.MachineName, "E=ABC");
  EXPECT_EQ(lathe.TimeFactor, 1.0f);  // TIME_FACTOR=abc
  EXPECT_EQ(lathe.XYFeed, 100.0);     // "1500 " before the comment
  EXPECT_EQ(lathe.ZFeed, 300.0);      // "300" right before the comment
  EXPECT_EQ(lathe.Speed, -2500.0);    // leading blank, sign and exponent
  EXPECT_EQ(lathe.Retract, 1.0);      // missing
  EXPECT_EQ(lathe.OutputExtension, "");
}

TEST(PostItem, ReadingEndsAtCtrlZ) {
  const TPostItem cut = ReadPostItem(kPostFiles + "e_ctrlz.ppc");
  EXPECT_EQ(cut.MachineName, "CUT SHORT");
  EXPECT_EQ(cut.OutputExtension, "*.tap");
  EXPECT_EQ(cut.Speed, 20000.0);
  // Retract keeps its default of 1, because nothing behind the Ctrl-Z is read.
  EXPECT_EQ(cut.Retract, 1.0);
}

TEST(PostItem, MissingFileGivesDefaults) {
  const TPostItem none = ReadPostItem(kPostFiles + "none.ppc");
  // The file name is filled in even when the file cannot be opened.
  EXPECT_EQ(none.FileName, kPostFiles + "none.ppc");
  EXPECT_EQ(none.MachineName, "");
  EXPECT_EQ(none.TimeFactor, 1.0f);
  EXPECT_EQ(none.XYFeed, 100.0);
}

TEST(PostItem, TimeFactorBeyondSinglePrecisionIsUnreadable) {
  const std::string file = ::testing::TempDir() + "huge_factor.ppc";
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("TIME_FACTOR=1e300\nDEFSPEED=1e300\n", f);
    std::fclose(f);
  }
  const TPostItem item = ReadPostItem(file);
  // 1e300 is above the largest float, about 3.4e38, so the time factor falls back to 1. The speed
  // is a double and takes the same text.
  EXPECT_EQ(item.TimeFactor, 1.0f);
  EXPECT_EQ(item.Speed, 1e300);
  std::remove(file.c_str());
}

TEST(PostItem, LongLinesGiveValuesOfAtMost255Characters) {
  // A key after the 255th character of its line is seen; the value, taken
  // from the key's length on, is held to 255 characters.
  const std::string file = ::testing::TempDir() + "long_line.ppc";
  {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "%s MACHINE_NAME=FAR\nDEFSPEED=7\nOUTPUT_EXTENSION=%s\n%sOUTPUT_DIRECTORY=x\n",
                 std::string(300, 'x').c_str(), std::string(400, 'n').c_str(),
                 std::string(5000, 'y').c_str());
    std::fclose(f);
  }
  const TPostItem item = ReadPostItem(file);
  // The key starts after 300 x and a blank, but the value is taken from character 14 of the line
  // on. That leaves 287 x before the key, of which the first 255 are kept, in upper case. The
  // extension below keeps its lower case.
  EXPECT_EQ(item.MachineName, std::string(255, 'X'));
  EXPECT_EQ(item.Speed, 7.0);
  EXPECT_EQ(item.OutputExtension, std::string(255, 'n'));
  // Lines are held to 4096 characters: a key beyond is not seen.
  EXPECT_EQ(item.OutputDirectory, "");
  std::remove(file.c_str());
}

class PostCombo : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sorting is switched on before the directory is set, so the list is in order from its first
    // filling.
    combo_.SetSorted(true);
    combo_.SetPostDirectory(kPosts);
  }
  QStringList Texts() const {
    QStringList texts;
    for (int i = 0; i < combo_.count(); ++i) texts << combo_.itemText(i);
    return texts;
  }
  TPostComboBox combo_;
};

TEST_F(PostCombo, ListsOneSortedEntryPerDescription) {
  EXPECT_EQ(Texts(), (QStringList{"CUT SHORT", "E=ABC", "ROUTER 3 AXIS   ", "TWIN", "TWIN"}));
  // No post has been named yet, so no entry is selected and the getters answer with an empty file
  // name and a factor of 1.
  EXPECT_EQ(combo_.currentIndex(), -1);
  EXPECT_EQ(combo_.PostFileName(), "");
  EXPECT_EQ(combo_.PostTimeFactor(), 1.0f);
}

TEST_F(PostCombo, SettingPostSelectsItsEntryWithoutRegardToCase) {
  QSignalSpy changes(&combo_, &TPostComboBox::OnChange);
  combo_.SetPost("router 3 axis   ");
  EXPECT_EQ(combo_.currentText(), "ROUTER 3 AXIS   ");
  // The name is held in upper case, which is why the lower-case request finds its entry and the
  // later upper-case one counts as the same name.
  EXPECT_EQ(combo_.Post(), "ROUTER 3 AXIS   ");
  EXPECT_EQ(combo_.PostFileName(), kPosts + "\\b_router.ppc");
  EXPECT_EQ(combo_.PostTimeFactor(), 1.2f);
  EXPECT_EQ(combo_.PostDefExt(), "*.nc");
  EXPECT_EQ(combo_.PostDefDir(), "c:\\nc");
  EXPECT_EQ(combo_.DefXYFeed(), 1500.0);
  EXPECT_EQ(combo_.DefZFeed(), 300.0);
  EXPECT_EQ(combo_.DefSpeed(), 18000.0);
  EXPECT_EQ(combo_.DefRetract(), 5.0);
  EXPECT_EQ(changes.count(), 1);
  // The same name again changes nothing and raises nothing.
  combo_.SetPost("ROUTER 3 AXIS   ");
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(PostCombo, UnknownNameKeepsTheSelectionButHoldsTheName) {
  combo_.SetPost("Router 3 axis   ");
  combo_.SetPost("Plasma");
  EXPECT_EQ(combo_.currentText(), "ROUTER 3 AXIS   ");
  EXPECT_EQ(combo_.Post(), "PLASMA");
  // Held name and selection now differ: Post says PLASMA while the file and its values still come
  // from the router.
  EXPECT_EQ(combo_.PostFileName(), kPosts + "\\b_router.ppc");
}

TEST_F(PostCombo, EmptyNameClearsTheSelection) {
  combo_.SetPost("TWIN");
  combo_.SetPost("");
  EXPECT_EQ(combo_.currentIndex(), -1);
  EXPECT_EQ(combo_.Post(), "");
}

TEST_F(PostCombo, EqualNamesSelectTheFirstInListOrder) {
  combo_.SetPost("twin");
  EXPECT_EQ(combo_.DefSpeed(), 1000.0);
  EXPECT_TRUE(combo_.PostFileName().endsWith("c_twin.ppc"));
}

TEST_F(PostCombo, PickingAnEntryCopiesAllItsValues) {
  combo_.SetPost("TWIN");
  QSignalSpy clicks(&combo_, &TPostComboBox::OnClick);
  const int router = combo_.findText("ROUTER 3 AXIS   ");
  // Setting the index in code does not raise activated, the signal Qt sends for a choice by the
  // user. The test emits it by hand to run the same handler as a real pick.
  combo_.setCurrentIndex(router);
  emit combo_.activated(router);
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(combo_.Post(), "ROUTER 3 AXIS   ");
  EXPECT_EQ(combo_.PostTimeFactor(), 1.2f);
  EXPECT_EQ(combo_.PostDefExt(), "*.nc");
  EXPECT_EQ(combo_.DefSpeed(), 18000.0);
  EXPECT_EQ(combo_.DefRetract(), 5.0);
}

TEST_F(PostCombo, RebuildSelectsTheEntryOfPostExactly) {
  combo_.SetPost("E=ABC");
  combo_.RebuildList();
  EXPECT_EQ(combo_.currentText(), "E=ABC");
  EXPECT_EQ(combo_.DefZFeed(), 300.0);
}

TEST(PostComboEmpty, DirectoryWithoutDescriptionsGivesAnEmptyList) {
  TPostComboBox combo;
  combo.SetPostDirectory(kPosts);
  combo.SetPost("Twin");
  QSignalSpy changes(&combo, &TPostComboBox::OnChange);
  combo.SetPostDirectory(QStringLiteral(TORVIX_FIXTURES "/components/empty_posts"));
  EXPECT_EQ(combo.count(), 0);
  EXPECT_EQ(combo.Post(), "TWIN");
  EXPECT_EQ(combo.PostFileName(), "");
  // Losing the selected entry counts as one change, although the held name stays as it was.
  EXPECT_EQ(changes.count(), 1);
}

TEST(PostComboWindow, CreationReadsTheDirectoryAgainAndSelectsPost) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // The file is closed when the lambda returns, so its text is on disk before the box reads the
  // directory. ASSERT_TRUE needs a function that returns void, which this one does.
  const auto write = [&](const char* name, const char* text) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  write("a.ppc", "MACHINE_NAME=Mill\n");
  TPostComboBox combo;
  combo.SetPostDirectory(dir.path());
  // The name is kept without a match; it selects LATHE as soon as the show below reads the second
  // file.
  combo.SetPost("Lathe");  // no such machine yet
  EXPECT_EQ(combo.count(), 1);
  EXPECT_EQ(combo.currentIndex(), -1);
  write("b.ppc", "MACHINE_NAME=Lathe\nDEFSPEED=900\n");
  combo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
  EXPECT_EQ(combo.count(), 2);
  EXPECT_EQ(combo.currentText(), "LATHE");
  EXPECT_EQ(combo.DefSpeed(), 900.0);
  // A font change makes a new window and reads the directory once more.
  write("c.ppc", "MACHINE_NAME=Drill\n");
  QFont font = combo.font();
  // pixelSize is -1 for a font whose size is set in points, so a fixed 20 is used then. The size
  // has to change, or setFont would cause no rebuild.
  font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() + 3 : 20);
  combo.setFont(font);
  EXPECT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.currentText(), "LATHE");
}

TEST(PostComboUnsorted, EntriesFollowTheDirectorySearch) {
  TPostComboBox combo;
  combo.SetPostDirectory(kPosts);
  QStringList texts;
  for (int i = 0; i < combo.count(); ++i) texts << combo.itemText(i);
  // The order follows the file names from a to e, so CUT SHORT of e_ctrlz.ppc comes last here and
  // moves to the front once sorting is on.
  EXPECT_EQ(texts, (QStringList{"E=ABC", "ROUTER 3 AXIS   ", "TWIN", "TWIN", "CUT SHORT"}));
  // Sorting switched on for a shown list orders its entries at once.
  combo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&combo));
  combo.SetSorted(true);
  EXPECT_EQ(combo.itemText(0), "CUT SHORT");
  EXPECT_EQ(combo.itemText(4), "TWIN");
}

}  // namespace
}  // namespace components
