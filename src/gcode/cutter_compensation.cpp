#include "gcode/cutter_compensation.h"

#include <cmath>
#include <numbers>
#include <string>

#include "gcode/gcode_error.h"

namespace gcode {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2;
// Corners turning by less than this (radians) need no arc; a concave
// corner is one that turns back by more.
constexpr double kCornerTolerance = 0.05;
// A moved arc end may lengthen its sweep by this much (radians) before it gouges.
constexpr double kSweepSlack = 0.001;
// A moved arc end must stay this close (mm) to the arc's circle.
constexpr double kMovedEndSlack = 0.01;
// An entry arc whose ends and centre are this close to one line has no
// compensated arc.
constexpr double kEntryCosineLimit = 0.0001;
// The arcs sent on are sent as they are: their radii agree, to rounding,
// except after a program stop sent the queue on unfinished (then, as
// LinuxCNC's, the arc becomes a spiral).
constexpr TArcTolerance kSentArcTolerance{kMaxArcRadius, 1, kMaxArcRadius};

constexpr TPlaneAxes kXY{0, 1, 2};

constexpr const char* kEntryTooShort =
    "the entry move after G41/G42 is not longer than the tool radius (cutter compensation)";
constexpr const char* kEntryArcTooShort =
    "the entry arc after G41/G42 ends within the tool radius of its start (cutter compensation)";
constexpr const char* kArcTooSmall =
    "the arc's radius is not larger than the tool radius, with the tool inside it (cutter "
    "compensation)";
constexpr const char* kLineGouges =
    "the tool cannot reach this concave corner without gouging the line before it (cutter "
    "compensation)";
constexpr const char* kTraverseGouges =
    "the tool cannot reach this concave corner without gouging the rapid move before it (cutter "
    "compensation)";
constexpr const char* kArcGouges =
    "the tool cannot reach this concave corner without gouging the arc before it (cutter "
    "compensation)";
constexpr const char* kArcToLineGouges =
    "the corner from the arc before to this line is too tight for the tool: it would gouge (cutter "
    "compensation)";
constexpr const char* kLineToArcGouges =
    "the tool cannot reach the concave corner before this arc without gouging (cutter "
    "compensation)";
constexpr const char* kArcToArcGouges =
    "the corner between the arc before and this arc is too tight for the tool: it would gouge "
    "(cutter compensation)";
constexpr const char* kSameCentre =
    "two arcs about one centre meet in a corner that cannot be compensated (cutter compensation)";
constexpr const char* kZeroCorner =
    "a zero-degree inside corner cannot be compensated (cutter compensation)";
constexpr const char* kMovedOffArc = "cutter compensation moved an arc's end off its circle";
constexpr const char* kArcAfterStop = "the move after G40 must be a straight line, not an arc";
constexpr const char* kAlreadyOn =
    "cutter compensation is already on: G40 must turn it off before G41 or G42";

// The signed sweep from (sx, sy) to (ex, ey) about (cx, cy).
double SweepOf(double sx, double sy, double cx, double cy, bool clockwise, int64_t turns, double ex,
               double ey) {
  return SweepBetween(std::atan2(sy - cy, sx - cx), std::atan2(ey - cy, ex - cx), clockwise, turns);
}

int64_t TurnsOf(const TArcPath& arc) {
  return std::max<int64_t>(1, int64_t(std::ceil(std::fabs(arc.Sweep) / (2 * kPi) - 1e-12)));
}

}  // namespace

TCutterCompensation::TCutterCompensation(TMotionSink& next, const TPoint3D& start)
    : next_(next), programmed_(start), current_(start), sent_(start) {}

void TCutterCompensation::Fail(int32_t line, const std::string& message) const {
  throw EGcodeError{line, message};
}

TCompensationSide TCutterCompensation::Start(TCompensationSide side, double radius,
                                             const TPoint3D& programmed, int32_t line) {
  if (on_) Fail(line, kAlreadyOn);
  if (radius < 0) {
    radius = -radius;
    side = side == TCompensationSide::Left ? TCompensationSide::Right : TCompensationSide::Left;
  }
  on_ = true;
  side_ = side;
  radius_ = radius;
  firstMove_ = true;
  programmed_ = programmed;
  current_ = programmed;
  return side;
}

