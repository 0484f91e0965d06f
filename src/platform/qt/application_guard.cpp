#include "platform/qt/application_guard.h"

#include <cstdlib>

#include "platform/qt/form_font.h"

namespace platform {

namespace {

bool IsSet(const char* value) { return value != nullptr && *value != '\0'; }

// QApplication keeps references to argc and argv for its whole life.
int gArgc = 0;
char gProgramName[] = "torvix";
char gPlatformOption[] = "-platform";
std::string gPlatformList;
char* gArgv[4] = {};

}  // namespace

std::string ChoosePlatformPlugins(const char* qpaPlatform, const char* display,
                                  const char* waylandDisplay) {
  const std::string fallback = "offscreen";
  if (IsSet(qpaPlatform)) {
    const std::string chosen = qpaPlatform;
    return chosen == fallback ? chosen : chosen + ";" + fallback;
  }
  std::string list;
  if (IsSet(waylandDisplay)) list += "wayland;";
  if (IsSet(display)) list += "xcb;";
  return list + fallback;
}

TApplicationGuard::TApplicationGuard() {
  if (QCoreApplication::instance() == nullptr) {
    gPlatformList = ChoosePlatformPlugins(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                          std::getenv("WAYLAND_DISPLAY"));
    gArgc = 3;
    gArgv[0] = gProgramName;
    gArgv[1] = gPlatformOption;
    gArgv[2] = gPlatformList.data();
    gArgv[3] = nullptr;
    ownApplication_ = std::make_unique<QApplication>(gArgc, gArgv);
  }
  if (WidgetsAvailable()) InstallFontSubstitutes();
}

TApplicationGuard::~TApplicationGuard() = default;

bool TApplicationGuard::WidgetsAvailable() const {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace platform
