/*
 * Fills a combo box with one blank-text row per palette colour and paints the rows itself, so a
 * row's number is the palette index. The dropped list reaches DrawEntry through the item delegate
 * and the closed control reaches it through paintEvent, which keeps both alike. The combo box's
 * current index is the real selection, and ColorIdx refreshes colorIdx_ from it.
 */
#include "options/components/color_combo.h"

#include <QPainter>
#include <QPalette>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

#include "options/components/fixed_height_delegate.h"
#include "shared/palette.h"

namespace components {
namespace {

class ColorEntryDelegate : public FixedHeightDelegate {
 public:
  using FixedHeightDelegate::FixedHeightDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    TColorCombo::DrawEntry(*painter, option.rect, index.row(),
                           option.state & QStyle::State_Selected,
                           option.state & QStyle::State_HasFocus, option.palette);
  }
};

}  // namespace

TColorCombo::TColorCombo(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new ColorEntryDelegate(this, fontMetrics().height()));
  while (count() < shared::PaletteCount) addItem(QString());
  // Qt makes the first item added to an empty combo box current, so the selection is cleared once
  // the rows are in.
  setCurrentIndex(-1);
  colorIdx_ = 0;
  setMaxVisibleItems(count() + 1);
}

void TColorCombo::SetItemHeight(int height) {
  // The cast relies on the delegate installed by the constructor; a delegate of another kind would
  // make it invalid.
  static_cast<FixedHeightDelegate*>(itemDelegate())->SetHeight(height);
}

int32_t TColorCombo::ColorIdx() {
  colorIdx_ = std::min<int32_t>(currentIndex(), shared::PaletteCount);
  return colorIdx_;
}

void TColorCombo::SetColorIdx(int32_t v) {
  // PaletteCount itself passes this limit but is no row, so the next line selects nothing and
  // ColorIdx then returns -1.
  colorIdx_ = std::min<int32_t>(v, shared::PaletteCount);
  setCurrentIndex(colorIdx_ >= 0 && colorIdx_ < count() ? colorIdx_ : -1);
}

void TColorCombo::DrawEntry(QPainter& painter, const QRect& r, int index, bool selected,
                            bool focused, const QPalette& palette) {
  painter.save();
  const bool highlighted = index >= 0 && selected;
  painter.fillRect(r, highlighted ? palette.highlight() : palette.base());
  QRect frame = r;
  if (index >= 0 && index < static_cast<int>(shared::Palette.size())) {
    const shared::TColorRef c = shared::Palette[static_cast<size_t>(index)];
    // The inset leaves a one-pixel border of the background, which is where the highlight shows
    // around a swatch.
    frame = r.adjusted(1, 1, -1, -1);
    painter.fillRect(frame, QColor(shared::RedOf(c), shared::GreenOf(c), shared::BlueOf(c)));
  }
  if (focused) {
    QPen pen(highlighted ? palette.highlightedText().color() : palette.text().color());
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

void TColorCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  // The closed list shows the selected swatch, highlighted while it has the focus.
  DrawEntry(painter, field, currentIndex(), hasFocus(), hasFocus(), palette());
}

}  // namespace components
