#include "geometry/objects/galaxy.h"

#include "geometry/objects/point_ops.h"
#include "platform/core/gl_seam.h"
#include "shared/geometry_defaults.h"
#include "shared/palette.h"
#include "shared/settings.h"

namespace objects {

namespace {

// Dash patterns of highlighted groups, by highlight bit.
constexpr GLushort kHighlightBit0Pattern = 0x9999;
constexpr GLushort kHighlightBit1Pattern = 0xA5A5;

int32_t CountChainEntities(const TCommonChain& chain) {
  int32_t count = chain.Entities.Count() + chain.LeadIn.Count() + chain.LeadOut.Count();
  ForEachSubChain(chain, [&](const TCommonChain& sub) { count += CountChainEntities(sub); });
  return count;
}

void ColourOf(int32_t index, float& red, float& green, float& blue) {
  const shared::TColorRef colour = shared::Palette[static_cast<size_t>(index)];
  red = static_cast<float>(shared::RedOf(colour) / 255.0);
  green = static_cast<float>(shared::GreenOf(colour) / 255.0);
  blue = static_cast<float>(shared::BlueOf(colour) / 255.0);
}

}  // namespace

int32_t GroupPaletteIndex(int32_t Colour) {
  const int32_t n = shared::PaletteCount;
  if (n <= 0) return 0;
  int32_t k = Colour % n;
  if (k < 0) k += n;
  if (k == shared::ScreenColorIndexValue) ++k;
  // One past the last entry is the black slot after the table; entry 0 is
  // the same black and always inside the table.
  if (k >= n || k >= static_cast<int32_t>(shared::Palette.size())) k = 0;
  return k;
}

TCommonGalaxy::TCommonGalaxy(int32_t Id, float Version)
    : TCommonGraphObj(Id),
      BoxMin(shared::EmptyBoxMin),
      BoxMax(shared::EmptyBoxMax),
      Header(new TCommonHeader(Version)) {
  Kind = kKindGalaxy;
}

TCommonGalaxy::~TCommonGalaxy() {
  delete Header;
  Groups.FreeAll();
}

void TCommonGalaxy::ReplaceHeader(TCommonHeader* NewHeader) {
  if (!NewHeader || NewHeader == Header) return;
  delete Header;
  Header = NewHeader;
}

TCommonGroup* TCommonGalaxy::Group(int32_t index) const {
  if (index < 0 || index >= Groups.Count()) return nullptr;
  return dynamic_cast<TCommonGroup*>(Groups.Items(index));
}

void TCommonGalaxy::GetExtents(TPoint3F& Min, TPoint3F& Max) {
  Min = BoxMin;
  Max = BoxMax;
}

void TCommonGalaxy::Scale(double Factor) {
  TCommonGraphObj::Scale(Factor);
  ScalePoint(BoxMin, Factor);
  ScalePoint(BoxMax, Factor);
  ForEachGroup(*this, [&](TCommonGroup& g) { g.Scale(Factor); });
}

void TCommonGalaxy::Translate(double DX, double DY, double DZ) {
  TCommonGraphObj::Translate(DX, DY, DZ);
  TranslatePoint(BoxMin, DX, DY, DZ);
  TranslatePoint(BoxMax, DX, DY, DZ);
  ForEachGroup(*this, [&](TCommonGroup& g) { g.Translate(DX, DY, DZ); });
}

void TCommonGalaxy::Rotate(double CenterX, double CenterY, double Angle) {
  TCommonGraphObj::Rotate(CenterX, CenterY, Angle);
  RotatePoint(BoxMin, CenterX, CenterY, Angle);
  RotatePoint(BoxMax, CenterX, CenterY, Angle);
  ForEachGroup(*this, [&](TCommonGroup& g) { g.Rotate(CenterX, CenterY, Angle); });
}

void TCommonGalaxy::PrintDescription() {
  ForEachGroup(*this, [&](TCommonGroup& g) { g.PrintDescription(); });
}

void TCommonGalaxy::DrawGL(THostGLView* View, int32_t Index) {
  if (!View || Index < 0 || Index >= View->HandleCount()) return;
  View->BeginDraw(View->Handle(Index), 0);
  ForEachGroup(*this, [&](TCommonGroup& g) {
    if (g.Visible == 0) return;
    float red, green, blue;
    ColourOf(GroupPaletteIndex(g.Colour), red, green, blue);
    platform::gl::Color3f(red, green, blue);
    if (g.Highlight != 0) {
      if (g.Highlight & 1) platform::gl::LineStipple(1, kHighlightBit0Pattern);
      if (g.Highlight & 2) platform::gl::LineStipple(1, kHighlightBit1Pattern);
      platform::gl::Enable(GL_LINE_STIPPLE);
    }
    g.DrawGL(View, Index);
    platform::gl::Disable(GL_LINE_STIPPLE);
  });
  View->EndDraw();
}

void TCommonGalaxy::ClearId() {
  ForEachGroup(*this, [&](TCommonGroup& g) { g.ClearId(); });
}

void TCommonGalaxy::AddGroup(TCommonGroup* G) {
  if (!G) return;
  G->RecomputeBox(false, false);
  Groups.Add(G);
  ExtendBox(G->BoxMin, G->BoxMax);
}

void TCommonGalaxy::RecomputeBox(bool OnlyVisible, bool OnlyHighlighted) {
  BoxMin = shared::EmptyBoxMin;
  BoxMax = shared::EmptyBoxMax;
  ForEachGroup(*this, [&](TCommonGroup& g) {
    if (g.RecomputeBox(OnlyVisible, OnlyHighlighted)) ExtendBox(g.BoxMin, g.BoxMax);
  });
}

void TCommonGalaxy::RemoveGroup(TCommonGroup* G) {
  if (G) Groups.RemoveAndFree(G);
  RecomputeBox(false, false);
}

int32_t TCommonGalaxy::GroupCount() { return Groups.Count(); }

void TCommonGalaxy::ExtendBox(const TPoint3F& Min, const TPoint3F& Max) {
  ExtendBoxBy(BoxMin, BoxMax, Min, Max);
}

int32_t TCommonGalaxy::CountEntities() const {
  int32_t count = 0;
  ForEachGroup(*this, [&](const TCommonGroup& g) { count += CountChainEntities(*g.RootChain); });
  return count;
}

void WalkEntities(const TCommonGalaxy& Galaxy,
                  const std::function<void(TCommonGroup&, TCommonGraphObj&)>& Visit) {
  ForEachGroup(Galaxy, [&](TCommonGroup& g) {
    WalkChain(*g.RootChain, [&](TCommonGraphObj& e) { Visit(g, e); });
  });
}

}  // namespace objects
