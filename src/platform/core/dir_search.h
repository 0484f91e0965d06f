// Directory search for a wildcard pattern such as "*.ppc".
#pragma once

#include <string>
#include <vector>

namespace platform {

// Names (without directory) of the ordinary files in dir that match pattern
// ("*" any run of characters, "?" one character, letters without regard to
// case). Hidden (dot) files and everything that is not an ordinary file are
// skipped. Sorted case-insensitively, ties by byte order. A missing or
// unreadable directory gives an empty list.
std::vector<std::string> FindFiles(const std::string& dir, const std::string& pattern);

// Whether name matches pattern under the rules of FindFiles.
bool MatchesPattern(const std::string& name, const std::string& pattern);

}  // namespace platform
