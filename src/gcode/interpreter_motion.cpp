// Straight motions and arcs of TInterpreter. An arc in the XY plane at one
// height becomes arc motions of at most half a turn each (a bulge stays
// finite); a helix or an arc in the XZ or YZ plane becomes straight lines
// within kArcTolerance of the true path, since the simulation cuts an arc
// at its start height.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gcode/interpreter.h"
#include "gcode/number_text.h"

namespace gcode {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kArcTolerance = 0.005;       // mm, chord to arc
constexpr double kRadiusAbsoluteSlack = 0.002;  // mm, start radius against end radius
constexpr double kRadiusRelativeSlack = 0.001;  // of the radius
constexpr double kRadiusLimit = 0.5;          // mm, off by more is always an error
constexpr int64_t kMaxArcPieces = 1'000'000;
constexpr int64_t kMaxTurns = 100'000;
constexpr double kMaxRadius = 1e6;  // mm; a larger arc is a straight line to any machine

// Axis indexes of a plane: first, second, normal (so that first x second = normal).
struct TPlaneAxes {
  int First, Second, Normal;
};

TPlaneAxes AxesOf(int plane) {
  if (plane == 180) return {2, 0, 1};
  if (plane == 190) return {1, 2, 0};
  return {0, 1, 2};
}

double& Axis(TPoint3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }
double Axis(const TPoint3D& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

void Extend(TPoint3D& boxMin, TPoint3D& boxMax, const TPoint3D& p) {
  boxMin = {std::min(boxMin.x, p.x), std::min(boxMin.y, p.y), std::min(boxMin.z, p.z)};
  boxMax = {std::max(boxMax.x, p.x), std::max(boxMax.y, p.y), std::max(boxMax.z, p.z)};
}

}  // namespace

void TInterpreter::NoteTool() {
  if (std::find(toolsInOrder_.begin(), toolsInOrder_.end(), tool_) == toolsInOrder_.end())
    toolsInOrder_.push_back(tool_);
}

void TInterpreter::EmitLine(const TPoint3D& to, bool rapid) {
  const TPoint3D from = Tip();
  for (const double v : {to.x, to.y, to.z}) {
    if (!std::isfinite(v) || std::fabs(v) > 1e9) Fail("the motion goes out of range");
  }
  SetTip(to);
  if (from == to) return;
  if (motions_.size() >= kMaxMotions)
    Fail("the program makes more than " + std::to_string(kMaxMotions) + " motions");
  NoteTool();
  TMotion motion;
  motion.Kind = TMotion::TKind::Line;
  motion.Rapid = rapid;
  motion.Line = current_ + 1;
  motion.Tool = tool_;
  motion.From = from;
  motion.To = to;
  motion.BoxMin = from;
  motion.BoxMax = from;
  Extend(motion.BoxMin, motion.BoxMax, to);
  motions_.push_back(motion);
  const double length = std::hypot(to.x - from.x, to.y - from.y, to.z - from.z);
  if (rapid) {
    totals_.RapidLength += length;
  } else {
    totals_.FeedLength += length;
    if (inverseTime_) {
      totals_.FeedMinutes += 1.0 / feed_;
    } else if (perRevolution_) {
      if (spindle_ > 0) totals_.FeedMinutes += length / (feed_ * spindle_);
    } else {
      totals_.FeedMinutes += length / feed_;
    }
  }
}

void TInterpreter::EmitArcPiece(const TPoint3D& from, const TPoint3D& to, double bulge,
                                const TPoint3D& boxMin, const TPoint3D& boxMax) {
  if (motions_.size() >= kMaxMotions)
    Fail("the program makes more than " + std::to_string(kMaxMotions) + " motions");
  NoteTool();
  TMotion motion;
  motion.Kind = TMotion::TKind::Arc;
  motion.Line = current_ + 1;
  motion.Tool = tool_;
  motion.From = from;
  motion.To = to;
  motion.Bulge = bulge;
  motion.BoxMin = boxMin;
  motion.BoxMax = boxMax;
  motions_.push_back(motion);
}

void TInterpreter::RunArc(const TBlock& block, bool clockwise) {
  const TGCode code = clockwise ? 20 : 30;
  const std::string name = GCodeName(code);
  RequireFeed(code);
  const TPlaneAxes axes = AxesOf(int(plane_));
  const char axisLetter[3] = {'x', 'y', 'z'};
  const char offsetLetter[3] = {'i', 'j', 'k'};
  const TPoint3D start = Tip();
  const TPoint3D end = Target(block);
  for (const double v : {end.x, end.y, end.z}) {
    if (!std::isfinite(v) || std::fabs(v) > 1e9) Fail("the motion goes out of range");
  }
  const bool radiusFormat = block.Has('r');
  const bool planeOffsets = block.Has(offsetLetter[axes.First]) || block.Has(offsetLetter[axes.Second]);
  if (block.Has(offsetLetter[axes.Normal]))
    Fail(std::string(1, char(offsetLetter[axes.Normal] - 32)) + " is not a centre offset in the plane of " + name);
  const bool planeAxisWords = block.Has(axisLetter[axes.First]) || block.Has(axisLetter[axes.Second]);
  if (!radiusFormat && !planeOffsets) {
    if (!HasAxisWords(block)) return;
    Fail(name + " arc has no centre: give its offsets (" +
         std::string(1, char(offsetLetter[axes.First] - 32)) + std::string(1, char(offsetLetter[axes.Second] - 32)) +
         ") or R");
  }
  if (radiusFormat && planeOffsets) Fail(name + " arc has both R and centre offsets");

  const double sa = Axis(start, axes.First), sb = Axis(start, axes.Second);
  const double ea = Axis(end, axes.First), eb = Axis(end, axes.Second);
  double ca = 0, cb = 0;
  if (radiusFormat) {
    if (!planeAxisWords) Fail(name + " with R needs an end point in its plane");
    const double r = Length(*block.Word('r'));
    if (std::fabs(r) > kMaxRadius) Fail(name + " radius R is out of range");
    const double da = ea - sa, db = eb - sb;
    const double chord = std::hypot(da, db);
    if (chord < 1e-9) Fail(name + " with R ends where it starts; give the centre with offsets for a full circle");
    if (r == 0) Fail(name + " radius R is zero");
    double h2 = r * r - chord * chord / 4;
    if (h2 < 0) {
      if (chord / 2 - std::fabs(r) > kRadiusAbsoluteSlack)
        Fail(name + " radius R" + FormatNumber(*block.Word('r')) + " is smaller than half the distance to the end point");
      h2 = 0;
    }
    const double h = std::sqrt(h2);
    // The centre lies left of the chord for a short counter-clockwise arc.
    double side = clockwise ? -1 : 1;
    if (r < 0) side = -side;
    ca = (sa + ea) / 2 - side * h * db / chord;
    cb = (sb + eb) / 2 + side * h * da / chord;
  } else {
    const auto& oa = block.Word(offsetLetter[axes.First]);
    const auto& ob = block.Word(offsetLetter[axes.Second]);
    if (arcCentreAbsolute_) {
      if (!oa || !ob) Fail(name + " in G90.1 needs both centre coordinates");
      ca = Length(*oa) + WorkOffset(axes.First);
      cb = Length(*ob) + WorkOffset(axes.Second);
    } else {
      ca = sa + (oa ? Length(*oa) : 0);
      cb = sb + (ob ? Length(*ob) : 0);
    }
  }
  const double r1 = std::hypot(sa - ca, sb - cb);
  const double r2 = std::hypot(ea - ca, eb - cb);
  if (r1 < 1e-9) Fail(name + " arc has radius zero: its centre is its start point");
  if (!(r1 <= kMaxRadius && r2 <= kMaxRadius)) Fail(name + " arc radius is out of range");
  const double off = std::fabs(r1 - r2);
  if (off > kRadiusLimit || (off > kRadiusAbsoluteSlack && off > kRadiusRelativeSlack * r1))
    Fail(name + " radius to the end (" + FormatFixed(r2, 4) + ") differs from radius to the start (" +
         FormatFixed(r1, 4) + ")");

  int64_t turns = 1;
  if (const auto& p = block.Word('p')) {
    if (std::fabs(*p - std::round(*p)) > 1e-6 || *p < 1)
      Fail(name + " turns P must be a whole number from 1");
    if (*p > double(kMaxTurns)) Fail(name + " turns P" + FormatNumber(*p) + " is out of range");
    turns = int64_t(std::round(*p));
  }
  const double startAngle = std::atan2(sb - cb, sa - ca);
  double sweep = std::atan2(eb - cb, ea - ca) - startAngle;
  if (clockwise) {
    while (sweep >= 0) sweep -= 2 * kPi;
  } else {
    while (sweep <= 0) sweep += 2 * kPi;
  }
  sweep += double(turns - 1) * 2 * kPi * (clockwise ? -1 : 1);

  const double normalStart = Axis(start, axes.Normal), normalEnd = Axis(end, axes.Normal);
  auto pointAt = [&](double fraction) {
    TPoint3D p;
    const double angle = startAngle + sweep * fraction;
    const double radius = r1 + (r2 - r1) * fraction;
    Axis(p, axes.First) = ca + radius * std::cos(angle);
    Axis(p, axes.Second) = cb + radius * std::sin(angle);
    Axis(p, axes.Normal) = normalStart + (normalEnd - normalStart) * fraction;
    return p;
  };
  const double length = std::hypot(std::fabs(sweep) * (r1 + r2) / 2, normalEnd - normalStart);
  totals_.FeedLength += length;
  totals_.FeedMinutes += inverseTime_ ? 1.0 / feed_
                         : perRevolution_ ? (spindle_ > 0 ? length / (feed_ * spindle_) : 0)
                                          : length / feed_;

  if (plane_ == TPlane::XY && normalStart == normalEnd) {
    const int64_t pieces = std::max<int64_t>(1, int64_t(std::ceil(std::fabs(sweep) / kPi - 1e-9)));
    if (pieces > kMaxArcPieces) Fail(name + " arc has too many turns");
    TPoint3D from = start;
    for (int64_t k = 1; k <= pieces; ++k) {
      const double f0 = double(k - 1) / double(pieces), f1 = double(k) / double(pieces);
      const TPoint3D to = k == pieces ? end : pointAt(f1);
      // The box of the piece: its ends and every quarter-turn point it passes.
      TPoint3D boxMin = from, boxMax = from;
      Extend(boxMin, boxMax, to);
      const double a0 = startAngle + sweep * f0, a1 = startAngle + sweep * f1;
      const double lo = std::min(a0, a1), hi = std::max(a0, a1);
      const double r = std::max(r1, r2);
      for (double q = std::ceil(lo / (kPi / 2)) * (kPi / 2); q < hi; q += kPi / 2)
        Extend(boxMin, boxMax, {ca + r * std::cos(q), cb + r * std::sin(q), normalStart});
      EmitArcPiece(from, to, std::tan(sweep / double(pieces) / 4), boxMin, boxMax);
      from = to;
    }
    SetTip(end);
    return;
  }
  const double r = std::max(r1, r2);
  const double step = r <= kArcTolerance ? kPi : 2 * std::acos(1 - kArcTolerance / r);
  const double wanted = std::ceil(std::fabs(sweep) / step);
  if (wanted > double(kMaxArcPieces)) Fail(name + " arc needs too many lines to follow");
  const int64_t pieces = std::max<int64_t>(1, int64_t(wanted));
  // Feed totals were counted for the whole arc above; the lines must not add them again.
  const TRunTotals saved = totals_;
  for (int64_t k = 1; k <= pieces; ++k) EmitLine(k == pieces ? end : pointAt(double(k) / double(pieces)), false);
  totals_.FeedLength = saved.FeedLength;
  totals_.FeedMinutes = saved.FeedMinutes;
}

}  // namespace gcode
