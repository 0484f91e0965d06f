#include "options/components/calc_edit.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "options/components/calculator/calculator.h"
#include "shared/number_text.h"

namespace components {
namespace {

// Characters outside Latin-1 become "?", which the calculator refuses, as it
// refuses every character outside ASCII.
std::string CalculatorText(const QString& text) {
  return text.left(kCalcMaxText).toLatin1().toStdString();
}

}  // namespace

TCalcEdit::TCalcEdit(QWidget* parent) : QLineEdit(parent) {}

QString TCalcEdit::FormatValue(double v, int32_t decimals) {
  // Trailing zeros dropped; a value that rounds to zero shows no sign.
  return QString::fromLatin1(shared::FormatReadable(v, std::clamp(decimals, 0, 30)));
}

bool TCalcEdit::InRange(double v) const {
  if (minValue_ == maxValue_) return true;
  return minValue_ <= v && v <= maxValue_;
}

void TCalcEdit::SetValue(double v) {
  // An infinite or undefined result (such as 10^400) is no value to keep.
  if (!std::isfinite(v) || !InRange(v)) return;
  value_ = v;
  setText(FormatValue(v, decimals_));
}

bool TCalcEdit::CalculateAndAccept(const QString& text) {
  const double result = CalculateExpression(CalculatorText(text), errorCode_);
  if (errorCode_ != kCalcOk || !std::isfinite(result) || !InRange(result)) return false;
  lastText_ = text.left(kCalcMaxText);
  SetValue(result);
  justCalculated_ = true;
  return true;
}

void TCalcEdit::TakeFocusBack() {
  // Queued: the focus change that is under way completes first, then the
  // field takes the focus back.
  QMetaObject::invokeMethod(
      this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void TCalcEdit::CalculateText() {
  if (!CalculateAndAccept(text())) TakeFocusBack();
}

void TCalcEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Another window becoming active, or a menu popping up, does not move the
  // focus to another control of the form.
  if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
    return;
  const QString remembered = text();
  const bool accepted = CalculateAndAccept(remembered);
  // An emptied field may always be left; it stays empty.
  if (!accepted && !remembered.isEmpty()) TakeFocusBack();
  if (errorCode_ == kCalcOk || remembered.isEmpty()) emit OnExit();
  if (remembered.isEmpty()) setText(QString());
}

void TCalcEdit::keyPressEvent(QKeyEvent* event) {
  QLineEdit::keyPressEvent(event);
  if (event->key() == Qt::Key_Backspace) {
    if (justCalculated_) setText(lastText_.chopped(lastText_.isEmpty() ? 0 : 1));
    justCalculated_ = false;
    return;
  }
  const QString typed = event->text();
  if (typed.isEmpty()) return;  // a key without a character
  if (typed != QStringLiteral("=")) {
    justCalculated_ = false;
    return;
  }
  const QString current = text();
  const double result = CalculateExpression(CalculatorText(current), errorCode_);
  if (errorCode_ != kCalcOk) return;
  if (!std::isfinite(result) || !InRange(result)) {
    TakeFocusBack();
    return;
  }
  lastText_ = current.left(kCalcMaxText);
  SetValue(result);
  // The caret goes to the end by an End key pressed and released, queued
  // behind the key being handled.
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
    QCoreApplication::postEvent(this, new QKeyEvent(type, Qt::Key_End, Qt::NoModifier));
  justCalculated_ = true;
}

}  // namespace components
