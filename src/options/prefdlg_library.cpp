// Module initialiser of libPrefdlg.so: loading the library runs the shared
// start-up, unloading it the clean-up (which writes nothing). Its one export
// is RunSetup.
#include "prefdlg.h"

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

}  // namespace

int32_t RunSetup(void) {
  // The host's application, or one that lives for this call.
  const platform::TApplicationGuard application;
  // A host running Qt without widgets cannot show the dialog: nothing changed.
  if (!application.WidgetsAvailable()) return options::kModalCancel;
  return options::RunSetupDialog();
}
