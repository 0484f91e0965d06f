// Where Qt's messages go while one of our calls runs.
//
// A C host cannot install a Qt message handler, so the libraries read the
// environment variable TORVIX_QT_MESSAGES at every call:
//   unset or empty  Qt's messages go where they would go anyway (the host's
//                   handler, else standard error);
//   "off"           they are dropped, fatal ones excepted;
//   anything else   the name of a file they are appended to, one a line.
// In every case Qt's note about an unset XDG_RUNTIME_DIR is dropped: it
// concerns the desktop session, not the call, and a host cannot act on it.
#pragma once

#include <QtGlobal>
#include <string>

namespace platform {

inline constexpr char kQtMessagesVariable[] = "TORVIX_QT_MESSAGES";

// What a message is done with, for the value of TORVIX_QT_MESSAGES.
enum class QtMessageRoute { kPassOn, kDrop, kAppendToFile };
QtMessageRoute RouteOf(const char* setting);

// True for the messages that are dropped whatever the setting.
bool IsNoiseMessage(const QString& message);

// Installs the handler for its lifetime and puts the previous one back at
// the end, so that nothing of ours stays installed once a call returns (the
// library may be unloaded afterwards). Scopes nest.
class TQtMessageScope {
 public:
  TQtMessageScope();
  ~TQtMessageScope();
  TQtMessageScope(const TQtMessageScope&) = delete;
  TQtMessageScope& operator=(const TQtMessageScope&) = delete;

 private:
  QtMessageHandler previous_;
};

}  // namespace platform
