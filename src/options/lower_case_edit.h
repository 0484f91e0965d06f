// A one-line edit whose text is always lower case, whether typed or set,
// and that keeps the caret where it was instead of selecting all on entry.
#pragma once

#include <QLineEdit>

namespace options {

class TLowerCaseEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit TLowerCaseEdit(QWidget* parent = nullptr);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  void LowerText(const QString& text);
};

}  // namespace options