void TCutterCompensation::Stop(int32_t line) {
  if (Compensating() && !firstMove_) {
    MoveQueueEndAndSend(current_.x, current_.y, line);
    Send();
    current_ = programmed_;
    arcRefused_ = true;
  }
  on_ = false;
  firstMove_ = true;
}

void TCutterCompensation::Flush() { Send(); }

bool TCutterCompensation::ToolInside(bool clockwise) const {
  return (side_ == TCompensationSide::Left) != clockwise;
}

void TCutterCompensation::Traverse(const TPoint3D& to, const TMoveSource& source) {
  Straight(to, TMoveKind::Traverse, source);
}

void TCutterCompensation::Feed(const TPoint3D& to, const TMoveSource& source) {
  Straight(to, TMoveKind::Feed, source);
}

void TCutterCompensation::Dwell(double seconds, const TMoveSource& source) {
  if (queue_.empty()) {
    next_.Dwell(seconds, source);
    return;
  }
  TQueued dwell;
  dwell.Kind = TQueued::TKind::Dwell;
  dwell.Seconds = seconds;
  dwell.Source = source;
  Push(dwell);
}

void TCutterCompensation::Straight(const TPoint3D& to, TMoveKind kind, const TMoveSource& source) {
  arcRefused_ = false;
  if (!Compensating()) {
    if (kind == TMoveKind::Traverse)
      next_.Traverse(to, source);
    else
      next_.Feed(to, source);
    sent_ = programmed_ = current_ = to;
    return;
  }
  if (firstMove_)
    StraightEntry(to, kind, source);
  else
    StraightAfter(to, kind, source);
}

void TCutterCompensation::Arc(const TArcPath& arc, const TMoveSource& source) {
  if (arcRefused_) Fail(source.Line, kArcAfterStop);
  if (!Compensating()) {
    next_.Arc(arc, source);
    sent_ = programmed_ = current_ = arc.End;
    return;
  }
  if (firstMove_)
    ArcEntry(arc, source);
  else
    ArcAfter(arc, source);
}

// The entry line ends a radius to the side of the programmed end, square
// to the line from the start.
void TCutterCompensation::StraightEntry(const TPoint3D& to, TMoveKind kind,
                                        const TMoveSource& source) {
  const double dx = to.x - current_.x, dy = to.y - current_.y;
  if (std::hypot(dx, dy) <= radius_) Fail(source.Line, kEntryTooShort);
  const double normal =
      std::atan2(dy, dx) + (side_ == TCompensationSide::Left ? kHalfPi : -kHalfPi);
  const TPoint3D end{to.x + radius_ * std::cos(normal), to.y + radius_ * std::sin(normal), to.z};
  SetQueueStart(current_.x, current_.y);
  // The entry is longer than the radius, so no later corner can turn it
  // back; its direction is kept as LinuxCNC keeps it (the offset's).
  QueueLine(kind, end, std::cos(normal), std::sin(normal), source);
  firstMove_ = false;
  current_ = end;
  programmed_ = to;
}

