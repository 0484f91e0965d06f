#include "platform/qt/gauge.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {

// The ground of the bar; the percentage over the filled part is drawn in it.
constexpr Qt::GlobalColor kGroundColor = Qt::white;

}  // namespace

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
  // The gauge paints every pixel of itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

int TGauge::PercentDone() const {
  const long long span = static_cast<long long>(maxValue_) - minValue_;
  if (span <= 0) return 0;
  return static_cast<int>((static_cast<long long>(progress_) - minValue_) * 100 / span);
}

void TGauge::SetProgress(int value) {
  const int clamped = std::clamp(value, minValue_, maxValue_);
  if (clamped == progress_) return;
  const int shownBefore = PercentDone();
  progress_ = clamped;
  if (PercentDone() == shownBefore) return;
  // A window that has not received its first expose cannot paint, and no
  // event loop may turn for a long time: let Qt deliver the pending window
  // events (never user input) until the window is on screen.
  const QWindow* handle = window()->windowHandle();
  if (isVisible() && handle != nullptr && !handle->isExposed())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Paint now rather than at the next event loop pass, which may be far off.
  repaint();
}

void TGauge::SetRange(int minValue, int maxValue) {
  minValue_ = minValue;
  maxValue_ = std::max(minValue, maxValue);
  progress_ = std::clamp(progress_, minValue_, maxValue_);
  update();
}

void TGauge::SetForeColor(const QColor& color) {
  foreColor_ = color;
  update();
}

void TGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect frame = rect();
  painter.fillRect(frame, Qt::black);
  const QRect inner = frame.adjusted(1, 1, -1, -1);
  painter.fillRect(inner, kGroundColor);
  const int filledWidth = inner.width() * PercentDone() / 100;
  const QRect filled(inner.left(), inner.top(), filledWidth, inner.height());
  painter.fillRect(filled, foreColor_);

  // The percentage stands in the middle: dark over the empty part, in the
  // ground colour over the filled part, so that it stays readable.
  const QString text = QString::number(PercentDone()) + QLatin1Char('%');
  painter.setFont(font());
  painter.setClipRect(inner);
  painter.setPen(Qt::black);
  painter.drawText(inner, Qt::AlignCenter, text);
  painter.setClipRect(filled);
  painter.setPen(kGroundColor);
  painter.drawText(inner, Qt::AlignCenter, text);
}

}  // namespace platform
