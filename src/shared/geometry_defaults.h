// Geometry defaults and the default records of a toolpath group; set once
// during a library's start-up and constant afterwards.
#pragma once

#include "shared/geometry_types.h"
#include "shared/group_records.h"

namespace shared {

// The empty bounding box: extending it with anything yields that thing.
extern TPoint3F EmptyBoxMin;  // (1e30, 1e30, 1e30)
extern TPoint3F EmptyBoxMax;  // (-1e30, -1e30, -1e30)
extern TPoint3F OriginPoint;  // (0, 0, 0)
// Marks a point as not found yet.
extern TPoint3D FarPoint;  // (1e30, 1e30, 1e30)

// Copied by a group read from an old toolpath file or created empty.
extern TGroupParameters DefaultGroupParameters;
extern TToolRecord DefaultGroupTool;

void InitGeometryDefaults();

}  // namespace shared
