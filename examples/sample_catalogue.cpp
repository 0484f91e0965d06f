#include "sample_catalogue.h"

namespace examples {

namespace {

// Every stock has its top at z = 0, the part zero of all four toolpaths.
// The counts are equal, so Y governs: the cell is 2 × (Y extent) / count
// (0.28, 0.25, 0.1 and 0.1 mm).
constexpr TSample kSamples[] = {
    {"pocket.sim",
     "pocket with two islands, flat end mills, two step-downs",
     {0, 0, -20},
     {100, 70, 0},
     500,
     500,
     BuildPocketSample},
    {"raster.sim",
     "3D raster finish of a hill by a ball-nose mill",
     {0, 0, -12},
     {80, 60, 0},
     480,
     480,
     BuildRasterSample},
    {"engraving.sim",
     "lettering and a scroll border engraved with a V-shaped tool",
     {0, 0, -10},
     {90, 40, 0},
     800,
     800,
     BuildEngravingSample},
    {"nameplate-v4.sim",
     "version 4 file: a nameplate cut with the default tool",
     {0, 0, -5},
     {60, 22, 0},
     440,
     440,
     BuildNameplateSample},
};

}  // namespace

std::span<const TSample> Samples() { return kSamples; }

}  // namespace examples
