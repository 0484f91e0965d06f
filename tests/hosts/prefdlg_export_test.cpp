// libPrefdlg.so loaded by a host that runs its own Qt application: OK in the
// dialog tells the host's windows with the event that prefdlg.h names.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "prefdlg.h"

namespace {

class EventRecorder : public QWidget {
 public:
  int settingsChanged = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == static_cast<QEvent::Type>(kSettingsChangedEvent)) ++settingsChanged;
    return QWidget::event(e);
  }
};

void PressInTheDialog(const char* button) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() != "SysDlg") continue;
    if (auto* push = widget->findChild<QPushButton*>(button)) push->click();
  }
}

TEST(PrefdlgExport, OkPostsTheSettingsChangedEventAndCancelDoesNot) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string path = folder.path().toStdString();
  ::setenv("WINDIR", path.c_str(), 1);
  // The dialog makes its folders relative to the working directory.
  ASSERT_EQ(::chdir(path.c_str()), 0);
  void* library = ::dlopen(TORVIX_BIN_DIR "/libPrefdlg.so", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << ::dlerror();
  const auto runSetup = reinterpret_cast<RunSetupFunction>(::dlsym(library, "RunSetup"));
  ASSERT_NE(runSetup, nullptr);

  EventRecorder window;
  const struct {
    const char* button;
    int32_t result;
    int events;
  } cases[] = {{"CancelBitBtn", 2, 0}, {"OKBitBtn", 1, 1}};
  for (const auto& c : cases) {
    window.settingsChanged = 0;
    QTimer::singleShot(0, [&] { PressInTheDialog(c.button); });
    EXPECT_EQ(runSetup(), c.result) << c.button;
    // The event is posted, so it arrives once the host's loop runs again.
    QCoreApplication::processEvents();
    EXPECT_EQ(window.settingsChanged, c.events) << c.button;
  }
}

}  // namespace
