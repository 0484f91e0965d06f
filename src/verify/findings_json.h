// The findings as the JSON report of `simhost verify --report`:
// { "units": "mm", "cell", "tolerance", "gouges": [...], "excess": {...},
//   "collisions": [...], "air": {...}, "tools": [...] }.
// Without a part, "gouges" is empty and "excess" is null.
#pragma once

#include <string>

#include "verify/findings.h"

namespace verify {

// The report text, indented by two, ending in a newline.
std::string FindingsJson(const TVerifyFindings& findings);

}  // namespace verify
