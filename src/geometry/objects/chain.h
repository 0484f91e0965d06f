// An ordered run of connected entities (kind 11) with the closed chains
// nested inside it. A chain owns its sub-chains and the entities of its three
// entity lists; Parent is a plain back reference.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/objects/graph_obj.h"
#include "shared/ex_list.h"

namespace objects {

// Deepest chain nesting a reader should accept: the operations that walk the
// tree recurse once per level.
inline constexpr int32_t kMaxChainNesting = 1000;

// The value of Attribute, Colour and Id of a chain made before (or without)
// a record that sets them: a chain being read, a temporary chain of chords.
inline constexpr int32_t kChainPlaceholder = -999;

class TCommonChain : public TCommonGraphObj {
 public:
  // Kind 11, Level 0, Orientation 0, no parent, empty lists and box,
  // StartPoint (1e30, 1e30, 1e30) as the not-yet-set marker, EndPoint at the
  // origin. Spare has no effect.
  TCommonChain(int32_t Attribute, int32_t Spare, int32_t Colour, int32_t Id);
  // Frees every sub-chain and every entity of the three entity lists.
  ~TCommonChain() override;

  int32_t Level;
  TCommonChain* Parent;
  shared::TExList SubChains;
  int32_t Attribute;
  int32_t Colour;
  TPoint3F BoxMin;
  TPoint3F BoxMax;
  int16_t Orientation;
  shared::TExList Entities;
  shared::TExList LeadIn;
  shared::TExList LeadOut;

  // The chain at position index of SubChains (null when the slot is empty or
  // holds something other than a chain); the entity at position index of a
  // list (null likewise).
  TCommonChain* SubChain(int32_t index) const;
  static TCommonGraphObj* EntityAt(const shared::TExList& list, int32_t index);

  void Draw2D(THostView2D& View) override;
  void GetExtents(TPoint3F& Min, TPoint3F& Max) override;
  void PointAtFraction(TPoint3D& P, double T) override;
  void PointAtDistance(TPoint3D& P, double D) override;
  void Reverse() override;
  void Scale(double Factor) override;
  void Translate(double DX, double DY, double DZ) override;
  void PrintDescription() override;
  void DrawGL(THostGLView* View, int32_t Index) override;
  void Rotate(double CenterX, double CenterY, double Angle) override;
  double GetLength() override;
  void ClearId() override;

  // Takes ownership of E (a null E is ignored).
  virtual void AddEntity(TCommonGraphObj* E);
  // Takes ownership of C (a null C is ignored); the caller sets its parent
  // and level.
  virtual void AddSubChain(TCommonChain* C);
  virtual void RecomputeBox();
  virtual void Connect(float Tolerance);
  virtual void RemoveEntity(TCommonGraphObj* E);
  // Mode 0 clears the orientation of every oriented chain; mode 1 makes odd
  // levels counter-clockwise and even levels clockwise; mode 2 the opposite.
  // Other modes change nothing.
  virtual void Orient(int32_t Mode);
  // Frees every chain below C; C stays with no sub-chains.
  virtual void DeleteSubChains(TCommonChain* C);
  virtual int32_t GetOrientation();
  virtual void GetParent(TCommonChain*& C);
  virtual int32_t GetLevel();
  // C := the innermost chain of this tree that contains P, following the
  // first containing sub-chain at each level.
  virtual void FindInnermost(TCommonChain*& C, const TPoint3F& P);
  // Only the sign of O counts: a chain already turning that way is left
  // alone, so SetOrientation(5) never reverses a counter-clockwise chain.
  virtual void SetOrientation(int32_t O);
  virtual void SetParent(TCommonChain* C);
  virtual void SetLevel(int32_t L);
  virtual bool ContainsPoint(const TPoint3F& P);
  virtual int32_t EntityCount();
  virtual void ExtendBox(const TPoint3F& Min, const TPoint3F& Max);
  virtual bool IsInsideRegion(const TPoint3F& P);

  // Orientation from the geometry: 0 open or empty, +1 counter-clockwise,
  // -1 clockwise, by the sign of the chords' turning (a curved entity turns
  // through its midpoint, a leading circle by the sign of its radius).
  void ComputeOrientation();
};

// Calls Visit on each sub-chain of Chain in list order, skipping empty
// slots: the one step through which every walk of a chain tree recurses.
template <typename TVisit>
void ForEachSubChain(const TCommonChain& Chain, TVisit&& Visit) {
  for (int32_t i = 0; i < Chain.SubChains.Count(); ++i) {
    if (TCommonChain* sub = Chain.SubChain(i)) Visit(*sub);
  }
}

// The first sub-chain of Chain, in list order, for which Test holds (null
// when none does).
template <typename TTest>
TCommonChain* FindSubChain(const TCommonChain& Chain, TTest&& Test) {
  for (int32_t i = 0; i < Chain.SubChains.Count(); ++i) {
    TCommonChain* sub = Chain.SubChain(i);
    if (sub && Test(*sub)) return sub;
  }
  return nullptr;
}

// Called when a walk enters a chain, before anything of it is visited.
using TChainEntered = std::function<void(const TCommonChain&)>;

// Visits the entities of the chain's tree in machining order: Entered (when
// given) on entering a chain, then each sub-chain (recursively, in list
// order), then the chain's own Entities in list order. LeadIn and LeadOut are
// not visited; empty slots are skipped.
void WalkChain(const TCommonChain& Chain, const std::function<void(TCommonGraphObj&)>& Visit,
               const TChainEntered& Entered = {});

}  // namespace objects
