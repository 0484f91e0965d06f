#include "geometry/objects/chain.h"

#include <cmath>
#include <vector>

#include "geometry/kernel/angles.h"
#include "geometry/kernel/points.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/description_format.h"
#include "geometry/objects/point_ops.h"
#include "geometry/objects/spline.h"
#include "shared/geometry_defaults.h"
#include "shared/numerics.h"

namespace objects {

namespace {

constexpr double kTwoPi = static_cast<double>(shared::TwoPi);
// A closed contour's subtended angles sum to a full turn within this much.
constexpr double kFullTurnTol = 0.001;
// Ends of a closed chain agree within this much in every coordinate.
constexpr float kClosedTol = 0.001f;

template <typename Visit>
void ForEachEntity(const shared::TExList& list, Visit visit) {
  for (int32_t i = 0; i < list.Count(); ++i) {
    if (TCommonGraphObj* e = TCommonChain::EntityAt(list, i)) visit(*e);
  }
}

template <typename Visit>
void ForEachKindEntity(const shared::TExList& list, Visit visit) {
  ForEachEntity(list, [&](TCommonGraphObj& e) {
    if (IsEntityKind(e.Kind)) visit(e);
  });
}

void ReverseOrder(shared::TExList& list) {
  for (int32_t i = 0, j = list.Count() - 1; i < j; ++i, --j) list.Exchange(i, j);
}

void SwapContents(shared::TExList& a, shared::TExList& b) {
  std::vector<shared::TListItem*> items;
  items.reserve(static_cast<size_t>(a.Count()));
  for (int32_t i = 0; i < a.Count(); ++i) items.push_back(a.Items(i));
  a.Clear();
  for (int32_t i = 0; i < b.Count(); ++i) a.Add(b.Items(i));
  b.Clear();
  for (shared::TListItem* item : items) b.Add(item);
}

// The directions of travel whose turning decides a closed chain's
// orientation: one chord per entity, but two for a curved one (a true arc, a
// spline), through its midpoint. With a single chord per curve a contour of
// two half circles, or a line closed by one arc, collapses into a polygon
// without area, and every such contour would come out counter-clockwise.
void AppendChordDirections(TCommonGraphObj& e, std::vector<double>& directions) {
  kernel::TArcData arc;
  const auto* asArc = dynamic_cast<const TCommonArc*>(&e);
  const bool curved = (asArc && asArc->ArcData(arc)) || dynamic_cast<TCommonSpline*>(&e);
  if (!curved) {
    directions.push_back(PlanarDirection(e.StartPoint, e.EndPoint));
    return;
  }
  TPoint3D mid;
  e.PointAtFraction(mid, 0.5);
  directions.push_back(
      kernel::DirectionAngle(kernel::kAngleRadians, e.StartPoint.x, e.StartPoint.y, mid.x, mid.y));
  directions.push_back(
      kernel::DirectionAngle(kernel::kAngleRadians, mid.x, mid.y, e.EndPoint.x, e.EndPoint.y));
}

void ClearEntityIds(TCommonChain& chain) {
  ForEachEntity(chain.Entities, [](TCommonGraphObj& e) { e.ClearId(); });
  ForEachSubChain(chain, [&](TCommonChain& sub) { ClearEntityIds(sub); });
}

}  // namespace

TCommonChain::TCommonChain(int32_t Attribute, int32_t, int32_t Colour, int32_t Id)
    : TCommonGraphObj(Id),
      Level(0),
      Parent(nullptr),
      Attribute(Attribute),
      Colour(Colour),
      BoxMin(shared::EmptyBoxMin),
      BoxMax(shared::EmptyBoxMax),
      Orientation(0) {
  Kind = kKindChain;
  StartPoint = kernel::ToPoint3F(shared::FarPoint);
  EndPoint = shared::OriginPoint;
}

TCommonChain::~TCommonChain() {
  SubChains.FreeAll();
  Entities.FreeAll();
  LeadIn.FreeAll();
  LeadOut.FreeAll();
}

TCommonChain* TCommonChain::SubChain(int32_t index) const {
  if (index < 0 || index >= SubChains.Count()) return nullptr;
  return dynamic_cast<TCommonChain*>(SubChains.Items(index));
}

TCommonGraphObj* TCommonChain::EntityAt(const shared::TExList& list, int32_t index) {
  if (index < 0 || index >= list.Count()) return nullptr;
  return dynamic_cast<TCommonGraphObj*>(list.Items(index));
}

void TCommonChain::Draw2D(THostView2D& View) {
  ForEachEntity(Entities, [&](TCommonGraphObj& e) { e.Draw2D(View); });
  ForEachSubChain(*this, [&](TCommonChain& sub) { sub.Draw2D(View); });
}

void TCommonChain::GetExtents(TPoint3F& Min, TPoint3F& Max) {
  Min = BoxMin;
  Max = BoxMax;
}

void TCommonChain::PointAtFraction(TPoint3D& P, double T) {
  if (T == 0) {
    GetStartPointD(P);
    return;
  }
  const double target = T * GetLength();
  TPoint3D result = shared::FarPoint;
  double acc = 0;
  for (int32_t i = 0; i < Entities.Count(); ++i) {
    TCommonGraphObj* e = EntityAt(Entities, i);
    if (!e) continue;
    const double d = e->GetLength();
    if (d == 0) {
      GetStartPointD(result);
    } else if (acc + d >= target) {
      e->PointAtFraction(result, (target - acc) / d);
      break;
    } else {
      acc += d;
    }
  }
  if (result.x == shared::FarPoint.x) GetEndPointD(result);
  P = result;
}

void TCommonChain::PointAtDistance(TPoint3D& P, double D) {
  TPoint3D result = shared::FarPoint;
  double acc = 0;
  for (int32_t i = 0; i < Entities.Count(); ++i) {
    TCommonGraphObj* e = EntityAt(Entities, i);
    if (!e) continue;
    const double d = e->GetLength();
    if (D <= acc + d) {
      e->PointAtDistance(result, D - acc);
      break;
    }
    acc += d;
  }
  if (result.x == shared::FarPoint.x) GetEndPointD(result);
  P = result;
}

void TCommonChain::Reverse() {
  kernel::SwapPoint3F(StartPoint, EndPoint);
  Orientation = static_cast<int16_t>(-Orientation);
  for (shared::TExList* list : {&Entities, &LeadIn, &LeadOut}) {
    ReverseOrder(*list);
    ForEachKindEntity(*list, [](TCommonGraphObj& e) { e.Reverse(); });
  }
  SwapContents(LeadIn, LeadOut);
  ForEachSubChain(*this, [&](TCommonChain& sub) { sub.Reverse(); });
}

void TCommonChain::Scale(double Factor) {
  TCommonGraphObj::Scale(Factor);
  ScalePoint(BoxMin, Factor);
  ScalePoint(BoxMax, Factor);
  for (shared::TExList* list : {&Entities, &LeadIn, &LeadOut}) {
    ForEachKindEntity(*list, [&](TCommonGraphObj& e) { e.Scale(Factor); });
  }
  ForEachSubChain(*this, [&](TCommonChain& sub) { sub.Scale(Factor); });
}

void TCommonChain::Translate(double DX, double DY, double DZ) {
  TCommonGraphObj::Translate(DX, DY, DZ);
  TranslatePoint(BoxMin, DX, DY, DZ);
  TranslatePoint(BoxMax, DX, DY, DZ);
  ForEachKindEntity(Entities, [&](TCommonGraphObj& e) { e.Translate(DX, DY, DZ); });
  ForEachSubChain(*this, [&](TCommonChain& sub) { sub.Translate(DX, DY, DZ); });
}

void TCommonChain::Rotate(double CenterX, double CenterY, double Angle) {
  TCommonGraphObj::Rotate(CenterX, CenterY, Angle);
  RotatePoint(BoxMin, CenterX, CenterY, Angle);
  RotatePoint(BoxMax, CenterX, CenterY, Angle);
  ForEachKindEntity(Entities, [&](TCommonGraphObj& e) { e.Rotate(CenterX, CenterY, Angle); });
  ForEachSubChain(*this, [&](TCommonChain& sub) { sub.Rotate(CenterX, CenterY, Angle); });
}

void TCommonChain::PrintDescription() {
  PrintPlanarLine("Chain : ", StartPoint, EndPoint);
  ForEachKindEntity(Entities, [](TCommonGraphObj& e) { e.PrintDescription(); });
}

void TCommonChain::DrawGL(THostGLView* View, int32_t Index) {
  ForEachEntity(Entities, [&](TCommonGraphObj& e) { e.DrawGL(View, Index); });
  ForEachSubChain(*this, [&](TCommonChain& sub) { sub.DrawGL(View, Index); });
}

double TCommonChain::GetLength() {
  double length = 0;
  ForEachEntity(Entities, [&](TCommonGraphObj& e) { length += e.GetLength(); });
  return length;
}

void TCommonChain::ClearId() {
  Id = 0;
  ClearEntityIds(*this);
}

void TCommonChain::AddEntity(TCommonGraphObj* E) {
  if (!E) return;
  Entities.Add(E);
  if (Entities.Count() == 1) E->GetStartPoint(StartPoint);
  E->GetEndPoint(EndPoint);
  if (IsEntityKind(E->Kind)) {
    TPoint3F min, max;
    E->GetExtents(min, max);
    ExtendBox(min, max);
  }
}

void TCommonChain::AddSubChain(TCommonChain* C) {
  if (C) SubChains.Add(C);
}

void TCommonChain::RecomputeBox() {
  BoxMin = shared::EmptyBoxMin;
  BoxMax = shared::EmptyBoxMax;
  ForEachKindEntity(Entities, [&](TCommonGraphObj& e) {
    TPoint3F min, max;
    e.GetExtents(min, max);
    ExtendBox(min, max);
  });
}

void TCommonChain::Connect(float Tolerance) {
  std::vector<TCommonGraphObj*> entities;
  ForEachEntity(Entities, [&](TCommonGraphObj& e) { entities.push_back(&e); });
  if (entities.size() < 2) return;
  for (size_t i = 1; i < entities.size(); ++i) {
    TPoint3F previousEnd;
    entities[i - 1]->GetEndPoint(previousEnd);
    entities[i]->MoveStartPoint(previousEnd);
  }
  TPoint3F a, b;
  entities.front()->GetStartPoint(a);
  entities.back()->GetEndPoint(b);
  if (Orientation == 0 && !kernel::SamePoint3F(a, b, Tolerance)) return;
  entities.front()->MoveStartPoint(b);
  entities.back()->MoveEndPoint(b);
}

void TCommonChain::RemoveEntity(TCommonGraphObj* E) {
  if (E) Entities.RemoveAndFree(E);
  RecomputeBox();
}

void TCommonChain::Orient(int32_t Mode) {
  if (GetOrientation() != 0) {
    const bool odd = Level % 2 != 0;
    switch (Mode) {
      case 0:
        SetOrientation(0);
        break;
      case 1:
        SetOrientation(odd ? 1 : -1);
        break;
      case 2:
        SetOrientation(odd ? -1 : 1);
        break;
      default:
        break;
    }
  }
  ForEachSubChain(*this, [&](TCommonChain& sub) { sub.Orient(Mode); });
}

void TCommonChain::DeleteSubChains(TCommonChain* C) {
  if (C) C->SubChains.FreeAll();
}

int32_t TCommonChain::GetOrientation() { return (Orientation > 0) - (Orientation < 0); }

void TCommonChain::GetParent(TCommonChain*& C) { C = Parent; }

int32_t TCommonChain::GetLevel() { return Level; }

void TCommonChain::FindInnermost(TCommonChain*& C, const TPoint3F& P) {
  C = this;
  if (TCommonChain* sub = FindSubChain(*this, [&](TCommonChain& s) { return s.ContainsPoint(P); }))
    sub->FindInnermost(C, P);
}

void TCommonChain::SetOrientation(int32_t O) {
  const int32_t sign = (O > 0) - (O < 0);
  if (sign == 0) {
    Orientation = 0;
    return;
  }
  if (sign == GetOrientation()) return;
  Orientation = static_cast<int16_t>(sign);
  ForEachKindEntity(Entities, [](TCommonGraphObj& e) { e.Reverse(); });
  ReverseOrder(Entities);
}

void TCommonChain::SetParent(TCommonChain* C) { Parent = C; }

void TCommonChain::SetLevel(int32_t L) {
  Level = L;
  const int32_t below = L < INT32_MAX ? L + 1 : L;
  ForEachSubChain(*this, [&](TCommonChain& sub) { sub.SetLevel(below); });
}

bool TCommonChain::ContainsPoint(const TPoint3F& P) {
  if (GetOrientation() == 0) return false;
  if (!(BoxMin.x < P.x && P.x <= BoxMax.x && BoxMin.y <= P.y && P.y <= BoxMax.y)) return false;
  double sum = 0;
  ForEachKindEntity(Entities, [&](TCommonGraphObj& e) { sum += e.SubtendedAngle(P); });
  return std::fabs(std::fabs(sum) - kTwoPi) < kFullTurnTol;
}

int32_t TCommonChain::EntityCount() { return Entities.Count(); }

void TCommonChain::ExtendBox(const TPoint3F& Min, const TPoint3F& Max) {
  ExtendBoxBy(BoxMin, BoxMax, Min, Max);
}

namespace {

int32_t CountContaining(TCommonChain& chain, const TPoint3F& p) {
  int32_t count = chain.ContainsPoint(p) ? 1 : 0;
  ForEachSubChain(chain, [&](TCommonChain& sub) { count += CountContaining(sub, p); });
  return count;
}

}  // namespace

bool TCommonChain::IsInsideRegion(const TPoint3F& P) { return CountContaining(*this, P) % 2 != 0; }

void TCommonChain::ComputeOrientation() {
  // Walked twice rather than copied: a chain may hold millions of entities.
  TCommonGraphObj* first = nullptr;
  TCommonGraphObj* last = nullptr;
  ForEachEntity(Entities, [&](TCommonGraphObj& e) {
    if (first == nullptr) first = &e;
    last = &e;
  });
  if (first == nullptr) {
    Orientation = 0;
    return;
  }
  TPoint3F a, b;
  first->GetStartPoint(a);
  last->GetEndPoint(b);
  if (!kernel::SamePoint3F(a, b, kClosedTol)) {
    Orientation = 0;
    return;
  }
  if (auto* circle = dynamic_cast<TCommonCircle*>(first)) {
    Orientation = circle->Radius > 0 ? 1 : -1;
    return;
  }
  // The turning from chord direction to chord direction, round from the
  // last one to the first.
  std::vector<double> directions;
  AppendChordDirections(*last, directions);
  double previous = directions.back();
  double turning = 0;
  ForEachEntity(Entities, [&](TCommonGraphObj& e) {
    directions.clear();
    AppendChordDirections(e, directions);
    for (const double current : directions) {
      turning += kernel::AngleDiff(previous, current);
      previous = current;
    }
  });
  Orientation = turning >= 0 ? 1 : -1;
}

void WalkChain(const TCommonChain& Chain, const std::function<void(TCommonGraphObj&)>& Visit,
               const TChainEntered& Entered) {
  if (Entered) Entered(Chain);
  ForEachSubChain(Chain, [&](TCommonChain& sub) { WalkChain(sub, Visit, Entered); });
  ForEachEntity(Chain.Entities, Visit);
}

}  // namespace objects
