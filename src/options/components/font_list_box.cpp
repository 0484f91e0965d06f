#include "options/components/font_list_box.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <array>

#include "options/components/fixed_height_delegate.h"

namespace components {
namespace {

constexpr int kPictureWidth = 22;
constexpr int kPictureHeight = 10;
constexpr int kPictureGap = 6;
constexpr int kPictureLeft = 2;

using PictureRows = std::array<const char*, kPictureHeight>;

// "#" is ink, "." the background that is drawn transparent.
constexpr PictureRows kTrueTypeRows = {
    "......................", ".#######..............", ".#..#..#..............",
    "....#...#######.......", "....#...#..#..#.......", "....#......#..........",
    "...###.....#..........", "..........###.........", "......................",
    "......................",
};
constexpr PictureRows kStrokeFontRows = {
    "......................", ".#####.#####.#...#....", ".....#.#.....##..#....",
    "....#..#.....#.#.#....", "...#...####..#..##....", "..#....#.....#...#....",
    ".#.....#.....#...#....", ".#####.#.....#...#....", "......................",
    "......................",
};

QImage Picture(const PictureRows& rows, QRgb ink) {
  QImage image(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
  const QRgb background = qRgb(255, 255, 255);
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x)
      image.setPixel(x, y, rows[y][x] == '#' ? ink : background);
  }
  return image;
}

// Draws an entry: background, the picture of its kind at the left with the
// colour of its bottom-left pixel transparent, then the name.
class FontEntryDelegate : public FixedHeightDelegate {
 public:
  FontEntryDelegate(TFontListBox* box, int height) : FixedHeightDelegate(box, height), box_(box) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    QRect r = option.rect;
    painter->save();
    painter->fillRect(r, selected ? palette.highlight() : palette.base());
    const TFontItem* item = box_->FontItem(index.row());
    if (item != nullptr) {
      const QImage picture = item->FontType == tfZFNFont ? TFontListBox::StrokeFontPicture()
                                                         : TFontListBox::TrueTypePicture();
      QPixmap pixmap = QPixmap::fromImage(picture);
      pixmap.setMask(pixmap.createMaskFromColor(picture.pixelColor(0, picture.height() - 1)));
      const int top = (r.top() + r.top() + r.height() - picture.height()) / 2;
      painter->drawPixmap(r.left() + kPictureLeft, top, pixmap);
      r.setLeft(r.left() + picture.width() + kPictureGap);
      painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
      painter->setFont(option.font);
      painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        index.data(Qt::DisplayRole).toString());
    }
    painter->restore();
  }

 private:
  TFontListBox* box_;
};

}  // namespace

QImage TFontListBox::TrueTypePicture() {
  static const QImage picture = Picture(kTrueTypeRows, qRgb(0, 0, 128));
  return picture;
}

QImage TFontListBox::StrokeFontPicture() {
  static const QImage picture = Picture(kStrokeFontRows, qRgb(128, 0, 0));
  return picture;
}

TFontListBox::TFontListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  setItemDelegate(new FontEntryDelegate(this, 0));
  UpdateItemHeight();
  connect(this, &QListWidget::itemClicked, this, &TFontListBox::EntryPicked);
}

void TFontListBox::UpdateItemHeight() {
  static_cast<FixedHeightDelegate*>(itemDelegate())
      ->SetHeight(std::max(fontMetrics().height(), TrueTypePicture().height()));
}

void TFontListBox::WindowCreated() {
  RebuildList();
  SetUserFont(userFont_);
}

void TFontListBox::showEvent(QShowEvent* event) {
  QListWidget::showEvent(event);
  // The control's window comes into being at its first show.
  if (created_) return;
  created_ = true;
  WindowCreated();
}

void TFontListBox::changeEvent(QEvent* event) {
  QListWidget::changeEvent(event);
  if (event->type() != QEvent::FontChange) return;
  // A new font gives a new item height and, once the window exists, a new
  // window with a freshly read list.
  UpdateItemHeight();
  if (created_) WindowCreated();
}

const TFontItem* TFontListBox::FontItem(int index) const {
  if (index < 0 || index >= static_cast<int>(items_.size())) return nullptr;
  return &items_[static_cast<size_t>(index)];
}

void TFontListBox::SelectRow(int row) {
  if (row < 0) {
    clearSelection();
    setCurrentRow(-1);
    return;
  }
  setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

int TFontListBox::SelectedRow() const {
  const QList<QListWidgetItem*> selected = selectedItems();
  return selected.isEmpty() ? -1 : row(selected.first());
}

void TFontListBox::RebuildList() {
  clear();
  items_.clear();
  TFontList& list = FontList();
  list.RefreshFonts();
  for (int i = 0; i < list.Count(); ++i) {
    items_.push_back(*list.Item(i));
    addItem(QString::fromStdString(list.Item(i)->Name));
  }
  int row = -1;
  for (int i = 0; i < count() && row < 0; ++i) {
    if (item(i)->text() == userFont_) row = i;
  }
  SelectRow(row >= 0 ? row : (count() > 0 ? 0 : -1));
  ApplyFontItem();
}

void TFontListBox::ApplyFontItem() {
  fontFileName_.clear();
  fontType_ = tfZFNFont;
  const TFontItem* font = FontItem(SelectedRow());
  if (font == nullptr) return;
  userFont_ = QString::fromStdString(font->Name);
  fontFileName_ = QString::fromStdString(font->FileName);
  fontType_ = font->FontType;
  fontIndex_ = font->Index;
}

void TFontListBox::SetUserFont(const QString& v) {
  if (SelectedRow() >= 0 && v == userFont_) return;
  if (v.isEmpty()) {
    userFont_.clear();
    SelectRow(-1);
    return;
  }
  userFont_ = v;
  for (int i = 0; i < count(); ++i) {
    if (item(i)->text() != v) continue;
    SelectRow(i);
    ApplyFontItem();
    return;
  }
}

void TFontListBox::SetFontDirectory(const QString& directory) {
  fontDirectory_ = directory;
  RebuildList();
}

void TFontListBox::keyPressEvent(QKeyEvent* event) {
  const int before = SelectedRow();
  QListWidget::keyPressEvent(event);
  if (SelectedRow() != before) EntryPicked(currentItem());
}

void TFontListBox::EntryPicked(QListWidgetItem* entry) {
  if (entry != nullptr && SelectedRow() >= 0) ApplyFontItem();
  emit OnClick();
}

}  // namespace components
