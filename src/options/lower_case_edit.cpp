/*
 * Corrects text after each change and restores the caret, which both setText and focus entry can
 * move.
 */
#include "options/lower_case_edit.h"

#include <QFocusEvent>

namespace options {

TLowerCaseEdit::TLowerCaseEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, &TLowerCaseEdit::LowerText);
}

void TLowerCaseEdit::focusInEvent(QFocusEvent* event) {
  // Read before the base handler, because selecting the whole text moves the caret to its end.
  const int caret = cursorPosition();
  QLineEdit::focusInEvent(event);
  // Entering by Tab would select the whole text.
  if (hasSelectedText()) {
    deselect();
    setCursorPosition(caret);
  }
}

void TLowerCaseEdit::LowerText(const QString& text) {
  const QString lowered = text.toLower();
  if (lowered == text) return;
  const int caret = cursorPosition();
  // This emits textChanged again; the nested call finds nothing to lower and returns.
  setText(lowered);
  setCursorPosition(caret);
}

}  // namespace options
