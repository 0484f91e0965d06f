// System-style file names on Linux: "\" and "/" both separate, doubled
// separators are harmless, and a name that does not exist as spelled is
// looked up component by component without regard to case.
#pragma once

#include <string>

#include "platform/core/ascii_case.h"

namespace platform {

// The native path for a system-style name. Existing components keep their
// spelling; a component that does not exist as spelled takes the spelling of
// a directory entry that matches it case-insensitively (the first in name
// order); the components from the first one without any match on are kept as
// spelled, so the result names a file that may be created.
std::string NativePath(const std::string& name);

// dir followed by one backslash and name, whether or not dir already ends
// with a separator (the doubled separator is harmless).
std::string JoinFileName(const std::string& dir, const std::string& name);

}  // namespace platform
