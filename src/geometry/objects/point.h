// A single point (kind 4); StartPoint and EndPoint hold the same point.
#pragma once

#include "geometry/objects/graph_obj.h"

namespace objects {

class TCommonPoint : public TCommonGraphObj {
 public:
  TCommonPoint(const TPoint3F& P, int32_t Id);

  void GetExtents(TPoint3F& Min, TPoint3F& Max) override;
  // Returns StartPoint.
  void GetEndPoint(TPoint3F& P) override;
  // Both move both points.
  void MoveEndPoint(const TPoint3F& P) override;
  void MoveStartPoint(const TPoint3F& P) override;
  // 0.
  double SubtendedAngle(const TPoint3F& P) override;
  // Does nothing.
  void Reverse() override;
  // 0.
  double GetLength() override;
  void Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) override;
};

}  // namespace objects
