// The base of every graphic object of a toolpath: identifiers, kind, end
// points, and the one virtual interface that every class fills in as far as
// it applies.
//
// Operations a class does not support keep the neutral versions of this base,
// which never fail:
//   Draw2D draws nothing; LengthToPoint, SubtendedAngle and GetLength give 0;
//   MoveStartPoint and MoveEndPoint change nothing; the intersections set
//   Count to 0 and leave P1 and P2 unchanged; MidPointOffset sets Mid and Side
//   to the start point; SplitAt, Clone and Offset hand back no object (null)
//   and leave the object unchanged; OffsetCorner hands back no objects, sets
//   Corner to Joint and leaves Joint unchanged.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/objects/host_views.h"
#include "shared/ex_list.h"
#include "shared/geometry_types.h"

namespace objects {

using shared::TPoint2D;
using shared::TPoint3D;
using shared::TPoint3F;

// Kind codes.
inline constexpr int32_t kKindArc = 1;
inline constexpr int32_t kKindCircle = 2;
inline constexpr int32_t kKindLine = 3;
inline constexpr int32_t kKindPoint = 4;
inline constexpr int32_t kKindSpline = 5;
inline constexpr int32_t kKind5XLine = 6;
inline constexpr int32_t kKindChain = 11;
inline constexpr int32_t kKindGroup = 12;
inline constexpr int32_t kKindGalaxy = 13;

// True for the entity kinds 1..6, the only objects that walks over mixed
// lists act on.
inline constexpr bool IsEntityKind(int32_t kind) { return kind >= 1 && kind <= 6; }

class TCommonLine;
class TCommonArc;

class TCommonGraphObj : public shared::TListItem {
 public:
  // Id as given, Reference -1, Kind 0, Mark 0, both points at the origin.
  explicit TCommonGraphObj(int32_t Id);
  TCommonGraphObj(const TCommonGraphObj&) = delete;
  TCommonGraphObj& operator=(const TCommonGraphObj&) = delete;
  ~TCommonGraphObj() override = default;

  int32_t Id;
  int32_t Reference;
  int32_t Kind;
  TPoint3F StartPoint;
  TPoint3F EndPoint;
  int32_t Mark;

  virtual void Draw2D(THostView2D& View);
  virtual double LengthToPoint(const TPoint3D& P);
  virtual void GetExtents(TPoint3F& Min, TPoint3F& Max) = 0;
  virtual void GetStartPoint(TPoint3F& P);
  virtual void GetEndPoint(TPoint3F& P);
  virtual void GetStartPointD(TPoint3D& P);
  virtual void GetEndPointD(TPoint3D& P);
  virtual void MoveEndPoint(const TPoint3F& P);
  virtual void PointAtFraction(TPoint3D& P, double T);
  virtual void PointAtDistance(TPoint3D& P, double D);
  virtual double SubtendedAngle(const TPoint3F& P);
  virtual void Reverse();
  virtual void MoveStartPoint(const TPoint3F& P);
  virtual void IntersectLine(TCommonLine& Line, TPoint2D& P1, int32_t& Count, TPoint2D& P2);
  virtual void IntersectArc(TCommonArc& Arc, TPoint2D& P1, int32_t& Count, TPoint2D& P2);
  virtual void Intersect(TCommonGraphObj& Other, TPoint2D& P1, int32_t& Count, TPoint2D& P2);
  virtual double StartDirection();
  virtual double EndDirection();
  virtual void Scale(double Factor);
  virtual void Translate(double DX, double DY, double DZ);
  // Writes whole lines to standard output.
  virtual void PrintDescription();
  // View may be null; only the galaxy uses it.
  virtual void DrawGL(THostGLView* View, int32_t Index);
  virtual void MidPointOffset(TPoint3D& Mid, TPoint3D& Side, double D);
  // The caller owns Rest.
  virtual void SplitAt(const TPoint3F& P, std::unique_ptr<TCommonGraphObj>& Rest);
  virtual void Rotate(double CenterX, double CenterY, double Angle);
  virtual double GetLength();
  // The caller owns Copy.
  virtual void Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool Reversed);
  // The caller owns OffsetSelf and Bridge (Bridge stays null when the two
  // offsets meet).
  virtual void OffsetCorner(bool IsFirst, TCommonGraphObj& Next, double D, TPoint3F& Joint,
                            TPoint3F& Corner, std::unique_ptr<TCommonGraphObj>& OffsetSelf,
                            std::unique_ptr<TCommonGraphObj>& Bridge);
  // The caller owns Copy.
  virtual void Offset(std::unique_ptr<TCommonGraphObj>& Copy, double D);
  virtual void SetStartPoint(const TPoint3F& P);
  virtual void SetEndPoint(const TPoint3F& P);
  virtual void ClearId();
};

}  // namespace objects