void TCutterCompensation::StraightAfter(const TPoint3D& to, TMoveKind kind,
                                        const TMoveSource& source) {
  const double cx = current_.x, cy = current_.y, opx = programmed_.x, opy = programmed_.y;
  if (to.x == opx && to.y == opy) {
    // A move along Z alone stays where the tool stands in XY.
    QueueLine(kind, {cx, cy, to.z}, 0, 0, source);
    current_.z = to.z;
    programmed_ = to;
    return;
  }
  // theta: from the last programmed point to the tool; alpha: the new
  // direction; beta: how far the path turns at the corner, less a right angle.
  double theta = std::atan2(cy - opy, cx - opx), alpha = std::atan2(to.y - opy, to.x - opx);
  const double direction = alpha;
  double beta = 0, gamma = 0;
  if (side_ == TCompensationSide::Left) {
    if (theta < alpha) theta += 2 * kPi;
    beta = theta - alpha - kHalfPi;
    gamma = kHalfPi;
  } else {
    if (alpha < theta) alpha += 2 * kPi;
    beta = alpha - theta - kHalfPi;
    gamma = -kHalfPi;
  }
  const double offsetX = radius_ * std::cos(alpha + gamma),
               offsetY = radius_ * std::sin(alpha + gamma);
  const TPoint3D end{to.x + offsetX, to.y + offsetY, to.z};
  const double midX = opx + offsetX, midY = opy + offsetY;

  const bool afterArc = !queue_.empty() && queue_.front().Kind == TQueued::TKind::Arc;
  bool concave = beta < -kCornerTolerance || beta > kPi + kCornerTolerance;
  // Coming off an arc that the tool runs outside of, into a line that
  // doubles back beside it: the tool stays on the outside, as a concave corner.
  if (!concave && beta > kPi - kCornerTolerance && afterArc &&
      !ToolInside(queue_.front().Clockwise))
    concave = true;

  if (!concave && beta > kCornerTolerance) {
    // Convex: round the programmed corner (a rapid goes straight to the arc's end).
    MoveQueueEndAndSend(cx, cy, source.Line);
    if (kind == TMoveKind::Feed)
      QueueArc({midX, midY, current_.z}, opx, opy, side_ == TCompensationSide::Left, 1, 0, source);
    else
      QueueLine(TMoveKind::Traverse, {midX, midY, current_.z}, 0, 0, source);
    Send();
    SetQueueStart(midX, midY);
  } else if (concave) {
    double meetX = 0, meetY = 0;
    if (!afterArc) {
      // Back along the last offset line until it meets the new one.
      const double halfCorner = (beta + kPi) / 2;
      if (halfCorner == 0) Fail(source.Line, kZeroCorner);
      const double retreat = radius_ / std::tan(halfCorner);
      meetX = cx + retreat * std::cos(theta + gamma);
      meetY = cy + retreat * std::sin(theta + gamma);
    } else {
      MeetLineFromArc(direction, source, meetX, meetY);
    }
    MoveQueueEndAndSend(meetX, meetY, source.Line);
  } else {
    // Straight on, or tangent off an arc.
    Send();
    SetQueueStart(cx, cy);
  }
  QueueLine(kind, end, to.x - opx, to.y - opy, source);
  current_ = end;
  programmed_ = to;
}

// Where the offset arc before meets the new offset line.
void TCutterCompensation::MeetLineFromArc(double directionAngle, const TMoveSource& source,
                                          double& x, double& y) const {
  const TQueued& previous = queue_.front();
  const double oldRadius =
      std::hypot(previous.CentreY - previous.End.y, previous.CentreX - previous.End.x);
  const bool counterClockwise = !previous.Clockwise;
  const double theta = counterClockwise ? directionAngle + kHalfPi : directionAngle - kHalfPi;
  const double phi = std::atan2(previous.CentreY - programmed_.y, previous.CentreX - programmed_.x);
  const bool inside = ToolInside(previous.Clockwise);
  const double programmedRadius = inside ? oldRadius + radius_ : oldRadius - radius_;
  // The distance from the arc's centre to the new line, square to it.
  const double toLine = programmedRadius * std::cos(theta - phi);
  const double l = (inside ? toLine - radius_ : toLine + radius_) / oldRadius;
  if (l > 1.0 || l < -1.0) Fail(source.Line, kArcToLineGouges);
  const double turn = std::acos(l);
  const double angle = (inside == counterClockwise ? -turn : turn) + theta + kPi;
  x = previous.CentreX + oldRadius * std::cos(angle);
  y = previous.CentreY + oldRadius * std::sin(angle);
}

