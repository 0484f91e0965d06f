#include "gcode/motion.h"

#include <algorithm>

namespace gcode {

TMotion TMotionList::operator[](size_t i) const {
  const TMotionRecord& record = records_[i];
  TMotion motion;
  motion.Rapid = record.Rapid;
  motion.Line = record.Line;
  motion.Tool = record.Tool;
  motion.From = From(i);
  motion.To = record.To;
  motion.Minutes = record.Minutes;
  if (record.Arc >= 0) {
    const TArcShape& arc = arcs_[size_t(record.Arc)];
    motion.Kind = TMotion::TKind::Arc;
    motion.Bulge = arc.Bulge;
    motion.BoxMin = arc.BoxMin;
    motion.BoxMax = arc.BoxMax;
    return motion;
  }
  const TPoint3D& from = motion.From;
  const TPoint3D& to = record.To;
  motion.BoxMin = {std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)};
  motion.BoxMax = {std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)};
  return motion;
}

void TMotionList::AddLine(const TMotionRecord& record) {
  records_.push_back(record);
  records_.back().Arc = -1;
}

void TMotionList::AddArc(const TMotionRecord& record, const TArcShape& shape) {
  arcs_.push_back(shape);
  records_.push_back(record);
  records_.back().Arc = int32_t(arcs_.size() - 1);
}

void TMotionList::clear() {
  records_.clear();
  arcs_.clear();
}

}  // namespace gcode
