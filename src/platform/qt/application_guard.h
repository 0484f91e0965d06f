// Makes sure a QApplication exists while a library call shows windows.
//
// The libraries run inside a host process that may or may not have a Qt
// application of its own. A guard uses the host's QApplication when there is
// one; otherwise it creates one for the lifetime of the guard and destroys it
// again afterwards. Without a display (no DISPLAY, no WAYLAND_DISPLAY) the new
// application runs on Qt's "offscreen" platform, and "offscreen" is always the
// last fallback, so a missing or unreachable display never makes the call
// fail.
#pragma once

#include <QApplication>
#include <memory>
#include <string>

#include "platform/qt/qt_messages.h"

namespace platform {

// The platform plugin list handed to a QApplication that we create ("a;b"
// means: try a, then b). qpaPlatform, display and waylandDisplay are the
// values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, or null when unset.
std::string ChoosePlatformPlugins(const char* qpaPlatform, const char* display,
                                  const char* waylandDisplay);

class TApplicationGuard {
 public:
  TApplicationGuard();
  ~TApplicationGuard();
  TApplicationGuard(const TApplicationGuard&) = delete;
  TApplicationGuard& operator=(const TApplicationGuard&) = delete;

  // True when widgets can be created: a QApplication exists (the host's or
  // ours). False only when the host runs a Qt application without widgets
  // (a QCoreApplication or QGuiApplication), where no window can be shown.
  bool WidgetsAvailable() const;

  // True when this guard created the application (and will destroy it).
  bool CreatedApplication() const { return ownApplication_ != nullptr; }

 private:
  // Declared first: routes the messages of the application's start as well.
  TQtMessageScope messages_;
  std::unique_ptr<QApplication> ownApplication_;
};

}  // namespace platform
