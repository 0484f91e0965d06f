#include "platform/qt/show_message.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace platform {

namespace {

TMessageHandler& Handler() {
  static TMessageHandler handler;
  return handler;
}

}  // namespace

void ShowMessage(const std::string& text) {
  if (Handler()) {
    Handler()(text);
    return;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return;
  QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                  QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

TMessageHandler SetMessageHandler(TMessageHandler handler) {
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace platform
