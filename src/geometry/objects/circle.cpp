#include "geometry/objects/circle.h"

#include <cmath>

#include "geometry/kernel/points.h"
#include "geometry/objects/point_ops.h"
#include "shared/numerics.h"

namespace objects {

TCommonCircle::TCommonCircle(const TPoint3F& Center, int32_t Id, float Radius)
    : TCommonGraphObj(Id), Center(Center), Radius(Radius) {
  Kind = kKindCircle;
}

void TCommonCircle::GetExtents(TPoint3F& Min, TPoint3F& Max) {
  const double r = std::fabs(Radius);
  Min = {static_cast<float>(Center.x - r), static_cast<float>(Center.y - r), Center.z};
  Max = {static_cast<float>(Center.x + r), static_cast<float>(Center.y + r), Center.z};
}

void TCommonCircle::GetStartPoint(TPoint3F& P) {
  P = {static_cast<float>(Center.x + std::fabs(static_cast<double>(Radius))), Center.y, Center.z};
}

void TCommonCircle::GetEndPoint(TPoint3F& P) { GetStartPoint(P); }

void TCommonCircle::MoveEndPoint(const TPoint3F& P) {
  const auto r = static_cast<float>(shared::Dist2D(Center.x, Center.y, P.x, P.y));
  Radius = std::signbit(Radius) ? -r : r;
}

void TCommonCircle::MoveStartPoint(const TPoint3F& P) { MoveEndPoint(P); }

double TCommonCircle::SubtendedAngle(const TPoint3F& P) {
  const double distance = shared::Dist2D(P.x, P.y, Center.x, Center.y);
  return std::fabs(Radius) > distance ? static_cast<double>(shared::TwoPi) : 0.0;
}

void TCommonCircle::Reverse() {
  kernel::SwapPoint3F(StartPoint, EndPoint);
  Radius = -Radius;
}

void TCommonCircle::Scale(double Factor) {
  ScalePoint(Center, Factor);
  Radius = static_cast<float>(Radius * Factor);
}

void TCommonCircle::Translate(double DX, double DY, double DZ) {
  TranslatePoint(Center, DX, DY, DZ);
}

void TCommonCircle::Rotate(double CenterX, double CenterY, double Angle) {
  RotatePoint(Center, CenterX, CenterY, Angle);
}

double TCommonCircle::GetLength() {
  return static_cast<double>(shared::TwoPi) * std::fabs(static_cast<double>(Radius));
}

void TCommonCircle::Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) {
  auto copy = std::make_unique<TCommonCircle>(Center, Id, Radius);
  if (Reversed) copy->Reverse();
  Copy = std::move(copy);
}

}  // namespace objects
