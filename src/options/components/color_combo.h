// A drop-down list of the palette's colours that reads and writes the index
// of the selected colour.
#pragma once

#include <QComboBox>
#include <cstdint>

class QPainter;
class QPalette;
class QRect;

namespace components {

class TColorCombo : public QComboBox {
  Q_OBJECT

 public:
  explicit TColorCombo(QWidget* parent = nullptr);

  // The selected entry's index (-1 when none), limited to at most PaletteCount.
  int32_t ColorIdx();
  // Selects entry min(v, PaletteCount); an index without an entry, or -1,
  // leaves no entry selected.
  void SetColorIdx(int32_t v);

  // Height of every entry of the dropped list.
  void SetItemHeight(int height);

  // Draws entry index (-1: the closed list with nothing selected) into r:
  // the background, then the swatch one pixel inside r, then the focus frame.
  static void DrawEntry(QPainter& painter, const QRect& r, int index, bool selected, bool focused,
                        const QPalette& palette);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int32_t colorIdx_ = 0;
};

}  // namespace components
