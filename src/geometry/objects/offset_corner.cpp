#include "geometry/objects/offset_corner.h"

#include <cmath>

#include "geometry/objects/arc.h"
#include "geometry/objects/line.h"
#include "shared/numerics.h"

namespace objects {

namespace {

double PlanarDistance(const TPoint3F& p, const TPoint2D& q) {
  return shared::Dist2D(p.x, p.y, q.x, q.y);
}

}  // namespace

void JoinOffsetCorner(TCommonGraphObj& self, bool isFirst, TCommonGraphObj& next, double d,
                      TPoint3F& joint, TPoint3F& corner,
                      std::unique_ptr<TCommonGraphObj>& offsetSelf,
                      std::unique_ptr<TCommonGraphObj>& bridge) {
  bridge.reset();
  // Lines and arcs always have an offset copy.
  self.Offset(offsetSelf, d);
  std::unique_ptr<TCommonGraphObj> nextOffset;
  next.Offset(nextOffset, d);

  if (!nextOffset) {
    if (!isFirst) offsetSelf->SetStartPoint(joint);
    corner = offsetSelf->EndPoint;
    joint = corner;
    return;
  }

  TPoint2D p1, p2;
  int32_t count = 0;
  if (auto* arc = dynamic_cast<TCommonArc*>(offsetSelf.get())) {
    nextOffset->IntersectArc(*arc, p1, count, p2);
  } else if (auto* line = dynamic_cast<TCommonLine*>(offsetSelf.get())) {
    nextOffset->IntersectLine(*line, p1, count, p2);
  }

  const double reach = kCornerReach * std::fabs(d);
  const TPoint3F selfEnd = offsetSelf->EndPoint;
  if (count == 2 && !(PlanarDistance(selfEnd, p2) <= reach)) {
    count = 1;
    p2 = p1;
  }
  if (count >= 1 && !(PlanarDistance(selfEnd, p1) <= reach)) {
    --count;
    p1 = p2;
  }

  // The copy starts at the previous corner; intersected before it moved.
  if (!isFirst) offsetSelf->SetStartPoint(joint);
  const float z = self.StartPoint.z;
  switch (count) {
    case 0:
      bridge = std::make_unique<TCommonLine>(offsetSelf->EndPoint, self.Id, nextOffset->StartPoint);
      corner = nextOffset->StartPoint;
      break;
    case 1:
      corner = {static_cast<float>(p1.x), static_cast<float>(p1.y), z};
      offsetSelf->SetEndPoint(corner);
      break;
    default: {
      const TPoint2D mid{(selfEnd.x + static_cast<double>(nextOffset->StartPoint.x)) / 2,
                         (selfEnd.y + static_cast<double>(nextOffset->StartPoint.y)) / 2};
      const double d1 = shared::Dist2D(p1.x, p1.y, mid.x, mid.y);
      const double d2 = shared::Dist2D(p2.x, p2.y, mid.x, mid.y);
      const TPoint2D& nearer = d1 < d2 ? p1 : p2;
      corner = {static_cast<float>(nearer.x), static_cast<float>(nearer.y), z};
      offsetSelf->SetEndPoint(corner);
      break;
    }
  }
  joint = corner;
}

}  // namespace objects
