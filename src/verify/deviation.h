// The cut against the part, sample by sample: deviation = cut height - part
// height. Below -tolerance the program cut into the part (a gouge); above
// +tolerance material that was meant to go is still there (excess).
#pragma once

#include <cstdint>
#include <span>

#include "verify/findings.h"
#include "verify/part_raster.h"

namespace verify {

enum class TDeviationClass { Gouge, Within, Excess };

// max(0.01 mm, half a cell).
double DefaultTolerance(double cell);

TDeviationClass ClassifyDeviation(double deviation, double tolerance);

// Fills findings.Gouges (one per line: its deepest sample and its area,
// deepest first, then by line) and findings.Excess from the cut and part
// heights of the grid. lines holds the line that left each sample, or is
// empty, when every gouge is given line 0. Sample areas are Cell squared.
void MeasureDeviations(std::span<const float> cut, const TPartSurface& part,
                       std::span<const int32_t> lines, const TSampleGrid& grid, double tolerance,
                       TVerifyFindings& findings);

}  // namespace verify
