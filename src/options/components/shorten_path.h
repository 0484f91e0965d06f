// Shortens a path for a status line by replacing its middle folders with "...".
#pragma once

#include <string>

namespace components {

// A path (UTF-8) of at most limit characters, or of one or two parts, is returned as
// it is. Otherwise its second part becomes "..." and further parts after it
// are dropped while the result is longer than limit and more than three
// parts remain.
std::string ShortenPath(const std::string& path, char separator, size_t limit = 35);

}  // namespace components
