#include "geometry/objects/arc.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "geometry/kernel/angles.h"
#include "geometry/kernel/arc_box.h"
#include "geometry/kernel/circles.h"
#include "geometry/kernel/conics.h"
#include "geometry/kernel/lines.h"
#include "geometry/kernel/points.h"
#include "geometry/kernel/vectors.h"
#include "geometry/objects/description_format.h"
#include "geometry/objects/line.h"
#include "geometry/objects/offset_corner.h"
#include "geometry/objects/point_ops.h"
#include "geometry/objects/spline.h"
#include "shared/numerics.h"

namespace objects {

namespace {

constexpr double kTwoPi = static_cast<double>(shared::TwoPi);
constexpr double kPiHalf = static_cast<double>(shared::PiHalf);

// A bulge from which Draw2D draws the chord: the arc is a sliver of a huge
// circle.
constexpr double kDrawAsChordBulge = 10000;
// Least number of segments of a drawn arc, and the smallest angular step in
// degrees.
constexpr int kMinDrawSegments = 8;
constexpr double kMinDrawStepDegrees = 0.5;
// Two circles of an intersection count as one when centres and radii agree
// this closely.
constexpr double kSameCircleTol = 1e-5;

kernel::TCircleData CircleOf(const kernel::TArcData& arc) {
  kernel::TCircleData circle;
  circle.CenterX = arc.CenterX;
  circle.CenterY = arc.CenterY;
  circle.Radius = std::fabs(arc.Radius);
  return circle;
}

TPoint3D OnCircle(const kernel::TArcData& arc, double angle, double z) {
  const double r = std::fabs(arc.Radius);
  return {arc.CenterX + r * std::cos(angle), arc.CenterY + r * std::sin(angle), z};
}

double DirectionFromCenter(const kernel::TArcData& arc, const TPoint3F& p) {
  return kernel::DirectionAngle(kernel::kAngleRadians, arc.CenterX, arc.CenterY, p.x, p.y);
}

float BulgeWithAngles(kernel::TArcData arc, double startAngle, double endAngle) {
  arc.StartAngle = startAngle;
  arc.EndAngle = endAngle;
  return static_cast<float>(kernel::ArcBulge(arc));
}

}  // namespace

TCommonArc::TCommonArc(const TPoint3F& Start, int32_t Id, float Bulge, const TPoint3F& End)
    : TCommonGraphObj(Id), Bulge(Bulge) {
  Kind = kKindArc;
  StartPoint = Start;
  EndPoint = End;
}

bool TCommonArc::ArcData(kernel::TArcData& arc) const {
  return kernel::ArcFromBulge(arc, StartPoint.x, StartPoint.y, EndPoint.x, EndPoint.y, Bulge);
}

void TCommonArc::Draw2D(THostView2D& View) {
  kernel::TArcData arc;
  if (std::fabs(Bulge) >= kDrawAsChordBulge || !ArcData(arc)) {
    const TDevicePoint a = View.MapToDevice(StartPoint);
    const TDevicePoint b = View.MapToDevice(EndPoint);
    View.MoveTo(a.x, a.y);
    View.LineTo(b.x, b.y);
    return;
  }
  double sweep = kernel::ArcSweep(arc);
  if (arc.Radius < 0) sweep = -sweep;
  double step = (View.ExtentSecond() - View.ExtentFirst()) / std::fabs(arc.Radius);
  if (!(step >= kMinDrawStepDegrees)) step = kMinDrawStepDegrees;
  // The sweep is below a full turn, so with the smallest step the count stays
  // below 722; a count that is not a number falls back to the least one.
  const double segments =
      std::nearbyint(std::fabs(sweep) * static_cast<double>(shared::RadToDeg) / step) + 1;
  const int n =
      segments > kMinDrawSegments ? static_cast<int>(std::min(segments, 1000.0)) : kMinDrawSegments;
  const double delta = sweep / n;
  double theta = arc.StartAngle;
  auto map = [&](double angle) {
    const TPoint3D p = OnCircle(arc, angle, 0);
    return View.MapToDevice(kernel::ToPoint3F(p));
  };
  const TDevicePoint first = map(theta);
  View.MoveTo(first.x, first.y);
  for (int i = 0; i < n; ++i) {
    theta += delta;
    const TDevicePoint next = map(theta);
    View.LineTo(next.x, next.y);
  }
}

double TCommonArc::LengthToPoint(const TPoint3D& P) {
  if (std::fabs(P.x - StartPoint.x) <= 1e-7 && std::fabs(P.y - StartPoint.y) <= 1e-7) return 0;
  kernel::TArcData arc;
  if (!ArcData(arc)) {
    return kernel::Distance3D(StartPoint.x, StartPoint.y, StartPoint.z, P.x, P.y, P.z);
  }
  arc.EndAngle = kernel::DirectionAngle(kernel::kAngleRadians, arc.CenterX, arc.CenterY, P.x, P.y);
  return std::fabs(arc.Radius) * kernel::ArcSweep(arc);
}

void TCommonArc::GetExtents(TPoint3F& Min, TPoint3F& Max) {
  kernel::TArcData arc;
  if (!ArcData(arc)) {
    TCommonLine(StartPoint, 0, EndPoint).GetExtents(Min, Max);
    return;
  }
  kernel::TBox2D box;
  if (std::fabs(StartPoint.x - EndPoint.x) <= 1e-6 &&
      std::fabs(StartPoint.y - EndPoint.y) <= 1e-6) {
    const double r = std::fabs(arc.Radius);
    box = {arc.CenterX - r, arc.CenterY - r, arc.CenterX + r, arc.CenterY + r};
  } else {
    kernel::ArcBox(arc, {StartPoint.x, StartPoint.y}, {EndPoint.x, EndPoint.y}, box);
  }
  Min = {static_cast<float>(box.xmin), static_cast<float>(box.ymin),
         std::fmin(StartPoint.z, EndPoint.z)};
  Max = {static_cast<float>(box.xmax), static_cast<float>(box.ymax),
         std::fmax(StartPoint.z, EndPoint.z)};
}

void TCommonArc::MoveEndPoint(const TPoint3F& P) {
  kernel::TArcData arc;
  if (ArcData(arc)) Bulge = BulgeWithAngles(arc, arc.StartAngle, DirectionFromCenter(arc, P));
  EndPoint = P;
}

void TCommonArc::MoveStartPoint(const TPoint3F& P) {
  kernel::TArcData arc;
  if (ArcData(arc)) Bulge = BulgeWithAngles(arc, DirectionFromCenter(arc, P), arc.EndAngle);
  StartPoint = P;
}

void TCommonArc::SetStartPoint(const TPoint3F& P) { MoveStartPoint(P); }

void TCommonArc::SetEndPoint(const TPoint3F& P) { MoveEndPoint(P); }

void TCommonArc::PointAtFraction(TPoint3D& P, double T) {
  kernel::TArcData arc;
  if (!ArcData(arc)) {
    TCommonGraphObj::PointAtFraction(P, T);
    return;
  }
  const double sweep = kernel::ArcSweep(arc);
  const double angle = arc.Radius > 0 ? arc.StartAngle + T * sweep : arc.StartAngle - T * sweep;
  P = OnCircle(arc, angle, StartPoint.z);
}

void TCommonArc::PointAtDistance(TPoint3D& P, double D) {
  kernel::TArcData arc;
  if (!ArcData(arc)) {
    TCommonGraphObj::PointAtDistance(P, D);
    return;
  }
  P = OnCircle(arc, arc.StartAngle + D / arc.Radius, StartPoint.z);
}

double TCommonArc::SubtendedAngle(const TPoint3F& P) {
  double angle = TCommonLine(StartPoint, 0, EndPoint).SubtendedAngle(P);
  kernel::TArcData arc;
  if (!ArcData(arc)) return angle;
  const double r = arc.Radius;
  if (std::fabs(r) > shared::Dist2D(P.x, P.y, arc.CenterX, arc.CenterY)) {
    if (r >= 0 && angle < 0)
      angle += kTwoPi;
    else if (r < 0 && angle > 0)
      angle -= kTwoPi;
  }
  return angle;
}

void TCommonArc::Reverse() {
  kernel::SwapPoint3F(StartPoint, EndPoint);
  Bulge = -Bulge;
}

void TCommonArc::IntersectLine(TCommonLine& Line, TPoint2D& P1, int32_t& Count, TPoint2D& P2) {
  kernel::TArcData arc;
  if (!ArcData(arc)) {
    TCommonLine chord(StartPoint, 0, EndPoint);
    Line.IntersectLine(chord, P1, Count, P2);
    return;
  }
  Count = 0;
  const kernel::TSegment2D segment{Line.StartPoint.x, Line.StartPoint.y, Line.EndPoint.x,
                                   Line.EndPoint.y};
  kernel::IntersectLineCircle(CircleOf(arc), segment, P1, P2, Count);
}

void TCommonArc::IntersectArc(TCommonArc& Arc, TPoint2D& P1, int32_t& Count, TPoint2D& P2) {
  kernel::TArcData a, b;
  const bool aTrue = ArcData(a);
  const bool bTrue = Arc.ArcData(b);
  if (!aTrue) {
    TCommonLine chordA(StartPoint, 0, EndPoint);
    if (bTrue) {
      Arc.IntersectLine(chordA, P1, Count, P2);
    } else {
      TCommonLine chordB(Arc.StartPoint, 0, Arc.EndPoint);
      chordA.IntersectLine(chordB, P1, Count, P2);
    }
    return;
  }
  if (!bTrue) {
    TCommonLine chordB(Arc.StartPoint, 0, Arc.EndPoint);
    IntersectLine(chordB, P1, Count, P2);
    return;
  }
  if (std::fabs(a.CenterX - b.CenterX) <= kSameCircleTol &&
      std::fabs(a.CenterY - b.CenterY) <= kSameCircleTol &&
      std::fabs(std::fabs(a.Radius) - std::fabs(b.Radius)) <= kSameCircleTol) {
    Count = 2;
    P1 = {Arc.StartPoint.x, Arc.StartPoint.y};
    P2 = {Arc.EndPoint.x, Arc.EndPoint.y};
    return;
  }
  Count = 0;
  const bool aLarger = std::fabs(a.Radius) >= std::fabs(b.Radius);
  kernel::IntersectCircles(CircleOf(aLarger ? a : b), CircleOf(aLarger ? b : a), shared::Epsilon,
                           Count, P1, P2);
}

void TCommonArc::Intersect(TCommonGraphObj& Other, TPoint2D& P1, int32_t& Count, TPoint2D& P2) {
  Other.IntersectArc(*this, P1, Count, P2);
}

double TCommonArc::StartDirection() {
  kernel::TArcData arc;
  if (!ArcData(arc)) return PlanarDirection(StartPoint, EndPoint);
  return kernel::NormalizeAngle(arc.Radius > 0 ? arc.StartAngle + kPiHalf
                                               : arc.StartAngle - kPiHalf);
}

double TCommonArc::EndDirection() {
  kernel::TArcData arc;
  if (!ArcData(arc)) return PlanarDirection(StartPoint, EndPoint);
  return kernel::NormalizeAngle(arc.Radius > 0 ? arc.EndAngle + kPiHalf : arc.EndAngle - kPiHalf);
}

void TCommonArc::PrintDescription() { PrintPlanarLine("Arc : ", StartPoint, EndPoint); }

void TCommonArc::DrawGL(THostGLView* View, int32_t Index) {
  kernel::TArcData arc;
  if (!ArcData(arc)) return;
  std::array<kernel::TConicPiece, kernel::kMaxConicPieces> pieces;
  int32_t count = 0;
  kernel::ArcToConics(arc, pieces, count);
  count = std::clamp<int32_t>(count, 0, kernel::kMaxConicPieces);
  for (int32_t i = 0; i < count; ++i) {
    const kernel::TConicPiece& piece = pieces[static_cast<size_t>(i)];
    TCommonSpline(piece.StartPoint, 0, piece.Weight, piece.EndPoint, piece.ControlPoint)
        .DrawGL(View, Index);
  }
}

void TCommonArc::MidPointOffset(TPoint3D& Mid, TPoint3D& Side, double D) {
  kernel::TArcData arc;
  if (!ArcData(arc)) return;
  const double phi = kernel::ArcSweep(arc) / 2 + (arc.Radius > 0 ? arc.StartAngle : arc.EndAngle);
  Mid = OnCircle(arc, phi, StartPoint.z);
  const double sign = arc.Radius > 0 ? 1 : -1;
  Side = {Mid.x + sign * D * std::cos(phi), Mid.y + sign * D * std::sin(phi), StartPoint.z};
}

void TCommonArc::SplitAt(const TPoint3F& P, std::unique_ptr<TCommonGraphObj>& Rest) {
  kernel::TArcData arc;
  if (!ArcData(arc)) {
    Rest.reset();
    return;
  }
  const float restBulge = BulgeWithAngles(arc, DirectionFromCenter(arc, P), arc.EndAngle);
  Rest = std::make_unique<TCommonArc>(P, 0, restBulge, EndPoint);
  MoveEndPoint(P);
}

double TCommonArc::GetLength() {
  kernel::TArcData arc;
  if (!ArcData(arc)) return TCommonLine(StartPoint, 0, EndPoint).GetLength();
  return std::fabs(arc.Radius) * kernel::ArcSweep(arc);
}

void TCommonArc::Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) {
  auto copy = std::make_unique<TCommonArc>(StartPoint, Id, Bulge, EndPoint);
  if (Reversed) copy->Reverse();
  Copy = std::move(copy);
}

