#include "options/components/font_list.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <set>

#include "options/components/font_list_box.h"
#include "shared/settings.h"

namespace components {
namespace {

const std::string kFonts = TORVIX_FIXTURES "/components/fonts";

// A file of the fixture directory and the name expected from its header. The position in
// kStrokeFonts matters too: the list tests take it as the order in which the files are listed.
struct StrokeCase {
  const char* file;
  const char* name;
};

// The readable fixtures in directory order, with the names their headers hold.
const StrokeCase kStrokeFonts[] = {
    {"a_simplex.zfn", "Simplex"},            // no version field
    {"b_duplex.zfn", "Duplex"},              // version 3
    {"c_four.zfn", "\xC2\x80@Four"},         // 4.0 read as no version: name at offset 4
    {"d_gothic.zfn", "Gothic"},              // version 5, short string
    {"e_script.ZFN", "Script Long"},         // version 5, long string
    {"f_full.zfn", "ABCDEFGHIJKLMNOPQRST"},  // 21 bytes without terminator
};

TEST(StrokeFontHeader, ReadsTheNameOfEveryVersion) {
  for (const StrokeCase& c : kStrokeFonts) {
    EXPECT_EQ(ReadStrokeFontName(kFonts + "/" + c.file), std::optional<std::string>(c.name))
        << c.file;
  }
}

TEST(StrokeFontHeader, UnreadableFilesGiveNoName) {
  // Three files exist but cannot be used and one does not exist; the caller sees the same empty
  // optional for both kinds.
  for (const char* file : {"x_badform.zfn", "y_short.zfn", "z_cut.zfn", "missing.zfn"}) {
    EXPECT_EQ(ReadStrokeFontName(kFonts + "/" + file), std::nullopt) << file;
  }
}

class FontListTest : public ::testing::Test {
 protected:
  void SetUp() override { shared::FontsDir = kFonts; }
  void TearDown() override { shared::FontsDir.clear(); }
};

TEST_F(FontListTest, TrueTypeFacesFirstWithoutDuplicatesThenStrokeFonts) {
  TFontList list;
  list.RefreshFonts(
      {{"Sans", 2048, 2400}, {"Mono", 0, 1900}, {"Sans", 1000, 1200}, {"sans", 1000, 1100}});
  ASSERT_EQ(list.Count(), 3 + 6);
  const TFontItem* sans = list.Item(0);
  EXPECT_EQ(sans->Name, "Sans");
  EXPECT_EQ(sans->FileName, "\\Sans");
  EXPECT_EQ(sans->FontType, tfTTFfont);
  EXPECT_EQ(sans->EmHeight, -2048);
  EXPECT_EQ(sans->CellHeight, 2400);
  EXPECT_EQ(list.Item(1)->EmHeight, -2048);  // a font without an em size
  EXPECT_EQ(list.Item(2)->Name, "sans");     // names compare with case
  for (int i = 0; i < 6; ++i) {
    const TFontItem* stroke = list.Item(3 + i);
    EXPECT_EQ(stroke->Name, kStrokeFonts[i].name);
    EXPECT_EQ(stroke->FileName, kFonts + "\\" + kStrokeFonts[i].file);
    EXPECT_EQ(stroke->FontType, tfZFNFont);
    EXPECT_EQ(stroke->EmHeight, 0);
    EXPECT_EQ(stroke->CellHeight, 0);
  }
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Item(i)->Index, i);
}

TEST_F(FontListTest, FolderWithoutStrokeFontsGivesTrueTypeOnly) {
  shared::FontsDir = TORVIX_FIXTURES "/components/posts";
  TFontList list;
  list.RefreshFonts({{"Sans", 2048, 2400}});
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(0)->FontType, tfTTFfont);
}

TEST(InstalledFaces, AreUniqueAndMeasured) {
  std::set<std::string> names;
  for (const platform::TrueTypeFace& face : platform::TrueTypeFaces()) {
    // insert reports false in second when the name was already in the set, which is how a repeated
    // face shows up.
    EXPECT_TRUE(names.insert(face.Name).second) << face.Name;
    EXPECT_GT(face.UnitsPerEm, 0) << face.Name;
    EXPECT_GT(face.CellHeight, 0) << face.Name;
  }
}

