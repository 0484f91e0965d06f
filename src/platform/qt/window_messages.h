// Posting a private window message to every top-level window of the process,
// as the host expects after the shared settings changed. A message arrives as
// a TWindowMessageEvent whose type() is the message number.
#pragma once

#include <QEvent>

namespace platform {

// User-message base (0x0400) plus 1115: "the settings file has changed".
inline constexpr int kSettingsChangedMessage = 0x085B;

class TWindowMessageEvent : public QEvent {
 public:
  explicit TWindowMessageEvent(int message) : QEvent(static_cast<QEvent::Type>(message)) {}
};

// Queues the message for every top-level widget; returns at once without
// waiting for any of them to handle it. Returns how many were addressed.
int PostMessageToTopLevelWindows(int message);

}  // namespace platform
