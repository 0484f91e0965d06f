#include "depth_ramp.h"

#include <algorithm>
#include <cmath>

namespace simhost {

Rgb DepthColour(double fraction) {
  // Evenly spaced stops, lightest first, so that a deeper cut always reads
  // darker, also in grey print.
  static constexpr Rgb kStops[] = {{253, 231, 37}, {134, 213, 73}, {42, 176, 127},
                                   {37, 133, 142}, {62, 88, 150},  {84, 52, 138}};
  constexpr int kLast = int(std::size(kStops)) - 1;
  const double t = std::clamp(fraction, 0.0, 1.0) * kLast;
  const int i = std::min(int(t), kLast - 1);
  const double w = t - i;
  Rgb rgb{};
  for (int k = 0; k < 3; ++k) {
    rgb[k] = uint8_t(std::lround(kStops[i][k] * (1 - w) + kStops[i + 1][k] * w));
  }
  return rgb;
}

double NiceStep(double range, int marks) {
  if (!(range > 0) || marks < 1) return 1;
  const double raw = range / marks;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

}  // namespace simhost
