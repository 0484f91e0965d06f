#include "geometry/objects/group.h"

#include <cstring>
#include <iostream>
#include <string>
#include <string_view>

#include "geometry/objects/description_format.h"
#include "geometry/objects/point_ops.h"
#include "shared/geometry_defaults.h"

namespace objects {

TCommonGroup::TCommonGroup(const char* Name, int16_t Colour, int32_t Id)
    : TCommonGraphObj(Id),
      Name{},
      Highlight(0),
      Visible(0),
      Colour(Colour),
      BoxMin(shared::EmptyBoxMin),
      BoxMax(shared::EmptyBoxMax),
      RootChain(new TCommonChain(1, 0, Colour, Id)),
      InsertCount(0),
      MachiningParameters(shared::DefaultGroupParameters),
      Tool(shared::DefaultGroupTool),
      Extra1(0),
      Extra2(0),
      Extra3(0) {
  Kind = kKindGroup;
  if (Name) std::strncpy(this->Name, Name, kGroupNameLength);
}

TCommonGroup::~TCommonGroup() { delete RootChain; }

void TCommonGroup::ReplaceRootChain(TCommonChain* Chain) {
  if (!Chain || Chain == RootChain) return;
  delete RootChain;
  RootChain = Chain;
}

void TCommonGroup::Draw2D(THostView2D& View) { RootChain->Draw2D(View); }

void TCommonGroup::GetExtents(TPoint3F& Min, TPoint3F& Max) {
  Min = BoxMin;
  Max = BoxMax;
}

void TCommonGroup::Reverse() { RootChain->Reverse(); }

void TCommonGroup::Scale(double Factor) {
  TCommonGraphObj::Scale(Factor);
  ScalePoint(BoxMin, Factor);
  ScalePoint(BoxMax, Factor);
  RootChain->Scale(Factor);
}

void TCommonGroup::Translate(double DX, double DY, double DZ) {
  TCommonGraphObj::Translate(DX, DY, DZ);
  TranslatePoint(BoxMin, DX, DY, DZ);
  TranslatePoint(BoxMax, DX, DY, DZ);
  RootChain->Translate(DX, DY, DZ);
}

void TCommonGroup::Rotate(double CenterX, double CenterY, double Angle) {
  TCommonGraphObj::Rotate(CenterX, CenterY, Angle);
  RotatePoint(BoxMin, CenterX, CenterY, Angle);
  RotatePoint(BoxMax, CenterX, CenterY, Angle);
  RootChain->Rotate(CenterX, CenterY, Angle);
}

void TCommonGroup::PrintDescription() {
  // The name is zero-terminated within its 41 bytes whatever a reader left.
  const size_t nameLength = strnlen(Name, kGroupNameLength);
  std::cout << "Group : " << std::string_view(Name, nameLength) << '\n';
  std::cout << "Group : " << FormatCoordinate(BoxMin.x) << ',' << FormatCoordinate(BoxMin.y) << ','
            << FormatCoordinate(BoxMax.x) << ',' << FormatCoordinate(BoxMax.y) << '\n';
  // Counts through std::to_string, which ignores the stream's locale.
  std::cout << "Group sons count: " << std::to_string(ChainCount())
            << " Group Entity count: " << std::to_string(RootChain->EntityCount()) << '\n';
  ForEachSubChain(*RootChain, [](TCommonChain& chain) {
    std::cout << "Entity count :" << std::to_string(chain.EntityCount()) << '\n';
    chain.PrintDescription();
  });
}

void TCommonGroup::DrawGL(THostGLView* View, int32_t Index) { RootChain->DrawGL(View, Index); }

void TCommonGroup::ClearId() { RootChain->ClearId(); }

bool TCommonGroup::InsertChain(TCommonChain* C, TCommonChain* Container, bool Nest) {
  if (!C) return false;
  if (!Container) Container = RootChain;
  if (C == Container) return false;
  TCommonGraphObj* first = TCommonChain::EntityAt(C->Entities, 0);
  // A chain without entities has no point to nest by; it goes directly below
  // the container.
  if (!Nest || !first) {
    ++InsertCount;
    Container->AddSubChain(C);
    C->SetParent(Container);
    C->SetLevel(Container->GetLevel() + 1);
    ExtendBox(C->BoxMin, C->BoxMax);
    return true;
  }
  TPoint3F p;
  first->GetStartPoint(p);
  if (Container->EntityCount() > 0 && !Container->ContainsPoint(p)) return false;
  ++InsertCount;

  if (TCommonChain* sub =
          FindSubChain(*Container, [&](TCommonChain& s) { return s.ContainsPoint(p); })) {
    const bool placed = InsertChain(C, sub, true);
    ExtendBox(C->BoxMin, C->BoxMax);
    return placed;
  }

  C->SetParent(Container);
  // Move every chain that starts inside C below it; restart after each move.
  for (bool moved = true; moved;) {
    moved = false;
    for (int32_t i = 0; i < Container->SubChains.Count(); ++i) {
      TCommonChain* sub = Container->SubChain(i);
      TCommonGraphObj* subFirst = sub ? TCommonChain::EntityAt(sub->Entities, 0) : nullptr;
      if (!subFirst) continue;
      TPoint3F start;
      subFirst->GetStartPoint(start);
      if (!C->ContainsPoint(start)) continue;
      sub->SetParent(C);
      C->AddSubChain(sub);
      Container->SubChains.Delete(i);
      moved = true;
      break;
    }
  }
  Container->AddSubChain(C);
  C->SetLevel(Container->GetLevel() + 1);
  ExtendBox(C->BoxMin, C->BoxMax);
  return true;
}

bool TCommonGroup::AddChain(TCommonChain* C, bool Nest) {
  if (!C) return false;
  C->RecomputeBox();
  if (Nest) C->ComputeOrientation();
  return InsertChain(C, RootChain, Nest);
}

bool TCommonGroup::RecomputeBox(bool OnlyVisible, bool OnlyHighlighted) {
  BoxMin = shared::EmptyBoxMin;
  BoxMax = shared::EmptyBoxMax;
  if ((OnlyVisible && Visible != 1) || (OnlyHighlighted && Highlight != 1)) return false;
  ForEachSubChain(*RootChain, [&](TCommonChain& chain) {
    chain.RecomputeBox();
    ExtendBox(chain.BoxMin, chain.BoxMax);
  });
  return true;
}

void TCommonGroup::RemoveChain(TCommonChain* C) {
  if (C) RootChain->SubChains.RemoveAndFree(C);
  RecomputeBox(false, false);
}

int32_t TCommonGroup::ChainCount() { return RootChain->SubChains.Count(); }

void TCommonGroup::ExtendBox(const TPoint3F& Min, const TPoint3F& Max) {
  ExtendBoxBy(BoxMin, BoxMax, Min, Max);
}

}  // namespace objects
