#include "gcode/program_summary.h"

#include <algorithm>

namespace gcode {

namespace {

void Extend(TBox3D& box, const TPoint3D& lo, const TPoint3D& hi) {
  box.Min = {std::min(box.Min.x, lo.x), std::min(box.Min.y, lo.y), std::min(box.Min.z, lo.z)};
  box.Max = {std::max(box.Max.x, hi.x), std::max(box.Max.y, hi.y), std::max(box.Max.z, hi.z)};
}

TBox3D EmptyBox() { return {{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}}; }

}  // namespace

bool ProgramExtents(const TMotionList& motions, TBox3D& box) {
  box = EmptyBox();
  for (const TMotion& motion : motions) Extend(box, motion.BoxMin, motion.BoxMax);
  return !motions.empty();
}

bool AutoStockBox(const TMotionList& motions, double largestToolRadius, TBox3D& box) {
  const bool anyBelowZero =
      std::any_of(motions.begin(), motions.end(), [](const TMotion& m) { return m.BoxMin.z < 0; });
  TBox3D cut = EmptyBox();
  bool any = false;
  for (const TMotion& motion : motions) {
    const bool cuts = anyBelowZero ? motion.BoxMin.z < 0 : !motion.Rapid;
    if (!cuts) continue;
    Extend(cut, motion.BoxMin, motion.BoxMax);
    any = true;
  }
  if (!any) return false;
  double lowest = cut.Min.z;
  for (const TMotion& motion : motions) lowest = std::min(lowest, motion.BoxMin.z);
  const double growX = largestToolRadius, growY = largestToolRadius;
  TPoint3D lo{cut.Min.x - growX, cut.Min.y - growY, 0};
  TPoint3D hi{cut.Max.x + growX, cut.Max.y + growY, 0};
  const double marginX = (hi.x - lo.x) * kStockMargin, marginY = (hi.y - lo.y) * kStockMargin;
  lo.x -= marginX;
  hi.x += marginX;
  lo.y -= marginY;
  hi.y += marginY;
  hi.z = anyBelowZero ? 0 : cut.Max.z;
  lo.z = lowest - kStockFloorDepth;
  box = {lo, hi};
  return true;
}

}  // namespace gcode
