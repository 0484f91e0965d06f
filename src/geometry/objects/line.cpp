/*
 * Implements straight segments and their five-axis variant: measuring, drawing, splitting,
 * copying, offsetting and intersecting. Intersections and offsets work in the XY plane, while
 * lengths and extents also use z. Intersect hands the work to the other entity, which calls back
 * with its own class known. Offsets take their direction from PlanarDirection, and corner joining
 * is left to JoinOffsetCorner.
 */
#include "geometry/objects/line.h"

#include <cmath>

#include "geometry/kernel/angles.h"
#include "geometry/kernel/circles.h"
#include "geometry/kernel/lines.h"
#include "geometry/kernel/points.h"
#include "geometry/kernel/vectors.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/description_format.h"
#include "geometry/objects/offset_corner.h"
#include "geometry/objects/point_ops.h"
#include "platform/core/gl_seam.h"
#include "shared/numerics.h"

namespace objects {

namespace {

// Tolerance of the end-point and crossing tests of line intersections.
constexpr double kOnSegmentTol = 1e-5;

// Drops z, so two lines at different heights can still intersect.
kernel::TSegment2D Segment(const TCommonGraphObj& o) {
  return {o.StartPoint.x, o.StartPoint.y, o.EndPoint.x, o.EndPoint.y};
}

TPoint2D Planar(const TPoint3F& p) { return {p.x, p.y}; }

}  // namespace

TCommonLine::TCommonLine(const TPoint3F& Start, int32_t Id, const TPoint3F& End)
    : TCommonGraphObj(Id) {
  Kind = kKindLine;
  StartPoint = Start;
  EndPoint = End;
}

void TCommonLine::Draw2D(THostView2D& View) {
  const TDevicePoint a = View.MapToDevice(StartPoint);
  const TDevicePoint b = View.MapToDevice(EndPoint);
  View.MoveTo(a.x, a.y);
  View.LineTo(b.x, b.y);
}

// Measures from StartPoint, not from the nearest point of the line.
double TCommonLine::LengthToPoint(const TPoint3D& P) {
  return kernel::Distance3D(StartPoint.x, StartPoint.y, StartPoint.z, P.x, P.y, P.z);
}

void TCommonLine::GetExtents(TPoint3F& Min, TPoint3F& Max) {
  Min = {std::fmin(StartPoint.x, EndPoint.x), std::fmin(StartPoint.y, EndPoint.y),
         std::fmin(StartPoint.z, EndPoint.z)};
  Max = {std::fmax(StartPoint.x, EndPoint.x), std::fmax(StartPoint.y, EndPoint.y),
         std::fmax(StartPoint.z, EndPoint.z)};
}

void TCommonLine::MoveEndPoint(const TPoint3F& P) { EndPoint = P; }

void TCommonLine::MoveStartPoint(const TPoint3F& P) { StartPoint = P; }

// The angle between the directions from P to the start and from P to the end; z plays no part.
double TCommonLine::SubtendedAngle(const TPoint3F& P) {
  const double toStart = PlanarDirection(P, StartPoint);
  const double toEnd = PlanarDirection(P, EndPoint);
  return kernel::AngleDiff(toStart, toEnd);
}

// Tests whether this line's own ends lie on the other line first, and computes a crossing only if
// neither does. Count is 0, 1 or 2, and it is 2 only when both ends lie on the other line. With
// Count 0, P1 and P2 are left unwritten.
void TCommonLine::IntersectLine(TCommonLine& Line, TPoint2D& P1, int32_t& Count, TPoint2D& P2) {
  Count = 0;
  const kernel::TSegment2D other = Segment(Line);
  if (kernel::PointOnSegment(other, Planar(StartPoint), kOnSegmentTol)) {
    Count = 1;
    P1 = Planar(StartPoint);
  }
  if (kernel::PointOnSegment(other, Planar(EndPoint), kOnSegmentTol)) {
    // Count is raised before the target is chosen: if the start already matched, it is now 2 and
    // the end goes to P2, otherwise it is 1 and the end goes to P1.
    ++Count;
    (Count == 1 ? P1 : P2) = Planar(EndPoint);
  }
  if (Count > 0) return;

  TPoint2D crossing;
  uint8_t found = 0;
  kernel::IntersectSegmentLines(Segment(*this), other, crossing, found);
  if (found == 0) return;
  // A crossing on the other line's start point is left to the entity that
  // ends there.
  if (std::fabs(crossing.x - Line.StartPoint.x) <= kOnSegmentTol &&
      std::fabs(crossing.y - Line.StartPoint.y) <= kOnSegmentTol) {
    return;
  }
  P1 = crossing;
  Count = 1;
}

// With arc data available, the line is intersected with the whole circle, so the arc's own ends do
// not limit the points here. The radius may be signed, hence the absolute value. Without arc data,
// the arc is treated as its chord.
void TCommonLine::IntersectArc(TCommonArc& Arc, TPoint2D& P1, int32_t& Count, TPoint2D& P2) {
  kernel::TArcData data;
  if (Arc.ArcData(data)) {
    Count = 0;
    kernel::TCircleData circle;
    circle.CenterX = data.CenterX;
    circle.CenterY = data.CenterY;
    circle.Radius = std::fabs(data.Radius);
    kernel::IntersectLineCircle(circle, Segment(*this), P1, P2, Count);
    return;
  }
  TCommonLine chord(Arc.StartPoint, 0, Arc.EndPoint);
  IntersectLine(chord, P1, Count, P2);
}

// The roles swap: Other runs its IntersectLine with this line as the argument, so if Other is a
// line, its ends are the ones tested first.
void TCommonLine::Intersect(TCommonGraphObj& Other, TPoint2D& P1, int32_t& Count, TPoint2D& P2) {
  Other.IntersectLine(*this, P1, Count, P2);
}

void TCommonLine::PrintDescription() { PrintPlanarLine("Line : ", StartPoint, EndPoint); }

void TCommonLine::DrawGL(THostGLView*, int32_t) {
  platform::gl::Begin(GL_LINES);
  platform::gl::Vertex3f(StartPoint.x, StartPoint.y, StartPoint.z);
  platform::gl::Vertex3f(EndPoint.x, EndPoint.y, EndPoint.z);
  platform::gl::End();
}

// Turning the direction back by a quarter turn puts a positive D on the right of the travel
// direction. For (0,0) to (10,0) and D = 2, Mid is (5,0) and Side is (5,-2).
void TCommonLine::MidPointOffset(TPoint3D& Mid, TPoint3D& Side, double D) {
  Mid = {(static_cast<double>(StartPoint.x) + EndPoint.x) / 2,
         (static_cast<double>(StartPoint.y) + EndPoint.y) / 2,
         (static_cast<double>(StartPoint.z) + EndPoint.z) / 2};
  const double theta = PlanarDirection(StartPoint, EndPoint) - static_cast<double>(shared::PiHalf);
  Side = {Mid.x + D * std::cos(theta), Mid.y + D * std::sin(theta), Mid.z};
}

void TCommonLine::SplitAt(const TPoint3F& P, std::unique_ptr<TCommonGraphObj>& Rest) {
  // Rest must be built before EndPoint is overwritten, or it would run from P to P.
  Rest = std::make_unique<TCommonLine>(P, 0, EndPoint);
  EndPoint = P;
}

double TCommonLine::GetLength() {
  return kernel::Distance3D(StartPoint.x, StartPoint.y, StartPoint.z, EndPoint.x, EndPoint.y,
                            EndPoint.z);
}

// The copy keeps the Id, and only the copy is reversed, so this line stays as it is.
void TCommonLine::Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) {
  auto copy = std::make_unique<TCommonLine>(StartPoint, Id, EndPoint);
  if (Reversed) copy->Reverse();
  Copy = std::move(copy);
}

