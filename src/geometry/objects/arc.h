// The circular arc (kind 1) by start point, end point and bulge, the tangent
// of a quarter of the included angle (positive counter-clockwise). An arc
// whose bulge or radius is too small to define a circle (not a "true arc") is
// handled as its chord.
#pragma once

#include "geometry/kernel/arcs.h"
#include "geometry/objects/graph_obj.h"

namespace objects {

class TCommonArc : public TCommonGraphObj {
 public:
  TCommonArc(const TPoint3F& Start, int32_t Id, float Bulge, const TPoint3F& End);

  float Bulge;

  // The arc's circle and angles; false when it is not a true arc.
  bool ArcData(kernel::TArcData& arc) const;

  void Draw2D(THostView2D& View) override;
  double LengthToPoint(const TPoint3D& P) override;
  void GetExtents(TPoint3F& Min, TPoint3F& Max) override;
  void MoveEndPoint(const TPoint3F& P) override;
  void PointAtFraction(TPoint3D& P, double T) override;
  void PointAtDistance(TPoint3D& P, double D) override;
  double SubtendedAngle(const TPoint3F& P) override;
  void Reverse() override;
  void MoveStartPoint(const TPoint3F& P) override;
  void IntersectLine(TCommonLine& Line, TPoint2D& P1, int32_t& Count, TPoint2D& P2) override;
  void IntersectArc(TCommonArc& Arc, TPoint2D& P1, int32_t& Count, TPoint2D& P2) override;
  void Intersect(TCommonGraphObj& Other, TPoint2D& P1, int32_t& Count, TPoint2D& P2) override;
  double StartDirection() override;
  double EndDirection() override;
  void PrintDescription() override;
  void DrawGL(THostGLView* View, int32_t Index) override;
  void MidPointOffset(TPoint3D& Mid, TPoint3D& Side, double D) override;
  void SplitAt(const TPoint3F& P, std::unique_ptr<TCommonGraphObj>& Rest) override;
  double GetLength() override;
  void Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) override;
  void OffsetCorner(bool IsFirst, TCommonGraphObj& Next, double D, TPoint3F& Joint,
                    TPoint3F& Corner, std::unique_ptr<TCommonGraphObj>& OffsetSelf,
                    std::unique_ptr<TCommonGraphObj>& Bridge) override;
  // A true arc gives an arc about the same centre; the line case a line.
  void Offset(std::unique_ptr<TCommonGraphObj>& Copy, double D) override;
  void SetStartPoint(const TPoint3F& P) override;
  void SetEndPoint(const TPoint3F& P) override;
};

}  // namespace objects