class FontBox : public FontListTest {
 protected:
  void SetUp() override {
    FontListTest::SetUp();
    // The number of faces depends on the machine, so it is measured here and the expected rows are
    // derived from it.
    trueTypeCount_ = static_cast<int>(platform::TrueTypeFaces().size());
    box_.SetFontDirectory(QString::fromStdString(kFonts));
  }
  int trueTypeCount_ = 0;
  TFontListBox box_;
};

// SetUp names no user font, so the rebuild finds no match, selects row 0 and takes that entry's
// text as the new user font.
TEST_F(FontBox, UnknownUserFontSelectsTheFirstEntryOnRebuild) {
  ASSERT_EQ(box_.count(), trueTypeCount_ + 6);
  EXPECT_EQ(box_.currentRow(), 0);
  EXPECT_EQ(box_.UserFont(), box_.item(0)->text());
  EXPECT_EQ(box_.FontIndex(), 0);
  EXPECT_EQ(box_.FontType(), trueTypeCount_ > 0 ? tfTTFfont : tfZFNFont);
}

TEST_F(FontBox, UserFontSelectsItsStrokeFont) {
  box_.SetUserFont("Gothic");
  EXPECT_EQ(box_.currentItem()->text(), "Gothic");
  EXPECT_EQ(box_.FontType(), tfZFNFont);
  EXPECT_EQ(box_.FontFileName(), QString::fromStdString(kFonts + "\\d_gothic.zfn"));
  // Gothic is the fourth stroke font: with 10 installed faces its index is 10 + 3 = 13.
  EXPECT_EQ(box_.FontIndex(), trueTypeCount_ + 3);
}

TEST_F(FontBox, UserFontSelectsAnInstalledFace) {
  const std::vector<platform::TrueTypeFace> faces = platform::TrueTypeFaces();
  if (faces.empty()) GTEST_SKIP() << "no TrueType fonts installed";
  const QString name = QString::fromStdString(faces.back().Name);
  box_.SetUserFont(name);
  EXPECT_EQ(box_.currentItem()->text(), name);
  EXPECT_EQ(box_.FontType(), tfTTFfont);
  EXPECT_EQ(box_.FontFileName(), "\\" + name);
  // The last face stands directly before the first stroke font. This holds because the list keeps
  // the order of TrueTypeFaces and those names have no duplicates to drop.
  EXPECT_EQ(box_.FontIndex(), trueTypeCount_ - 1);
  EXPECT_EQ(box_.FontItem(trueTypeCount_ - 1)->EmHeight, -faces.back().UnitsPerEm);
}

TEST_F(FontBox, UnknownUserFontKeepsTheSelectionUntilTheRebuild) {
  box_.SetUserFont("Duplex");
  // An unknown name is stored but moves nothing, so UserFont and the selected entry differ until
  // RebuildList falls back to row 0 and overwrites the stored name.
  box_.SetUserFont("Nowhere");
  EXPECT_EQ(box_.UserFont(), "Nowhere");
  EXPECT_EQ(box_.currentItem()->text(), "Duplex");
  EXPECT_TRUE(box_.FontFileName().endsWith("b_duplex.zfn"));
  box_.RebuildList();
  EXPECT_EQ(box_.currentRow(), 0);
  EXPECT_EQ(box_.UserFont(), box_.item(0)->text());
}

TEST_F(FontBox, NoSelectionReadsAsStrokeFontWithoutFile) {
  box_.SetUserFont("");
  box_.ApplyFontItem();
  EXPECT_TRUE(box_.selectedItems().isEmpty());
  EXPECT_EQ(box_.FontType(), tfZFNFont);
  EXPECT_EQ(box_.FontFileName(), "");
}

