/* The export of libPrefdlg.so: show the modal "System Options" dialog.
 *
 * Call it on the thread that runs the host's Qt application, if there is one;
 * a process without a QApplication gets one for the duration of the call.
 * The dialog reads the settings file when it is first shown and writes it on
 * OK, then posts the settings-changed event (kSettingsChangedEvent) to every
 * top-level widget of the process. Returns 1 when the user pressed OK, 2 when
 * the dialog was cancelled or closed. Without a display (the call would have
 * to create its application on Qt's offscreen platform, where nobody sees the
 * dialog) it returns 2 at once, changes nothing and says why on stderr; a host
 * running its own offscreen application still gets the dialog, to drive it
 * itself. docs/hosting.md tells a host more. */
#ifndef TORVIX_PREFDLG_H
#define TORVIX_PREFDLG_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The type of the QEvent posted to every top-level widget after OK has
 * written the settings: a host reads its settings again when it arrives. */
enum { kSettingsChangedEvent = 0x085B };

__attribute__((visibility("default"))) int32_t RunSetup(void);

typedef int32_t (*RunSetupFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