void TCutterCompensation::ArcEntry(const TArcPath& arc, const TMoveSource& source) {
  const double cx = current_.x, cy = current_.y;
  const double centreX = arc.CentreFirst, centreY = arc.CentreSecond;
  if (std::hypot(arc.End.x - cx, arc.End.y - cy) <= radius_) Fail(source.Line, kEntryArcTooShort);
  const bool inside = ToolInside(arc.Clockwise);
  if (inside && arc.StartRadius <= radius_) Fail(source.Line, kArcTooSmall);
  const double gamma = inside ? std::atan2(centreY - arc.End.y, centreX - arc.End.x)
                              : std::atan2(arc.End.y - centreY, arc.End.x - centreX);
  const TPoint3D end{arc.End.x + radius_ * std::cos(gamma), arc.End.y + radius_ * std::sin(gamma),
                     arc.End.z};
  // The compensated arc runs from the tool through the offset end, its
  // centre on the line from the offset end to the programmed centre: in
  // the right triangle of the offset end, that centre and the chord's
  // midpoint, the centre lies halfChord / cos(A) from the end.
  const double halfChord = std::hypot(cy - end.y, cx - end.x) / 2;
  const double towardCentre = std::atan2(centreY - end.y, centreX - end.x);
  const double cornerA = std::atan2(cy - end.y, cx - end.x) - towardCentre;
  if (std::fabs(std::cos(cornerA)) < kEntryCosineLimit) Fail(source.Line, kArcTooSmall);
  const double toCentre = halfChord / std::cos(cornerA);
  const double newCentreX = end.x + toCentre * std::cos(towardCentre);
  const double newCentreY = end.y + toCentre * std::sin(towardCentre);
  const int64_t turns = TurnsOf(arc);
  QueueArc(end, newCentreX, newCentreY, arc.Clockwise, turns,
           SweepOf(cx, cy, newCentreX, newCentreY, arc.Clockwise, turns, end.x, end.y), source);
  firstMove_ = false;
  current_ = end;
  programmed_ = arc.End;
}

void TCutterCompensation::ArcAfter(const TArcPath& arc, const TMoveSource& source) {
  const double cx = current_.x, cy = current_.y, opx = programmed_.x, opy = programmed_.y;
  const double centreX = arc.CentreFirst, centreY = arc.CentreSecond;
  const bool left = side_ == TCompensationSide::Left;
  const double arcRadius = std::hypot(centreX - arc.End.x, centreY - arc.End.y);
  // theta: the direction the tool moved in at the end of the last move;
  // alpha: the arc's direction at its start; beta: the turn between them.
  double theta = std::atan2(cy - opy, cx - opx);
  theta = left ? theta - kHalfPi : theta + kHalfPi;
  double delta = std::atan2(centreY - opy, centreX - opx);
  const double alpha = arc.Clockwise ? delta + kHalfPi : delta - kHalfPi;
  double beta = left ? theta - alpha : alpha - theta;
  if (beta > 1.5 * kPi)
    beta -= 2 * kPi;
  else if (beta < -kHalfPi)
    beta += 2 * kPi;

  const bool inside = ToolInside(arc.Clockwise);
  double gamma = 0;
  if (inside) {
    gamma = std::atan2(centreY - arc.End.y, centreX - arc.End.x);
    if (arcRadius <= radius_) Fail(source.Line, kArcTooSmall);
  } else {
    gamma = std::atan2(arc.End.y - centreY, arc.End.x - centreX);
    delta += kPi;
  }
  const TPoint3D end{arc.End.x + radius_ * std::cos(gamma), arc.End.y + radius_ * std::sin(gamma),
                     arc.End.z};
  const int64_t turns = TurnsOf(arc);

  // A tangent arc that the tool runs outside of, coming from a path it ran
  // outside of the other way (the top of an "m"), is a concave corner too.
  const bool concave = beta < -kCornerTolerance || beta > kPi + kCornerTolerance ||
                       (std::fabs(beta - kPi) < kCornerTolerance && !inside);
  if (concave) {
    double meetX = 0, meetY = 0;
    if (queue_.empty() || queue_.front().Kind != TQueued::TKind::Arc)
      MeetArcFromLine(arc, beta, theta, source, meetX, meetY);
    else
      MeetArcFromArc(arc, source, meetX, meetY);
    MoveQueueEndAndSend(meetX, meetY, source.Line);
  } else if (beta > kCornerTolerance) {
    // Convex: an arc about the programmed corner to the start of the offset arc.
    const double midX = opx + radius_ * std::cos(delta), midY = opy + radius_ * std::sin(delta);
    Send();
    QueueArc({midX, midY, current_.z}, opx, opy, left, 1, 0, source);
    Send();
    SetQueueStart(midX, midY);
  } else {
    Send();
    SetQueueStart(cx, cy);
  }
  QueueArc(end, centreX, centreY, arc.Clockwise, turns, arc.Sweep, source);
  current_ = end;
  programmed_ = arc.End;
}

