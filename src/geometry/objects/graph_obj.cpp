#include "geometry/objects/graph_obj.h"

#include <cmath>

#include "geometry/kernel/points.h"
#include "geometry/objects/point_ops.h"
#include "shared/geometry_defaults.h"
#include "shared/numerics.h"

namespace objects {

TCommonGraphObj::TCommonGraphObj(int32_t Id)
    : Id(Id),
      Reference(-1),
      Kind(0),
      StartPoint(shared::OriginPoint),
      EndPoint(shared::OriginPoint),
      Mark(0) {}

void TCommonGraphObj::Draw2D(THostView2D&) {}

double TCommonGraphObj::LengthToPoint(const TPoint3D&) { return 0; }

void TCommonGraphObj::GetStartPoint(TPoint3F& P) { P = StartPoint; }

void TCommonGraphObj::GetEndPoint(TPoint3F& P) { P = EndPoint; }

void TCommonGraphObj::GetStartPointD(TPoint3D& P) { P = kernel::ToPoint3D(StartPoint); }

void TCommonGraphObj::GetEndPointD(TPoint3D& P) { P = kernel::ToPoint3D(EndPoint); }

void TCommonGraphObj::MoveEndPoint(const TPoint3F&) {}

void TCommonGraphObj::PointAtFraction(TPoint3D& P, double T) {
  const double theta = PlanarDirection(StartPoint, EndPoint);
  const double length = shared::Dist2D(StartPoint.x, StartPoint.y, EndPoint.x, EndPoint.y);
  P = {StartPoint.x + T * length * std::cos(theta), StartPoint.y + T * length * std::sin(theta),
       StartPoint.z};
}

void TCommonGraphObj::PointAtDistance(TPoint3D& P, double D) {
  const double theta = PlanarDirection(StartPoint, EndPoint);
  P = {StartPoint.x + D * std::cos(theta), StartPoint.y + D * std::sin(theta), StartPoint.z};
}

double TCommonGraphObj::SubtendedAngle(const TPoint3F&) { return 0; }

void TCommonGraphObj::Reverse() { kernel::SwapPoint3F(StartPoint, EndPoint); }

void TCommonGraphObj::MoveStartPoint(const TPoint3F&) {}

void TCommonGraphObj::IntersectLine(TCommonLine&, TPoint2D&, int32_t& Count, TPoint2D&) {
  Count = 0;
}

void TCommonGraphObj::IntersectArc(TCommonArc&, TPoint2D&, int32_t& Count, TPoint2D&) { Count = 0; }

void TCommonGraphObj::Intersect(TCommonGraphObj&, TPoint2D&, int32_t& Count, TPoint2D&) {
  Count = 0;
}

double TCommonGraphObj::StartDirection() { return PlanarDirection(StartPoint, EndPoint); }

double TCommonGraphObj::EndDirection() { return StartDirection(); }

void TCommonGraphObj::Scale(double Factor) {
  ScalePoint(StartPoint, Factor);
  ScalePoint(EndPoint, Factor);
}

void TCommonGraphObj::Translate(double DX, double DY, double DZ) {
  TranslatePoint(StartPoint, DX, DY, DZ);
  TranslatePoint(EndPoint, DX, DY, DZ);
}

void TCommonGraphObj::PrintDescription() {}

void TCommonGraphObj::DrawGL(THostGLView*, int32_t) {}

void TCommonGraphObj::MidPointOffset(TPoint3D& Mid, TPoint3D& Side, double) {
  GetStartPointD(Mid);
  Side = Mid;
}

void TCommonGraphObj::SplitAt(const TPoint3F&, std::unique_ptr<TCommonGraphObj>& Rest) {
  Rest.reset();
}

void TCommonGraphObj::Rotate(double CenterX, double CenterY, double Angle) {
  RotatePoint(StartPoint, CenterX, CenterY, Angle);
  RotatePoint(EndPoint, CenterX, CenterY, Angle);
}

double TCommonGraphObj::GetLength() { return 0; }

void TCommonGraphObj::Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool) { Copy.reset(); }

void TCommonGraphObj::OffsetCorner(bool, TCommonGraphObj&, double, TPoint3F& Joint,
                                   TPoint3F& Corner, std::unique_ptr<TCommonGraphObj>& OffsetSelf,
                                   std::unique_ptr<TCommonGraphObj>& Bridge) {
  OffsetSelf.reset();
  Bridge.reset();
  Corner = Joint;
}

void TCommonGraphObj::Offset(std::unique_ptr<TCommonGraphObj>& Copy, double) { Copy.reset(); }

void TCommonGraphObj::SetStartPoint(const TPoint3F& P) { StartPoint = P; }

void TCommonGraphObj::SetEndPoint(const TPoint3F& P) { EndPoint = P; }

void TCommonGraphObj::ClearId() { Id = 0; }

}  // namespace objects
