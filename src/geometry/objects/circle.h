// The full circle (kind 2) by centre and signed radius (positive
// counter-clockwise). Its StartPoint and EndPoint fields are carried as read
// and not derived from the centre.
#pragma once

#include "geometry/objects/graph_obj.h"

namespace objects {

class TCommonCircle : public TCommonGraphObj {
 public:
  // Both end-point fields at the origin.
  TCommonCircle(const TPoint3F& Center, int32_t Id, float Radius);

  TPoint3F Center;
  float Radius;

  void GetExtents(TPoint3F& Min, TPoint3F& Max) override;
  // Both give (Center.x + |Radius|, Center.y, Center.z).
  void GetStartPoint(TPoint3F& P) override;
  void GetEndPoint(TPoint3F& P) override;
  // Both set |Radius| to the planar distance from Center to P, keeping the
  // direction (a zero radius becomes positive).
  void MoveEndPoint(const TPoint3F& P) override;
  void MoveStartPoint(const TPoint3F& P) override;
  double SubtendedAngle(const TPoint3F& P) override;
  void Reverse() override;
  void Scale(double Factor) override;
  void Translate(double DX, double DY, double DZ) override;
  void Rotate(double CenterX, double CenterY, double Angle) override;
  double GetLength() override;
  void Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) override;
};

}  // namespace objects
