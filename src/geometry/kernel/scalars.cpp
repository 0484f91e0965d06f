#include "geometry/kernel/scalars.h"

#include <cmath>

namespace kernel {

int32_t MaxInteger(int32_t a, int32_t b) { return b < a ? a : b; }

double MaxOf(double a, double b) { return a > b ? a : b; }

double MinOf(double a, double b) { return a < b ? a : b; }

// The cosine of a double is never exactly 0 (no double is an odd multiple
// of pi/2), so the quotient needs no guard for a zero cosine.
double SafeTan(double x) { return std::sin(x) / std::cos(x); }

}  // namespace kernel