void TCommonLine::OffsetCorner(bool IsFirst, TCommonGraphObj& Next, double D, TPoint3F& Joint,
                               TPoint3F& Corner, std::unique_ptr<TCommonGraphObj>& OffsetSelf,
                               std::unique_ptr<TCommonGraphObj>& Bridge) {
  JoinOffsetCorner(*this, IsFirst, Next, D, Joint, Corner, OffsetSelf, Bridge);
}

// Shifts both ends by the same vector, to the same side as MidPointOffset, so z is kept. For (0,0)
// to (10,0) and D = 2, the copy runs from (0,-2) to (10,-2).
void TCommonLine::Offset(std::unique_ptr<TCommonGraphObj>& Copy, double D) {
  const double theta = PlanarDirection(StartPoint, EndPoint) - static_cast<double>(shared::PiHalf);
  const double dx = D * std::cos(theta);
  const double dy = D * std::sin(theta);
  auto copy = std::make_unique<TCommonLine>(StartPoint, Id, EndPoint);
  TranslatePoint(copy->StartPoint, dx, dy, 0);
  TranslatePoint(copy->EndPoint, dx, dy, 0);
  Copy = std::move(copy);
}

// AxisEnd comes before AxisStart in the parameter list; as both have the same type, swapped
// arguments would compile unnoticed. Kind replaces the value set by the TCommonLine constructor.
TCommon5XLine::TCommon5XLine(const TPoint3F& Start, const TPoint3F& AxisEnd,
                             const TPoint3F& AxisStart, int32_t Id, const TPoint3F& End)
    : TCommonLine(Start, Id, End), AxisStart(AxisStart), AxisEnd(AxisEnd) {
  Kind = kKind5XLine;
}

void TCommon5XLine::Reverse() {
  TCommonLine::Reverse();
  kernel::SwapPoint3F(AxisStart, AxisEnd);
}

// Overridden because the inherited Clone would build a plain line and lose the axis vectors.
// Reverse on this copy also exchanges its axes.
void TCommon5XLine::Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) {
  auto copy = std::make_unique<TCommon5XLine>(StartPoint, AxisEnd, AxisStart, Id, EndPoint);
  if (Reversed) copy->Reverse();
  Copy = std::move(copy);
}

}  // namespace objects
