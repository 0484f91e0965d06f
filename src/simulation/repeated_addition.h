// The value that a loop "for (v = start; ...; v += step)" holds after a given
// number of additions, found without making them one by one, so that a sweep
// can begin at the first of its steps that can touch the stock and still
// take the very same positions.
#pragma once

#include <cstdint>

namespace simulation {

// start + step + step + ... (count additions, each rounded to double), for
// finite, non-negative start and positive step, exactly as the loop would
// give it. Costs about three real additions per binade that the sum passes.
double AddRepeatedly(double start, double step, int64_t count);

}  // namespace simulation
