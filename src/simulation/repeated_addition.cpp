#include "simulation/repeated_addition.h"

#include <cmath>

namespace simulation {

// Why this is exact. Let v lie in the binade [2^e, 2^(e+1)), whose doubles are
// the multiples p * u of u = 2^(e-52), and let the sum v + step still round to
// a value below 2^(e+1). Then fl(v + step) = u * RNE(p + step / u). Write
// step / u = q + f with q whole and 0 <= f < 1: the increment is q for
// f < 1/2 and q + 1 for f > 1/2, whatever p is. Only for f = 1/2 (a tie) does
// it depend on p: the result is the even one of p + q and p + q + 1, so after
// one addition inside the binade p is even, and from then on every increment
// is the even one of q and q + 1 and p stays even. Hence, after one addition
// made inside the binade, every further addition that ends inside it adds
// the same delta, and m of them add m * delta, exactly (the result is again a
// multiple of u in the binade). The additions that leave a binade, and the
// first one inside a new binade, are made as real additions.
double AddRepeatedly(double start, double step, int64_t count) {
  double v = start;
  while (count > 0) {
    const double next = v + step;
    --count;
    int exponentBefore = 0, exponentAfter = 0;
    std::frexp(v, &exponentBefore);
    std::frexp(next, &exponentAfter);
    const bool sameBinade = std::isnormal(v) && exponentBefore == exponentAfter;
    v = next;
    if (count == 0 || !sameBinade) continue;
    // v was reached by an addition inside its binade: the increment from v
    // on is constant while the sums stay below the binade's end.
    const double following = v + step;
    int exponentFollowing = 0;
    std::frexp(following, &exponentFollowing);
    if (exponentFollowing != exponentAfter) continue;
    const double delta = following - v;  // exact: both in one binade
    const double binadeEnd = std::ldexp(1.0, exponentAfter);
    const double unit = std::ldexp(1.0, exponentAfter - 53);
    // Whole units to the binade's end and per increment; both below 2^53.
    const int64_t unitsLeft = static_cast<int64_t>((binadeEnd - v) / unit);
    const int64_t unitsPerStep = static_cast<int64_t>(delta / unit);
    // The largest m with v + m * delta < binadeEnd.
    int64_t m = (unitsLeft - 1) / unitsPerStep;
    if (m > count) m = count;
    v += static_cast<double>(m) * delta;  // exact: a multiple of unit in the binade
    count -= m;
  }
  return v;
}

}  // namespace simulation