void TCommonArc::OffsetCorner(bool IsFirst, TCommonGraphObj& Next, double D, TPoint3F& Joint,
                              TPoint3F& Corner, std::unique_ptr<TCommonGraphObj>& OffsetSelf,
                              std::unique_ptr<TCommonGraphObj>& Bridge) {
  JoinOffsetCorner(*this, IsFirst, Next, D, Joint, Corner, OffsetSelf, Bridge);
}

void TCommonArc::Offset(std::unique_ptr<TCommonGraphObj>& Copy, double D) {
  kernel::TArcData arc;
  if (!ArcData(arc)) {
    TCommonLine chord(StartPoint, Id, EndPoint);
    chord.Offset(Copy, D);
    return;
  }
  if (Bulge < 0) D = -D;
  const double r = std::fabs(arc.Radius) + D;
  auto copy = std::make_unique<TCommonArc>(StartPoint, Id, Bulge, EndPoint);
  copy->StartPoint.x = static_cast<float>(arc.CenterX + r * std::cos(arc.StartAngle));
  copy->StartPoint.y = static_cast<float>(arc.CenterY + r * std::sin(arc.StartAngle));
  copy->EndPoint.x = static_cast<float>(arc.CenterX + r * std::cos(arc.EndAngle));
  copy->EndPoint.y = static_cast<float>(arc.CenterY + r * std::sin(arc.EndAngle));
  Copy = std::move(copy);
}

}  // namespace objects
