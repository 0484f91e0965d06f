// Running the options dialog for one call of the library's export.
#pragma once

#include <cstdint>

namespace options {

class TSysDlg;

// The dialog of the running call, null outside a call.
TSysDlg* SysDlg();

// Creates the dialog, shows it modally and destroys it on every way out,
// also when the modal loop ends by an exception. A QApplication must exist.
// Returns kModalOk (1) after OK, kModalCancel (2) after Cancel or closing
// the window.
int32_t RunSetupDialog();

}  // namespace options
