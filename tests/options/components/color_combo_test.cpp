#include "options/components/color_combo.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionViewItem>

#include "shared/palette.h"

namespace components {
namespace {

class ColorComboTest : public ::testing::Test {
 protected:
  // Runs once before the first test of this suite, as the palette is shared by them all.
  static void SetUpTestSuite() { shared::InitPalette(); }
};

struct IndexCase {
  int32_t written;
  int selectedEntry;
  int32_t read;
};

const IndexCase kIndexes[] = {
    {5, 5, 5},    {0, 0, 0},    {19, 19, 19}, {25, -1, -1},  // limited to 20, which has no entry
    {20, -1, -1}, {-1, -1, -1}, {-7, -1, -1},
};

TEST_F(ColorComboTest, ColorIdxSelectsWithinTheEntries) {
  TColorCombo combo;
  ASSERT_EQ(combo.count(), shared::PaletteCount);
  for (const IndexCase& c : kIndexes) {
    combo.SetColorIdx(c.written);
    EXPECT_EQ(combo.currentIndex(), c.selectedEntry) << c.written;
    EXPECT_EQ(combo.ColorIdx(), c.read) << c.written;
  }
}

TEST_F(ColorComboTest, StartsWithoutSelectionShowingEveryEntryWhenDropped) {
  TColorCombo combo;
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.maxVisibleItems(), shared::PaletteCount + 1);
  // The entries carry no text, as the colour alone identifies them.
  for (int i = 0; i < combo.count(); ++i) EXPECT_EQ(combo.itemText(i), "");
}

TEST_F(ColorComboTest, EveryEntryTakesTheItemHeightSet) {
  TColorCombo combo;
  for (const int height : {14, 30}) {
    combo.SetItemHeight(height);
    const QStyleOptionViewItem option;
    for (const int row : {0, 19})
      EXPECT_EQ(combo.itemDelegate()->sizeHint(option, combo.model()->index(row, 0)).height(),
                height)
          << row;
  }
}

// The index is not checked here, so it must be a valid palette entry; callers handle -1
// themselves.
QColor PaletteColor(int i) {
  const shared::TColorRef c = shared::Palette[static_cast<size_t>(i)];
  return QColor(shared::RedOf(c), shared::GreenOf(c), shared::BlueOf(c));
}

struct DrawCase {
  int index;
  bool selected;
  bool focused;
};

// Index -1 is the field without a selection, which has no swatch and is not highlighted even when
// selected.
const DrawCase kDraws[] = {
    {19, false, false}, {19, true, false}, {5, true, true}, {-1, true, false}, {3, false, true},
};

TEST_F(ColorComboTest, EntryShowsItsSwatchInsideAOnePixelFrame) {
  // The four colours differ from each other and from the black canvas, so a pixel tells which role
  // painted it or that nothing did.
  QPalette palette;
  palette.setColor(QPalette::Base, QColor(10, 20, 30));
  palette.setColor(QPalette::Highlight, QColor(200, 100, 0));
  palette.setColor(QPalette::Text, QColor(1, 2, 3));
  palette.setColor(QPalette::HighlightedText, QColor(4, 5, 6));
  for (const DrawCase& c : kDraws) {
    QImage canvas(40, 14, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    TColorCombo::DrawEntry(painter, canvas.rect(), c.index, c.selected, c.focused, palette);
    // Painting must have ended before the image is read.
    painter.end();
    const bool highlighted = c.selected && c.index >= 0;
    const QColor frame = highlighted ? palette.highlight().color() : palette.base().color();
    EXPECT_EQ(canvas.pixelColor(0, 0), frame) << c.index;
    EXPECT_EQ(canvas.pixelColor(39, 13), frame) << c.index;
    const QColor inside = c.index >= 0 ? PaletteColor(c.index) : frame;
    EXPECT_EQ(canvas.pixelColor(20, 7), inside) << c.index;
    // The focus frame is dotted along the edge of the swatch (of the whole
    // rectangle when there is none).
    const int edgeRow = c.index >= 0 ? 1 : 0;
    const QColor pen = highlighted ? palette.highlightedText().color() : palette.text().color();
    int dots = 0;
    for (int x = 0; x < canvas.width(); ++x) dots += canvas.pixelColor(x, edgeRow) == pen;
    if (c.focused) {
      // Of 40 pixels in the row, 6 to 34 must have the pen colour: fewer would be stray dots, more
      // a solid line.
      EXPECT_GT(dots, 5) << c.index;
      EXPECT_LT(dots, canvas.width() - 5) << c.index;
    } else {
      EXPECT_EQ(dots, 0) << c.index;
    }
  }
  // The loop takes its expected colours from the same palette as the drawing, so two entries are
  // also compared with fixed values.
  EXPECT_EQ(PaletteColor(5), QColor(128, 0, 128));
  EXPECT_EQ(PaletteColor(19), QColor(255, 255, 255));
}

}  // namespace
}  // namespace components
