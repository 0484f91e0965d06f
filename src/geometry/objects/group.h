// One named machining operation (kind 12): a tree of chains under a root
// chain, with the tool that cuts them and a block of machining parameters.
#pragma once

#include <cstdint>

#include "geometry/objects/chain.h"
#include "shared/group_records.h"

namespace objects {

inline constexpr int kGroupNameLength = 40;

class TCommonGroup : public TCommonGraphObj {
 public:
  // Name: at most 40 characters of the text (null gives an empty name);
  // a new root chain with attribute 1, the group's colour and identifier;
  // default parameter and tool records.
  TCommonGroup(const char* Name, int16_t Colour, int32_t Id);
  // Frees the root chain and with it the whole tree.
  ~TCommonGroup() override;

  char Name[kGroupNameLength + 1];
  int16_t Highlight;
  int16_t Visible;
  int16_t Colour;
  TPoint3F BoxMin;
  TPoint3F BoxMax;
  // Owned; never null after construction. ReplaceRootChain swaps it.
  TCommonChain* RootChain;
  int32_t InsertCount;
  shared::TGroupParameters MachiningParameters;
  shared::TToolRecord Tool;
  int32_t Extra1;
  int32_t Extra2;
  int16_t Extra3;

  // Frees the current root chain and takes ownership of Chain (ignored when
  // null).
  void ReplaceRootChain(TCommonChain* Chain);

  void Draw2D(THostView2D& View) override;
  void GetExtents(TPoint3F& Min, TPoint3F& Max) override;
  void Reverse() override;
  void Scale(double Factor) override;
  void Translate(double DX, double DY, double DZ) override;
  void PrintDescription() override;
  void DrawGL(THostGLView* View, int32_t Index) override;
  void Rotate(double CenterX, double CenterY, double Angle) override;
  void ClearId() override;

  // Places C into the tree below Container. True when C was placed (the tree
  // owns it) and the group's box was extended by C's box, with or without
  // nesting; false when a nesting Container refused it (the caller keeps it
  // and the group's box stays as it was, since C is not one of its chains).
  virtual bool InsertChain(TCommonChain* C, TCommonChain* Container, bool Nest);
  // C's box, its orientation when Nest, then InsertChain below the root.
  virtual bool AddChain(TCommonChain* C, bool Nest);
  virtual bool RecomputeBox(bool OnlyVisible, bool OnlyHighlighted);
  virtual void RemoveChain(TCommonChain* C);
  virtual int32_t ChainCount();
  virtual void ExtendBox(const TPoint3F& Min, const TPoint3F& Max);
};

}  // namespace objects
