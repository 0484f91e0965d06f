#include <QApplication>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "commands.h"
#include "dialog_driver.h"
#include "library_loader.h"
#include "platform/qt/application_guard.h"
#include "platform/qt/qt_messages.h"
#include "prefdlg.h"

namespace prefhost {

namespace {

struct RunSetupOptions {
  // Without a button nobody drives the dialog: the user answers it.
  QString button;
  QString screenshotDir;
};

int CallRunSetup(const LoadedLibrary& library) {
  const auto runSetup = reinterpret_cast<RunSetupFunction>(library.Symbol("RunSetup"));
  if (runSetup == nullptr) {
    std::cerr << "prefhost: " << kLibraryName << " has no RunSetup\n";
    return -1;
  }
  const int32_t result = runSetup();
  std::cout << "modal result: " << result << "\n";
  return result;
}

int RunDialog(const RunSetupOptions& options) {
  // Loaded first so that it is unloaded only after our application is gone.
  const LoadedLibrary library;
  if (!library.Loaded()) {
    std::cerr << "prefhost: " << library.Error() << "\n";
    return kExitFailed;
  }
  if (options.button.isEmpty()) {
    // Like a host without Qt: the library brings its own application.
    return CallRunSetup(library) < 0 ? kExitFailed : kExitDone;
  }
  // Like a Qt host: our application, which lets us drive the dialog.
  const std::string plugins = platform::ChoosePlatformPlugins(
      std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
  qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(plugins));
  // Qt's messages go as the library's would (TORVIX_QT_MESSAGES).
  const platform::TQtMessageScope messages;
  int argc = 1;
  char programName[] = "prefhost";
  char* argv[] = {programName, nullptr};
  QApplication application(argc, argv);
  DialogDriver driver(options.button, options.screenshotDir);
  const int result = CallRunSetup(library);
  // Deliver what the dialog posted while its library is still loaded.
  QCoreApplication::sendPostedEvents();
  if (result < 0 || !driver.Succeeded()) return kExitFailed;
  return kExitDone;
}

}  // namespace

int RunSetupCommand(const Arguments& args) {
  if (!args.empty()) return kExitBadArguments;
  // Without a display the library refuses at once and says why.
  return RunDialog({});
}

int RunSetupAuto(const Arguments& args) {
  if (args.size() == 1 && args[0] == "ok") return RunDialog({QStringLiteral("OKBitBtn"), {}});
  if (args.size() == 1 && args[0] == "cancel")
    return RunDialog({QStringLiteral("CancelBitBtn"), {}});
  std::cerr << "usage: prefhost --auto ok|cancel\n";
  return kExitBadArguments;
}

int RunSetupScreenshot(const Arguments& args) {
  if (args.size() == 1 && !args[0].empty())
    return RunDialog({QStringLiteral("CancelBitBtn"), QString::fromStdString(args[0])});
  std::cerr << "usage: prefhost --screenshot DIR\n";
  return kExitBadArguments;
}

}  // namespace prefhost