// Where the offset line before meets the new offset arc.
void TCutterCompensation::MeetArcFromLine(const TArcPath& arc, double beta, double theta,
                                          const TMoveSource& source, double& x, double& y) const {
  const double arcRadius = std::hypot(arc.CentreFirst - arc.End.x, arc.CentreSecond - arc.End.y);
  const bool counterClockwise = !arc.Clockwise;
  // The programmed arc's start lies this far across the tool's last direction from its centre.
  const double across = arcRadius * std::sin(beta - kHalfPi);
  double fromCentre = 0, angle = 0;
  if (ToolInside(arc.Clockwise)) {
    fromCentre = arcRadius - radius_;
    const double l = (across + radius_) / fromCentre;
    if (l > 1.0 || l < -1.0) Fail(source.Line, kLineToArcGouges);
    angle = counterClockwise ? theta + std::asin(l) : theta - std::asin(l);
  } else {
    fromCentre = arcRadius + radius_;
    const double l = (across - radius_) / fromCentre;
    if (l > 1.0 || l < -1.0) Fail(source.Line, kLineToArcGouges);
    angle = counterClockwise ? theta + kPi - std::asin(l) : theta + kPi + std::asin(l);
  }
  x = arc.CentreFirst + fromCentre * std::cos(angle);
  y = arc.CentreSecond + fromCentre * std::sin(angle);
}

// Where the offset arc before meets the new offset arc: the two offset
// circles cross there.
void TCutterCompensation::MeetArcFromArc(const TArcPath& arc, const TMoveSource& source, double& x,
                                         double& y) const {
  const TQueued& previous = queue_.front();
  const double oldRadius =
      std::hypot(previous.CentreY - previous.End.y, previous.CentreX - previous.End.x);
  const double arcRadius = std::hypot(arc.CentreFirst - arc.End.x, arc.CentreSecond - arc.End.y);
  const double newRadius = ToolInside(arc.Clockwise) ? arcRadius - radius_ : arcRadius + radius_;
  const double centres =
      std::hypot(previous.CentreY - arc.CentreSecond, previous.CentreX - arc.CentreFirst);
  if (oldRadius == 0 || centres == 0) Fail(source.Line, kSameCentre);
  const double a = (oldRadius * oldRadius + centres * centres - newRadius * newRadius) /
                   (2 * oldRadius * centres);
  if (a > 1.0 || a < -1.0) Fail(source.Line, kArcToArcGouges);
  const double pullback = std::acos(a);
  const double toNewCentre =
      std::atan2(arc.CentreSecond - previous.CentreY, arc.CentreFirst - previous.CentreX);
  const bool counterClockwise = !arc.Clockwise;
  const double direction = ToolInside(previous.Clockwise) == counterClockwise
                               ? toNewCentre + pullback
                               : toNewCentre - pullback;
  x = previous.CentreX + oldRadius * std::cos(direction);
  y = previous.CentreY + oldRadius * std::sin(direction);
}

void TCutterCompensation::QueueLine(TMoveKind kind, const TPoint3D& end, double dx, double dy,
                                    const TMoveSource& source) {
  TQueued line;
  line.Kind = kind == TMoveKind::Traverse ? TQueued::TKind::Traverse : TQueued::TKind::Feed;
  line.End = end;
  line.DirectionX = dx;
  line.DirectionY = dy;
  line.Source = source;
  Push(line);
}

