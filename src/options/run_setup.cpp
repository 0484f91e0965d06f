#include "options/run_setup.h"

#include <QEvent>
#include <QEventLoop>
#include <memory>

#include "options/sys_dlg.h"

namespace options {

namespace {

TSysDlg* runningDialog = nullptr;

// Hides the dialog (which restores the current directory) and clears the
// module-wide reference when the call ends, however it ends.
struct TDialogReference {
  explicit TDialogReference(TSysDlg* dialog) { runningDialog = dialog; }
  ~TDialogReference() {
    if (runningDialog->isVisible()) runningDialog->hide();
    runningDialog = nullptr;
  }
  TDialogReference(const TDialogReference&) = delete;
  TDialogReference& operator=(const TDialogReference&) = delete;
};

// Ends the modal loop when the dialog is hidden, however that happens.
class THideWatcher : public QObject {
 public:
  explicit THideWatcher(QEventLoop& loop) : loop_(loop) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide) loop_.quit();
    return QObject::eventFilter(watched, event);
  }

 private:
  QEventLoop& loop_;
};

}  // namespace

TSysDlg* SysDlg() { return runningDialog; }

int32_t RunSetupDialog() {
  // A top-level window: Qt widgets cannot be children of the application
  // object, so the call owns the dialog and destroys it before it returns.
  const auto dialog = std::make_unique<TSysDlg>();
  const TDialogReference reference(dialog.get());
  // Our own modal loop rather than QDialog::exec, which would leave the
  // dialog pointing at its finished loop when an exception ends it.
  QEventLoop loop;
  THideWatcher watcher(loop);
  dialog->installEventFilter(&watcher);
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->show();
  // A dialog closed while it was being shown needs no loop.
  if (dialog->isVisible()) loop.exec(QEventLoop::DialogExec);
  dialog->removeEventFilter(&watcher);
  return dialog->result() == kModalOk ? kModalOk : kModalCancel;
}

}  // namespace options
