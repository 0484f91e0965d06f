#include "gcode/motion_sink.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "gcode/gcode_error.h"

namespace gcode {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int64_t kMaxArcPieces = 1'000'000;

void Extend(TPoint3D& boxMin, TPoint3D& boxMax, const TPoint3D& p) {
  boxMin = {std::min(boxMin.x, p.x), std::min(boxMin.y, p.y), std::min(boxMin.z, p.z)};
  boxMax = {std::max(boxMax.x, p.x), std::max(boxMax.y, p.y), std::max(boxMax.z, p.z)};
}

std::string ArcName(const TArcPath& arc) { return GCodeName(arc.Clockwise ? kG2 : kG3); }

}  // namespace

bool InRange(const TPoint3D& p) {
  for (const double v : {p.x, p.y, p.z}) {
    if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
  }
  return true;
}

void TMotionRecorder::Traverse(const TPoint3D& to, const TMoveSource& source) {
  const TPoint3D from = position_;
  AddLine(to, TMoveKind::Rapid, source);
  if (from != to) totals_.RapidLength += std::hypot(to.x - from.x, to.y - from.y, to.z - from.z);
}

void TMotionRecorder::Feed(const TPoint3D& to, const TMoveSource& source) {
  const TPoint3D from = position_;
  AddLine(to, TMoveKind::Cut, source);
  if (from == to) return;
  const double length = std::hypot(to.x - from.x, to.y - from.y, to.z - from.z);
  totals_.FeedLength += length;
  motions_.SetMinutes(motions_.size() - 1, CountFeed(length, source.Feed));
}

void TMotionRecorder::Dwell(double seconds, const TMoveSource&) { totals_.DwellSeconds += seconds; }

double TMotionRecorder::CountFeed(double length, const TFeedRate& feed) {
  double minutes = 0;
  switch (feed.Mode) {
    case TFeedMode::InverseTime:
      minutes = 1.0 / feed.Rate;
      break;
    case TFeedMode::UnitsPerRevolution:
      if (feed.Spindle > 0) minutes = length / (feed.Rate * feed.Spindle);
      break;
    case TFeedMode::UnitsPerMinute:
      minutes = length / feed.Rate;
      break;
  }
  totals_.FeedMinutes += minutes;
  return minutes;
}

void TMotionRecorder::Arc(const TArcPath& arc, const TMoveSource& source) {
  // The whole arc counts once, whatever it is cut as.
  const double length = arc.Length();
  totals_.FeedLength += length;
  const double minutes = CountFeed(length, source.Feed);
  const size_t first = motions_.size();
  AddArcPieces(arc, source);
  // Its pieces share its time evenly: they are equal parts of its sweep.
  for (size_t i = first; i < motions_.size(); ++i)
    motions_.SetMinutes(i, minutes / double(motions_.size() - first));
}

void TMotionRecorder::AddArcPieces(const TArcPath& arc, const TMoveSource& source) {
  if (arc.IsFlatInXY()) {
    const double sweep = arc.Sweep;
    const int64_t pieces = std::max<int64_t>(1, int64_t(std::ceil(std::fabs(sweep) / kPi - 1e-9)));
    if (pieces > kMaxArcPieces)
      throw EGcodeError{source.Line, ArcName(arc) + " arc has too many turns"};
    const double r = std::max(arc.StartRadius, arc.EndRadius);
    for (int64_t k = 1; k <= pieces; ++k) {
      const double f0 = double(k - 1) / double(pieces), f1 = double(k) / double(pieces);
      const TPoint3D from = position_;
      const TPoint3D to = k == pieces ? arc.End : arc.PointAt(f1);
      // The box of the piece: its ends and every quarter-turn point it passes.
      TPoint3D boxMin = from, boxMax = from;
      Extend(boxMin, boxMax, to);
      const double a0 = arc.StartAngle + sweep * f0, a1 = arc.StartAngle + sweep * f1;
      const double lo = std::min(a0, a1), hi = std::max(a0, a1);
      for (double q = std::ceil(lo / (kPi / 2)) * (kPi / 2); q < hi; q += kPi / 2)
        Extend(
            boxMin, boxMax,
            {arc.CentreFirst + r * std::cos(q), arc.CentreSecond + r * std::sin(q), arc.Start.z});
      AddArcPiece(to, {std::tan(sweep / double(pieces) / 4), boxMin, boxMax}, source);
    }
    return;
  }
  const double r = std::max(arc.StartRadius, arc.EndRadius);
  const double step = r <= kArcTolerance ? kPi : 2 * std::acos(1 - kArcTolerance / r);
  const double wanted = std::ceil(std::fabs(arc.Sweep) / step);
  if (wanted > double(kMaxArcPieces))
    throw EGcodeError{source.Line, ArcName(arc) + " arc needs too many lines to follow"};
  const int64_t pieces = std::max<int64_t>(1, int64_t(wanted));
  for (int64_t k = 1; k <= pieces; ++k)
    AddLine(k == pieces ? arc.End : arc.PointAt(double(k) / double(pieces)), TMoveKind::Cut,
            source);
}

void TMotionRecorder::AddLine(const TPoint3D& to, TMoveKind kind, const TMoveSource& source) {
  if (!InRange(to)) throw EGcodeError{source.Line, "the motion goes out of range"};
  if (position_ == to) return;
  TMotionRecord record = Record(to, source);
  record.Rapid = kind == TMoveKind::Rapid;
  motions_.AddLine(record);
  position_ = to;
}

void TMotionRecorder::AddArcPiece(const TPoint3D& to, const TArcShape& shape,
                                  const TMoveSource& source) {
  motions_.AddArc(Record(to, source), shape);
  position_ = to;
}

TMotionRecord TMotionRecorder::Record(const TPoint3D& to, const TMoveSource& source) {
  if (motions_.size() >= kMaxMotions)
    throw EGcodeError{source.Line,
                      "the program makes more than " + std::to_string(kMaxMotions) + " motions"};
  if (std::find(toolsInOrder_.begin(), toolsInOrder_.end(), source.Tool) == toolsInOrder_.end())
    toolsInOrder_.push_back(source.Tool);
  TMotionRecord record;
  record.To = to;
  record.Line = source.Line;
  record.Tool = source.Tool;
  return record;
}

}  // namespace gcode
