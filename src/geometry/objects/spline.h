// One rational quadratic Bezier segment (kind 5): StartPoint, ControlPoint
// with its Weight, EndPoint (the end points have weight 1).
#pragma once

#include "geometry/objects/graph_obj.h"

namespace objects {

// Vertices of a spline's OpenGL line strip.
inline constexpr int kSplineGLVertices = 65;

class TCommonSpline : public TCommonGraphObj {
 public:
  TCommonSpline(const TPoint3F& Start, int32_t Id, float Weight, const TPoint3F& End,
                const TPoint3F& Control);

  TPoint3F ControlPoint;
  float Weight;

  // The curve at parameter t, in double precision.
  TPoint3D CurvePoint(float t) const;

  void GetExtents(TPoint3F& Min, TPoint3F& Max) override;
  void MoveEndPoint(const TPoint3F& P) override;
  // The point at curve parameter T.
  void PointAtFraction(TPoint3D& P, double T) override;
  // Searched by chord length; StartPoint for D <= 0 (or not a number).
  void PointAtDistance(TPoint3D& P, double D) override;
  double SubtendedAngle(const TPoint3F& P) override;
  void MoveStartPoint(const TPoint3F& P) override;
  double StartDirection() override;
  double EndDirection() override;
  void Scale(double Factor) override;
  void Translate(double DX, double DY, double DZ) override;
  void DrawGL(THostGLView* View, int32_t Index) override;
  void Rotate(double CenterX, double CenterY, double Angle) override;
  double GetLength() override;
  void Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed) override;
};

}  // namespace objects
