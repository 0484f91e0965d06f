// The cut stock against the design part: the part is rasterised on the
// stock's own grid and every sample's deviation measured.
#pragma once

#include <cstdint>
#include <span>

#include "shared/geometry_types.h"
#include "simulation/stock.h"
#include "verify/findings.h"
#include "verify/part_mesh.h"
#include "verify/part_raster.h"

namespace verify {

TSampleGrid GridOfStock(const simulation::TStock& stock);

// Linear deflection for triangulating a part's faces on a grid of this cell:
// a quarter of a cell, so that the triangles stay well inside the tolerance.
double PartDeflection(double cell);

// Fills findings' gouges, excess, cell, tolerance and HasPart. lines holds
// the line that left each sample (empty: every gouge is line 0).
void CompareWithPart(const simulation::TStock& stock, const TPartMesh& part,
                     const shared::TPoint3D& offset, double tolerance,
                     std::span<const int32_t> lines, TVerifyFindings& findings);

}  // namespace verify
