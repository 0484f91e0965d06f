// Module initialiser of libPrefdlg.so: loading the library runs the shared
// start-up, unloading it the clean-up (which writes nothing). Its one export
// is RunSetup.
#include "prefdlg.h"

#include <QGuiApplication>
#include <iostream>

#include "options/run_setup.h"
#include "options/sys_dlg.h"
#include "platform/qt/application_guard.h"
#include "shared/library_startup.h"

namespace {

struct PrefdlgModule {
  PrefdlgModule() { shared::StartLibrary(); }
  ~PrefdlgModule() { shared::StopLibrary(); }
};

PrefdlgModule prefdlgModule;

// Platforms that show no window to anybody.
bool ShowsNothing(const QString& platformName) {
  return platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal");
}

}  // namespace

int32_t RunSetup(void) {
  // The host's application, or one that lives for this call.
  const platform::TApplicationGuard application;
  // A host running Qt without widgets cannot show the dialog: nothing changed.
  if (!application.WidgetsAvailable()) return options::kModalCancel;
  // An application of our own that found no display: nobody could see the
  // dialog, let alone answer it, and the call would never return. A host
  // that runs its own offscreen application drives the dialog itself.
  if (application.CreatedApplication() && ShowsNothing(QGuiApplication::platformName())) {
    std::cerr
        << "RunSetup: no display to show the \"System Options\" dialog on (neither DISPLAY nor "
           "WAYLAND_DISPLAY names one that can be reached); nothing was changed\n";
    return options::kModalCancel;
  }
  return options::RunSetupDialog();
}
