// A list box of every font of the library-wide font list, each entry marked
// with a small picture of its kind.
#pragma once

#include <QImage>
#include <QListWidget>
#include <QString>
#include <vector>

#include "options/components/font_list.h"

namespace components {

class TFontListBox : public QListWidget {
  Q_OBJECT

 public:
  explicit TFontListBox(QWidget* parent = nullptr);

  QString UserFont() const { return userFont_; }
  void SetUserFont(const QString& v);
  QString FontDirectory() const { return fontDirectory_; }
  // Stores the directory and rebuilds the list (the stroke fonts come from
  // FontsDir, which the caller sets first).
  void SetFontDirectory(const QString& directory);
  QString FontFileName() const { return fontFileName_; }
  TFontType FontType() const { return fontType_; }
  int32_t FontIndex() const { return fontIndex_; }

  // The item of entry index, or null. The box keeps its own copy of the
  // items it lists, so a rebuild of the shared list by another box leaves
  // its entries intact.
  const TFontItem* FontItem(int index) const;

  virtual void RebuildList();
  void ApplyFontItem();

  // The two pictures of the entries, 22 x 10; the colour of the bottom-left
  // pixel is drawn transparent.
  static QImage TrueTypePicture();
  static QImage StrokeFontPicture();

 signals:
  // An entry was picked by the user; raised after ApplyFontItem.
  void OnClick();

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // Moving the selection with the keys picks an entry as a click does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The list read afresh and UserFont selected again, as when the window is made.
  void WindowCreated();
  void EntryPicked(QListWidgetItem* entry);
  // The selected entry's row, -1 when none; SelectRow(-1) clears it.
  int SelectedRow() const;
  void SelectRow(int row);
  void UpdateItemHeight();

  QString userFont_;
  QString fontDirectory_;
  QString fontFileName_;
  TFontType fontType_ = tfTTFfont;
  int32_t fontIndex_ = -1;
  bool created_ = false;  // shown at least once
  std::vector<TFontItem> items_;
};

}  // namespace components