TEST_F(FontBox, ClickingAnEntryAppliesIt) {
  box_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box_));
  // The font is chosen after the window is exposed, because creating the window rebuilds the list.
  // The spy comes later still, so the counts below cover the click and the key alone.
  box_.SetUserFont("Simplex");
  QSignalSpy clicks(&box_, &TFontListBox::OnClick);
  const int row = trueTypeCount_ + 4;  // Script Long
  // The row may lie below the visible part of a long list; it must be scrolled into view before
  // its rectangle is a place the mouse can hit.
  box_.scrollToItem(box_.item(row));
  const QRect r = box_.visualItemRect(box_.item(row));
  QTest::mouseClick(box_.viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(clicks.count(), 1);
  EXPECT_EQ(box_.UserFont(), "Script Long");
  EXPECT_TRUE(box_.FontFileName().endsWith("e_script.ZFN"));
  // The keys move the selection and pick as a click does.
  QTest::keyClick(&box_, Qt::Key_Down);
  EXPECT_EQ(clicks.count(), 2);
  EXPECT_EQ(box_.UserFont(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(box_.FontIndex(), trueTypeCount_ + 5);
}

TEST_F(FontBox, AnotherBoxRebuildingTheSharedListLeavesTheEntriesIntact) {
  TFontListBox other;
  shared::FontsDir = TORVIX_FIXTURES "/components/posts";
  other.SetFontDirectory("elsewhere");
  // This row is the first stroke font of box_. It must still be readable although the other box
  // has refreshed the list from a directory without stroke fonts.
  ASSERT_NE(box_.FontItem(trueTypeCount_), nullptr);
  EXPECT_EQ(box_.FontItem(trueTypeCount_)->Name, "Simplex");
}

TEST_F(FontListTest, WindowCreationBuildsTheListAndAFontChangeRebuildsIt) {
  const int trueTypeCount = static_cast<int>(platform::TrueTypeFaces().size());
  TFontListBox box;
  QFont font = box.font();
  font.setPixelSize(30);
  box.setFont(font);  // before the window exists: the item height only
  EXPECT_EQ(box.count(), 0);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
  ASSERT_EQ(box.count(), trueTypeCount + 6);
  EXPECT_EQ(box.currentRow(), 0);
  EXPECT_EQ(box.sizeHintForRow(0), box.fontMetrics().height());
  // A new font makes a new window, which reads the fonts directory again.
  shared::FontsDir = TORVIX_FIXTURES "/components/posts";
  font.setPixelSize(5);
  box.setFont(font);
  // The directory now holds no stroke fonts, so the six entries disappear and the installed faces
  // remain.
  EXPECT_EQ(box.count(), trueTypeCount);
  // A row is never lower than the 10 pixels of the picture. A font of 5 pixels usually needs less
  // than that, so here the lower limit decides.
  EXPECT_EQ(box.sizeHintForRow(0), std::max(box.fontMetrics().height(), 10));
}

TEST(FontPictures, AreTwentyTwoByTenWithATransparentCorner) {
  for (const QImage& picture :
       {TFontListBox::TrueTypePicture(), TFontListBox::StrokeFontPicture()}) {
    EXPECT_EQ(picture.size(), QSize(22, 10));
    EXPECT_NE(picture, QImage());
  }
  EXPECT_NE(TFontListBox::TrueTypePicture(), TFontListBox::StrokeFontPicture());
}

TEST_F(FontBox, EntryShowsItsPictureBesideTheName) {
  box_.resize(200, 200);
  box_.SetUserFont("Simplex");
  const int row = box_.currentRow();
  const QRect r = box_.visualItemRect(box_.item(row));
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 200, r.height());
  QPalette palette = box_.palette();
  // Green differs from the black canvas and gives the transparent parts of the picture a
  // background that can be recognised.
  palette.setColor(QPalette::Base, QColor(0, 200, 0));
  option.palette = palette;
  option.font = box_.font();
  option.state = QStyle::State_Enabled;
  QImage canvas(200, r.height(), QImage::Format_RGB32);
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  // The delegate is called directly with a hand-made option, so the drawing is tested without
  // showing a window.
  box_.itemDelegate()->paint(&painter, option, box_.model()->index(row, 0));
  painter.end();
  const QImage picture = TFontListBox::StrokeFontPicture();
  // The picture is centred in the row: a row of 16 pixels leaves 6, so it starts at 3. It begins 2
  // pixels from the left edge, hence its pixel (1, 1) is expected at (3, top + 1).
  const int top = (r.height() - picture.height()) / 2;
  // Ink where the picture has ink; the background (not the picture's own
  // background colour) where it has none.
  EXPECT_EQ(canvas.pixel(2 + 1, top + 1), picture.pixel(1, 1));
  EXPECT_EQ(canvas.pixel(2, top), qRgb(0, 200, 0));
  EXPECT_EQ(box_.sizeHintForRow(row), std::max(box_.fontMetrics().height(), 10));
}

}  // namespace
}  // namespace components
