// Small scalar helpers of the geometry kernel.
#pragma once

#include <cstdint>

namespace kernel {

// a when b < a, else b.
int32_t MaxInteger(int32_t a, int32_t b);
// a when a > b, else b (the second argument on a tie).
double MaxOf(double a, double b);
// a when a < b, else b (the second argument on a tie).
double MinOf(double a, double b);
// sin x / cos x.
double SafeTan(double x);

}  // namespace kernel
