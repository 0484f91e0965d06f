#include "window_progress.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

namespace simhost {

WindowProgress::WindowProgress(QWidget* window)
    : dialog_(QStringLiteral("Cutting the stock..."), QString(), 0, 100, window) {
  dialog_.setObjectName(QStringLiteral("CutProgress"));
  dialog_.setWindowTitle(QStringLiteral("simhost view"));
  // The cut cannot be stopped halfway: no Cancel button, shown at once.
  dialog_.setCancelButton(nullptr);
  dialog_.setMinimumDuration(0);
  dialog_.setAutoClose(false);
  dialog_.setAutoReset(false);
  dialog_.setWindowModality(Qt::WindowModal);
}

void WindowProgress::Start() {
  shown_ = -1;
  SetFraction(0);
  dialog_.show();
}

void WindowProgress::SetFraction(float fraction) {
  const int percent = std::clamp(int(std::nearbyint(double(fraction) * 100)), 0, 100);
  if (percent == shown_) return;
  shown_ = percent;
  dialog_.setValue(percent);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void WindowProgress::Finish() {
  SetFraction(1);
  dialog_.hide();
}

}  // namespace simhost
