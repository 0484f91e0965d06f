#include "platform/qt/window_messages.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QWidget>

namespace platform {
namespace {

// Counts the settings-changed messages it receives.
class Listener : public QWidget {
 public:
  int received = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == static_cast<QEvent::Type>(kSettingsChangedMessage)) {
      ++received;
      return true;
    }
    return QWidget::event(e);
  }
};

TEST(WindowMessages, PostedNotSentAndDeliveredToEveryTopLevelWidget) {
  int argc = 1;
  char name[] = "test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  Listener first, second;
  Listener child;
  child.setParent(&first);
  EXPECT_EQ(PostMessageToTopLevelWindows(kSettingsChangedMessage), 2);
  EXPECT_EQ(first.received + second.received, 0);  // queued, not delivered yet
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(first.received, 1);
  EXPECT_EQ(second.received, 1);
  EXPECT_EQ(child.received, 0);
}

}  // namespace
}  // namespace platform
