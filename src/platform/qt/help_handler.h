// Application help: the help file of the application and a replaceable
// handler that shows a topic of it.
#pragma once

#include <functional>
#include <string>

namespace platform {

// The application's help file, a system-style name ("\" or "/" separators).
void SetApplicationHelpFile(const std::string& fileName);

// Shows topic of helpFile; true when help was shown.
using THelpHandler = std::function<bool(const std::string& helpFile, const std::string& topic)>;

// Replaces the handler; an empty one restores the default. Returns the
// handler installed before (empty for the default).
THelpHandler SetHelpHandler(THelpHandler handler);

// The default handler: opens helpFile with the desktop's viewer when the file
// exists. The viewer is given the file only; it has no notion of topics.
bool OpenHelpFileWithDesktop(const std::string& helpFile, const std::string& topic);

// Hands the application's help file and topic to the current handler.
bool ShowHelpTopic(const std::string& topic);

}  // namespace platform
