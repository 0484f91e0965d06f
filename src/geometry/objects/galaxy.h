// The whole toolpath (kind 13): the stream header and the groups in stream
// order, all owned.
#pragma once

#include <cstdint>
#include <functional>

#include "geometry/objects/group.h"
#include "geometry/objects/header.h"

namespace objects {

class TCommonGalaxy : public TCommonGraphObj {
 public:
  // A new header with Version (which sets FileVersion), no groups.
  TCommonGalaxy(int32_t Id, float Version);
  ~TCommonGalaxy() override;

  TPoint3F BoxMin;
  TPoint3F BoxMax;
  // Owned; never null after construction.
  TCommonHeader* Header;
  shared::TExList Groups;

  // Frees the current header and takes ownership of NewHeader (ignored when
  // null).
  void ReplaceHeader(TCommonHeader* NewHeader);
  // The group at position index (null when the slot holds none).
  TCommonGroup* Group(int32_t index) const;

  void GetExtents(TPoint3F& Min, TPoint3F& Max) override;
  void Scale(double Factor) override;
  void Translate(double DX, double DY, double DZ) override;
  void PrintDescription() override;
  // Draws the visible groups in their palette colours and dash patterns
  // between the view's BeginDraw (with the handle at Index) and EndDraw.
  // Draws nothing without a view or when Index is outside its handle table.
  void DrawGL(THostGLView* View, int32_t Index) override;
  void Rotate(double CenterX, double CenterY, double Angle) override;
  void ClearId() override;

  // Takes ownership of G (a null G is ignored).
  virtual void AddGroup(TCommonGroup* G);
  virtual void RecomputeBox(bool OnlyVisible, bool OnlyHighlighted);
  virtual void RemoveGroup(TCommonGroup* G);
  virtual int32_t GroupCount();
  virtual void ExtendBox(const TPoint3F& Min, const TPoint3F& Max);

  // Entities, lead-in and lead-out entities of every chain of every group,
  // root chains included.
  int32_t CountEntities() const;
};

// Calls Visit on each group of Galaxy in list order, skipping empty slots.
template <typename TVisit>
void ForEachGroup(const TCommonGalaxy& Galaxy, TVisit&& Visit) {
  for (int32_t i = 0; i < Galaxy.Groups.Count(); ++i) {
    if (TCommonGroup* group = Galaxy.Group(i)) Visit(*group);
  }
}

// The palette entry a group of the given colour is drawn with: the colour
// wrapped into the palette (a negative colour counts back from the end, so
// -1 is the last entry), moved on by one when it is the screen colour, and 0
// past the end.
int32_t GroupPaletteIndex(int32_t Colour);

// Visits every entity a machining pass follows, group by group: in each
// chain first its sub-chains (recursively, in list order), then its own
// Entities in list order. Lead-in and lead-out lists are not visited.
void WalkEntities(const TCommonGalaxy& Galaxy,
                  const std::function<void(TCommonGroup&, TCommonGraphObj&)>& Visit);

}  // namespace objects
