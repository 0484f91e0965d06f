// The directory of the running program, which holds the language files.
#pragma once

#include <string>

namespace platform {

// Directory of the running program with a trailing "/"; "./" when it cannot
// be found.
std::string ExePath();

// text with every "%EXEPath%" replaced by ExePath().
std::string ExpandExePath(const std::string& text);

}  // namespace platform
