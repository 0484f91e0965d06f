/* The export of libPrefdlg.so: show the modal "System Options" dialog.
 *
 * Call it on the thread that runs the host's Qt application, if there is one;
 * a process without a QApplication gets one for the duration of the call.
 * The dialog reads the settings file when it is first shown and writes it on
 * OK. Returns 1 when the user pressed OK, 2 when the dialog was cancelled or
 * closed. Without a display (the call would have to create its application
 * on Qt's offscreen platform, where nobody sees the dialog) it returns 2 at
 * once, changes nothing and says why on stderr; a host running its own
 * offscreen application still gets the dialog, to drive it itself. */
#ifndef TORVIX_PREFDLG_H
#define TORVIX_PREFDLG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

__attribute__((visibility("default"))) int32_t RunSetup(void);

typedef int32_t (*RunSetupFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
