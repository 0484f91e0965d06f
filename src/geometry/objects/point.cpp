/*
 * Implements the point entity by writing StartPoint and EndPoint together in the constructor and
 * both move operations, so that reading StartPoint alone is enough.
 */
#include "geometry/objects/point.h"

namespace objects {

TCommonPoint::TCommonPoint(const TPoint3F& P, int32_t Id) : TCommonGraphObj(Id) {
  Kind = kKindPoint;
  StartPoint = P;
  EndPoint = P;
}

void TCommonPoint::GetExtents(TPoint3F& Min, TPoint3F& Max) {
  Min = StartPoint;
  Max = StartPoint;
}

void TCommonPoint::GetEndPoint(TPoint3F& P) { P = StartPoint; }

void TCommonPoint::MoveEndPoint(const TPoint3F& P) {
  StartPoint = P;
  EndPoint = P;
}

void TCommonPoint::MoveStartPoint(const TPoint3F& P) {
  StartPoint = P;
  EndPoint = P;
}

double TCommonPoint::SubtendedAngle(const TPoint3F&) { return 0; }

void TCommonPoint::Reverse() {}

double TCommonPoint::GetLength() { return 0; }

// The reversal flag is ignored because a point has no direction; the copy keeps the Id.
void TCommonPoint::Clone(std::unique_ptr<TCommonGraphObj>& Copy, bool) {
  Copy = std::make_unique<TCommonPoint>(StartPoint, Id);
}

}  // namespace objects
