// Builds a toolpath galaxy in code, as the host would before writing it:
// groups with their tools, chains nested in chains, entities in order.
//
//   TToolpathBuilder b;
//   b.BeginGroup("Pocket", 3, MakeTool(1, 10, 0, 1.5f, 6, 2, "Bull 6"));
//   b.BeginChain().Polyline({{0, 0, -1}, {10, 0, -1}, {10, 10, -1}, {0, 0, -1}});
//   b.BeginChain().Arc({2, 2, -2}, {4, 4, -2}, 0.4f).EndChain();  // a sub-chain
//   b.EndChain();
//   std::unique_ptr<TCommonGalaxy> galaxy = b.Build();
//
// Every object gets the next identifier (1, 2, ...). A group is Visible;
// a chain takes the group's colour, attribute 0, its box from its entities
// and its orientation from its geometry when it ends; the group's and the
// galaxy's boxes are computed when the group ends.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "geometry/objects/galaxy.h"
#include "shared/group_records.h"

namespace objects {

// A tool record with the given fields; label and name are cut to 40 characters.
shared::TToolRecord MakeTool(int16_t ToolType, float H, float A, float C, float D, int16_t Flutes,
                             const char* Label, const char* Name = "");

class TToolpathBuilder {
 public:
  // Version of the galaxy's header; a version below 5.0 makes the writer
  // use the narrow layout.
  explicit TToolpathBuilder(float Version = 5.0f);
  ~TToolpathBuilder();
  TToolpathBuilder(const TToolpathBuilder&) = delete;
  TToolpathBuilder& operator=(const TToolpathBuilder&) = delete;

  // Ends the current group, if any, and begins a new one with the default
  // tool or the given one.
  TToolpathBuilder& BeginGroup(const char* Name, int16_t Colour);
  TToolpathBuilder& BeginGroup(const char* Name, int16_t Colour, const shared::TToolRecord& Tool);
  // The group being built (begun on demand with the name "Group" and
  // colour 1), for fields the builder does not set.
  TCommonGroup& CurrentGroup();

  // Begins a chain: a top-level chain of the current group, or a sub-chain
  // of the innermost open chain.
  TToolpathBuilder& BeginChain();
  // Ends the innermost open chain.
  TToolpathBuilder& EndChain();
  // The innermost open chain (begun on demand).
  TCommonChain& CurrentChain();

  // Entities appended to the innermost open chain's Entities.
  TToolpathBuilder& Line(const TPoint3F& From, const TPoint3F& To);
  // Lines through the points in order.
  TToolpathBuilder& Polyline(std::initializer_list<TPoint3F> Points);
  TToolpathBuilder& Arc(const TPoint3F& From, const TPoint3F& To, float Bulge);
  TToolpathBuilder& Circle(const TPoint3F& Center, float Radius);
  TToolpathBuilder& Point(const TPoint3F& P);
  TToolpathBuilder& Spline(const TPoint3F& From, const TPoint3F& Control, float Weight,
                           const TPoint3F& To);
  TToolpathBuilder& FiveAxisLine(const TPoint3F& From, const TPoint3F& To,
                                 const TPoint3F& AxisStart, const TPoint3F& AxisEnd);
  // Any entity (its Id is kept), into Entities.
  TToolpathBuilder& Add(std::unique_ptr<TCommonGraphObj> Entity);
  // Lines into the innermost open chain's lead-in and lead-out lists.
  TToolpathBuilder& LeadInLine(const TPoint3F& From, const TPoint3F& To);
  TToolpathBuilder& LeadOutLine(const TPoint3F& From, const TPoint3F& To);

  // Ends every open chain and the current group and hands the galaxy over;
  // the builder starts again empty.
  std::unique_ptr<TCommonGalaxy> Build();

 private:
  int32_t NextId() { return nextId_++; }
  // The identifier of a new entity, after the chain it goes into.
  int32_t EntityId();
  void EndGroup();

  float version_;
  int32_t nextId_ = 1;
  std::unique_ptr<TCommonGalaxy> galaxy_;
  std::unique_ptr<TCommonGroup> group_;
  std::vector<TCommonChain*> openChains_;  // owned by group_'s tree
};

}  // namespace objects