void TCutterCompensation::QueueArc(const TPoint3D& end, double cx, double cy, bool clockwise,
                                   int64_t turns, double programmedSweep,
                                   const TMoveSource& source) {
  TQueued arc;
  arc.Kind = TQueued::TKind::Arc;
  arc.End = end;
  arc.CentreX = cx;
  arc.CentreY = cy;
  arc.Clockwise = clockwise;
  arc.Turns = turns;
  arc.ProgrammedSweep = programmedSweep;
  arc.Source = source;
  Push(arc);
}

// Z moves and dwells between two corners wait together; no more of them
// than a program may make motions.
void TCutterCompensation::Push(const TQueued& queued) {
  if (queue_.size() >= kMaxMotions)
    Fail(queued.Source.Line,
         "the program makes more than " + std::to_string(kMaxMotions) + " motions");
  queue_.push_back(queued);
}

void TCutterCompensation::SetQueueStart(double x, double y) {
  queueStartX_ = x;
  queueStartY_ = y;
  queueStartKnown_ = true;
}

void TCutterCompensation::MoveQueueEndAndSend(double x, double y, int32_t line) {
  if (queue_.empty()) return;
  // Every queued motion moves: a move into a concave corner, then up and
  // back down, ends at the corner three times.
  for (TQueued& queued : queue_) {
    switch (queued.Kind) {
      case TQueued::TKind::Arc: {
        const double before =
            std::hypot(queued.End.x - queued.CentreX, queued.End.y - queued.CentreY);
        const double after = std::hypot(x - queued.CentreX, y - queued.CentreY);
        if (std::fabs(before - after) > kMovedEndSlack) Fail(line, kMovedOffArc);
        const double sweep = SweepOf(queueStartX_, queueStartY_, queued.CentreX, queued.CentreY,
                                     queued.Clockwise, queued.Turns, x, y);
        if (queued.ProgrammedSweep != 0 && queueStartKnown_ &&
            std::fabs(sweep) > std::fabs(queued.ProgrammedSweep) + kSweepSlack)
          Fail(line, kArcGouges);
        break;
      }
      case TQueued::TKind::Traverse:
      case TQueued::TKind::Feed: {
        // Moved past its start, the line would run backwards.
        const double dot =
            queued.DirectionX * (x - queueStartX_) + queued.DirectionY * (y - queueStartY_);
        if (queueStartKnown_ && dot < 0)
          Fail(line, queued.Kind == TQueued::TKind::Feed ? kLineGouges : kTraverseGouges);
        break;
      }
      case TQueued::TKind::Dwell:
        continue;
    }
    queued.End.x = x;
    queued.End.y = y;
  }
  Send();
  SetQueueStart(x, y);
}

void TCutterCompensation::Send() {
  queueStartKnown_ = false;
  // Taken out first: a motion the next sink refuses leaves nothing queued twice.
  std::vector<TQueued> queue = std::move(queue_);
  queue_.clear();
  for (const TQueued& queued : queue) {
    switch (queued.Kind) {
      case TQueued::TKind::Traverse:
        next_.Traverse(queued.End, queued.Source);
        sent_ = queued.End;
        break;
      case TQueued::TKind::Feed:
        next_.Feed(queued.End, queued.Source);
        sent_ = queued.End;
        break;
      case TQueued::TKind::Arc: {
        TArcPath arc;
        if (MakeArcPath(kXY, queued.Clockwise, sent_, queued.End, queued.CentreX, queued.CentreY,
                        queued.Turns, kSentArcTolerance, arc) != TArcFault::None)
          Fail(queued.Source.Line, kMovedOffArc);
        next_.Arc(arc, queued.Source);
        sent_ = queued.End;
        break;
      }
      case TQueued::TKind::Dwell:
        next_.Dwell(queued.Seconds, queued.Source);
        break;
    }
  }
}

}  // namespace gcode
