// The colours of deviation from the part, for pictures and the viewer:
// gouges red, within tolerance green, excess blue. Within each side the
// colour darkens from the tolerance out to the range, so that the worst
// places stand out; beyond the range it stays at its darkest.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "verify/part_raster.h"

namespace verify {

using TRgb = std::array<uint8_t, 3>;

// Colour of a sample whose cut lies deviation mm above the part (negative:
// below). range (at least the tolerance) is where the colour saturates.
TRgb DeviationColour(double deviation, double tolerance, double range);

// A range for a legend: the largest |deviation| found, at least twice the
// tolerance, so that the tolerance band keeps its place on the scale.
double DeviationRange(double largestDeviation, double tolerance);

struct TLegendStop {
  double Deviation = 0;  // mm
  TRgb Colour{};
};

// The legend from -range to +range, top (excess) first: the ends, the
// tolerance's edges on both sides, and 0.
std::vector<TLegendStop> DeviationLegend(double tolerance, double range);

// The colour of every sample of a cut against the part's surface, in the
// samples' order, with the range they are scaled to (DeviationRange of the
// largest deviation found): what a picture or a viewer lays over the stock.
struct TDeviationColours {
  std::vector<TRgb> Colours;
  double Range = 0;
};
TDeviationColours DeviationColours(std::span<const float> cut, const TPartSurface& part,
                                   double tolerance);

}  // namespace verify
