// Item delegate that gives every entry of a list the same height, as the
// owner-drawn lists of the options dialog have.
#pragma once

#include <QStyledItemDelegate>

namespace components {

class FixedHeightDelegate : public QStyledItemDelegate {
 public:
  explicit FixedHeightDelegate(QObject* parent, int height)
      : QStyledItemDelegate(parent), height_(height) {}

  int Height() const { return height_; }
  void SetHeight(int height) { height_ = height; }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(height_);
    return size;
  }

 private:
  int height_;
};

}  // namespace components
