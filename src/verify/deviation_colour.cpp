#include "verify/deviation_colour.h"

#include <algorithm>
#include <cmath>

#include "verify/deviation.h"

namespace verify {

namespace {

constexpr TRgb kWithin{76, 175, 80};
constexpr TRgb kGougeLight{244, 143, 130}, kGougeDark{183, 28, 28};
constexpr TRgb kExcessLight{130, 177, 244}, kExcessDark{21, 67, 160};

TRgb Mix(const TRgb& from, const TRgb& to, double t) {
  TRgb rgb{};
  for (size_t k = 0; k < 3; ++k) rgb[k] = uint8_t(std::lround(from[k] * (1 - t) + to[k] * t));
  return rgb;
}

}  // namespace

TRgb DeviationColour(double deviation, double tolerance, double range) {
  const TDeviationClass kind = ClassifyDeviation(deviation, tolerance);
  if (kind == TDeviationClass::Within) return kWithin;
  const double span = std::max(range, tolerance) - tolerance;
  const double beyond = std::fabs(deviation) - tolerance;
  const double t = span > 0 ? std::clamp(beyond / span, 0.0, 1.0) : 1.0;
  return kind == TDeviationClass::Gouge ? Mix(kGougeLight, kGougeDark, t)
                                        : Mix(kExcessLight, kExcessDark, t);
}

double DeviationRange(double largestDeviation, double tolerance) {
  return std::max(std::fabs(largestDeviation), 2 * tolerance);
}

TDeviationColours DeviationColours(std::span<const float> cut, const TPartSurface& part,
                                   double tolerance) {
  double largest = 0;
  ForEachDeviation(cut, part, [&](size_t, double deviation) {
    largest = std::max(largest, std::fabs(deviation));
  });
  TDeviationColours result;
  result.Range = DeviationRange(largest, tolerance);
  result.Colours.resize(std::min(cut.size(), part.Low.size()));
  ForEachDeviation(cut, part, [&](size_t i, double deviation) {
    result.Colours[i] = DeviationColour(deviation, tolerance, result.Range);
  });
  return result;
}

std::vector<TLegendStop> DeviationLegend(double tolerance, double range) {
  range = std::max(range, tolerance);
  std::vector<TLegendStop> stops;
  for (const double deviation : {range, tolerance, 0.0, -tolerance, -range}) {
    if (!stops.empty() && stops.back().Deviation == deviation) continue;
    // The tolerance's edges take the colour just outside the band.
    const double shown = deviation == tolerance    ? std::nextafter(tolerance, range + 1)
                         : deviation == -tolerance ? std::nextafter(-tolerance, -range - 1)
                                                   : deviation;
    stops.push_back({deviation, DeviationColour(shown, tolerance, range)});
  }
  return stops;
}

}  // namespace verify
