// The straight segment (kind 3) and the five-axis line (kind 6), a segment
// that also carries the tool-axis vector at both ends.
#pragma once

#include "geometry/objects/graph_obj.h"

namespace objects {

class TCommonLine : public TCommonGraphObj {
 public:
  TCommonLine(const TPoint3F& Start, int32_t Id, const TPoint3F& End);

  void Draw2D(THostView2D& View) override;
  double LengthToPoint(const TPoint3D& P) override;
  void GetExtents(TPoint3F& Min, TPoint3F& Max) override;
  void MoveEndPoint(const TPoint3F& P) override;
  double SubtendedAngle(const TPoint3F& P) override;
  void MoveStartPoint(const TPoint3F& P) override;
  void IntersectLine(TCommonLine& Line, TPoint2D& P1, int32_t& Count, TPoint2D& P2) override;
  void IntersectArc(TCommonArc& Arc, TPoint2D& P1, int32_t& Count, TPoint2D& P2) override;
  void Intersect(TCommonGraphObj& Other, TPoint2D& P1, int32_t& Count, TPoint2D& P2) override;
  void PrintDescription() override;
  void DrawGL(THostGLView* View, int32_t Index) override;
  void MidPointOffset(TPoint3D& Mid, TPoint3D& Side, double D) override;
  // Rest is a plain line from P to the old end, identifier 0.
  void SplitAt(const TPoint3F& P, std::unique_ptr<TCommonGraphObj>& Rest) override;
  double GetLength() override;
  void Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) override;
  void OffsetCorner(bool IsFirst, TCommonGraphObj& Next, double D, TPoint3F& Joint,
                    TPoint3F& Corner, std::unique_ptr<TCommonGraphObj>& OffsetSelf,
                    std::unique_ptr<TCommonGraphObj>& Bridge) override;
  // Copy is a plain line.
  void Offset(std::unique_ptr<TCommonGraphObj>& Copy, double D) override;
};

class TCommon5XLine : public TCommonLine {
 public:
  TCommon5XLine(const TPoint3F& Start, const TPoint3F& AxisEnd, const TPoint3F& AxisStart,
                int32_t Id, const TPoint3F& End);

  TPoint3F AxisStart;
  TPoint3F AxisEnd;

  // Reverses the line and exchanges the two axis vectors.
  void Reverse() override;
  void Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) override;
};

}  // namespace objects
