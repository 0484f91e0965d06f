#include "platform/qt/window_messages.h"

#include <QApplication>
#include <QWidget>

namespace platform {

int PostMessageToTopLevelWindows(int message) {
  if (QApplication::instance() == nullptr) return 0;
  int addressed = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    QCoreApplication::postEvent(widget, new TWindowMessageEvent(message));
    ++addressed;
  }
  return addressed;
}

}  // namespace platform
