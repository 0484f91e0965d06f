// Rows of text cells printed in aligned columns, two blanks apart.
#pragma once

#include <string>
#include <vector>

namespace simhost {

using TextRow = std::vector<std::string>;

// Every column as wide as its widest cell (counted in UTF-8 characters); no
// trailing blanks.
std::string AlignedColumns(const std::vector<TextRow>& rows);

}  // namespace simhost
