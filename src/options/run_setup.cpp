#include "options/run_setup.h"

#include <memory>

#include "options/sys_dlg.h"

namespace options {

namespace {

TSysDlg* runningDialog = nullptr;

// Clears the module-wide reference when the call ends, however it ends.
struct TDialogReference {
  explicit TDialogReference(TSysDlg* dialog) { runningDialog = dialog; }
  ~TDialogReference() { runningDialog = nullptr; }
  TDialogReference(const TDialogReference&) = delete;
  TDialogReference& operator=(const TDialogReference&) = delete;
};

}  // namespace

TSysDlg* SysDlg() { return runningDialog; }

int32_t RunSetupDialog() {
  // A top-level window: Qt widgets cannot be children of the application
  // object, so the call owns the dialog and destroys it before it returns.
  const auto dialog = std::make_unique<TSysDlg>();
  const TDialogReference reference(dialog.get());
  dialog->setModal(true);
  return dialog->exec() == kModalOk ? kModalOk : kModalCancel;
}

}  // namespace options
