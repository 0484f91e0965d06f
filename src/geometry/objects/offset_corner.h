// One step of an offset chain, shared by lines and arcs: offsets an entity
// and the one after it and joins the two offsets at a corner.
#pragma once

#include <memory>

#include "geometry/objects/graph_obj.h"

namespace objects {

// Intersection points farther than this many offset distances from the end
// of the offset copy are not taken as its corner.
inline constexpr double kCornerReach = 20;

// The offset copy is intersected according to its own class (an arc offsets
// to an arc, a line or an arc handled as its chord to a line). The reach is
// measured with |D|, so negative offsets find their corners too. When Next
// cannot be offset, the copy ends where it ends and no bridge is made.
void JoinOffsetCorner(TCommonGraphObj& self, bool isFirst, TCommonGraphObj& next, double d,
                      TPoint3F& joint, TPoint3F& corner,
                      std::unique_ptr<TCommonGraphObj>& offsetSelf,
                      std::unique_ptr<TCommonGraphObj>& bridge);

}  // namespace objects
