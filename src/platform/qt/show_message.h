// The platform's simple modal message box: a text and an OK button, shown
// over the active window, returning when the user has closed it.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Shows the UTF-8 text modally. Does nothing when no QApplication exists.
void ShowMessage(const std::string& text);

// Replaces what ShowMessage does (tests record the texts instead of blocking
// in a modal loop). An empty handler restores the message box. Returns the
// handler that was installed before.
using TMessageHandler = std::function<void(const std::string&)>;
TMessageHandler SetMessageHandler(TMessageHandler handler);

}  // namespace platform
