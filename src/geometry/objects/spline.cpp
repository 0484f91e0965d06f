#include "geometry/objects/spline.h"

#include <cmath>

#include "geometry/kernel/angles.h"
#include "geometry/kernel/arcs.h"
#include "geometry/kernel/conics.h"
#include "geometry/kernel/points.h"
#include "geometry/kernel/vectors.h"
#include "geometry/objects/line.h"
#include "geometry/objects/point_ops.h"
#include "platform/core/gl_seam.h"
#include "shared/numerics.h"

namespace objects {

namespace {

constexpr int kExtentSamples = 8;
constexpr int kLengthChords = 128;
// The distance search ends within this much of the wanted length.
constexpr double kDistanceTol = 1e-5;
constexpr double kFirstSearchStep = 0.1;
// Bound of the distance search. A normal search needs a few hundred
// evaluations; on huge coordinates the step can shrink below the resolution
// of the parameter, where it would otherwise never end.
constexpr int kMaxSearchSteps = 10000;

double Distance(const TPoint3D& a, const TPoint3D& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

TCommonSpline::TCommonSpline(const TPoint3F& Start, int32_t Id, float Weight, const TPoint3F& End,
                             const TPoint3F& Control)
    : TCommonGraphObj(Id), ControlPoint(Control), Weight(Weight) {
  Kind = kKindSpline;
  StartPoint = Start;
  EndPoint = End;
}

TPoint3D TCommonSpline::CurvePoint(float t) const {
  TPoint3D p;
  kernel::ConicPoint(p, StartPoint, ControlPoint, EndPoint, Weight, t);
  return p;
}

void TCommonSpline::GetExtents(TPoint3F& Min, TPoint3F& Max) {
  Min = kernel::ToPoint3F(CurvePoint(0));
  Max = Min;
  for (int k = 1; k <= kExtentSamples; ++k) {
    const TPoint3F p =
        kernel::ToPoint3F(CurvePoint(static_cast<float>(static_cast<double>(k) / kExtentSamples)));
    ExtendBoxBy(Min, Max, p, p);
  }
}

void TCommonSpline::MoveEndPoint(const TPoint3F& P) { EndPoint = P; }

void TCommonSpline::MoveStartPoint(const TPoint3F& P) { StartPoint = P; }

void TCommonSpline::PointAtFraction(TPoint3D& P, double T) {
  P = CurvePoint(static_cast<float>(T));
}

void TCommonSpline::PointAtDistance(TPoint3D& P, double D) {
  double t = 0, acc = 0, step = kFirstSearchStep;
  TPoint3D prev = kernel::ToPoint3D(StartPoint);
  TPoint3D result = prev;
  for (int i = 0; i < kMaxSearchSteps && t <= 1 && acc < D; ++i) {
    t += step;
    result = CurvePoint(static_cast<float>(t));
    const double d = Distance(prev, result);
    acc += d;
    if (std::fabs(acc - D) <= kDistanceTol) {
      acc = D;
    } else if (acc > D) {
      acc -= d;
      t -= step;
      step /= 2;
    } else {
      prev = result;
    }
  }
  P = result;
}

double TCommonSpline::SubtendedAngle(const TPoint3F& P) {
  const double chordAngle = TCommonLine(StartPoint, 0, EndPoint).SubtendedAngle(P);
  const TPoint3D mid = CurvePoint(0.5f);
  kernel::TArcData arc;
  uint8_t reversed = 0;
  kernel::ArcThroughPoints(arc, reversed, {StartPoint.x, StartPoint.y}, {mid.x, mid.y},
                           {EndPoint.x, EndPoint.y});
  double r = arc.Radius;
  if (reversed != 0) r = -r;
  if (r == 0 || !(std::fabs(r) < shared::Huge)) return chordAngle;
  if (std::fabs(r) > shared::Dist2D(P.x, P.y, arc.CenterX, arc.CenterY)) {
    constexpr double kTwoPi = static_cast<double>(shared::TwoPi);
    if (r >= 0 && chordAngle < 0) return chordAngle + kTwoPi;
    if (r < 0 && chordAngle > 0) return chordAngle - kTwoPi;
  }
  return chordAngle;
}

double TCommonSpline::StartDirection() { return PlanarDirection(StartPoint, ControlPoint); }

double TCommonSpline::EndDirection() { return PlanarDirection(ControlPoint, EndPoint); }

void TCommonSpline::Scale(double Factor) {
  TCommonGraphObj::Scale(Factor);
  ScalePoint(ControlPoint, Factor);
}

void TCommonSpline::Translate(double DX, double DY, double DZ) {
  TCommonGraphObj::Translate(DX, DY, DZ);
  TranslatePoint(ControlPoint, DX, DY, DZ);
}

void TCommonSpline::Rotate(double CenterX, double CenterY, double Angle) {
  TCommonGraphObj::Rotate(CenterX, CenterY, Angle);
  RotatePoint(ControlPoint, CenterX, CenterY, Angle);
}

void TCommonSpline::DrawGL(THostGLView*, int32_t) {
  platform::gl::Begin(GL_LINE_STRIP);
  for (int i = 0; i < kSplineGLVertices - 1; ++i) {
    const TPoint3F p = kernel::ToPoint3F(
        CurvePoint(static_cast<float>(static_cast<double>(i) / (kSplineGLVertices - 1))));
    platform::gl::Vertex3f(p.x, p.y, p.z);
  }
  platform::gl::Vertex3f(EndPoint.x, EndPoint.y, EndPoint.z);
  platform::gl::End();
}

double TCommonSpline::GetLength() {
  TPoint3F prev = StartPoint;
  double length = 0;
  for (int k = 1; k <= kLengthChords; ++k) {
    const TPoint3F p =
        kernel::ToPoint3F(CurvePoint(static_cast<float>(static_cast<double>(k) / kLengthChords)));
    length += kernel::Distance3D(prev.x, prev.y, prev.z, p.x, p.y, p.z);
    prev = p;
  }
  return length;
}

void TCommonSpline::Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) {
  auto copy = std::make_unique<TCommonSpline>(StartPoint, Id, Weight, EndPoint, ControlPoint);
  if (Reversed) copy->Reverse();
  Copy = std::move(copy);
}

}  // namespace objects
