#include "geometry/objects/toolpath_builder.h"

#include <cstring>

#include "geometry/objects/arc.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/line.h"
#include "geometry/objects/point.h"
#include "geometry/objects/spline.h"
#include "shared/geometry_defaults.h"

namespace objects {

namespace {

void CopyText(char (&dest)[41], const char* text) {
  std::memset(dest, 0, sizeof dest);
  if (text) std::strncpy(dest, text, sizeof dest - 1);
}

}  // namespace

shared::TToolRecord MakeTool(int16_t ToolType, float H, float A, float C, float D, int16_t Flutes,
                             const char* Label, const char* Name) {
  shared::TToolRecord tool;
  tool.ToolType = ToolType;
  tool.H = H;
  tool.A = A;
  tool.C = C;
  tool.D = D;
  tool.Flutes = Flutes;
  CopyText(tool.Label, Label);
  CopyText(tool.Name, Name);
  return tool;
}

TToolpathBuilder::TToolpathBuilder(float Version) : version_(Version) {}

TToolpathBuilder::~TToolpathBuilder() = default;

TToolpathBuilder& TToolpathBuilder::BeginGroup(const char* Name, int16_t Colour) {
  return BeginGroup(Name, Colour, shared::DefaultGroupTool);
}

TToolpathBuilder& TToolpathBuilder::BeginGroup(const char* Name, int16_t Colour,
                                               const shared::TToolRecord& Tool) {
  EndGroup();
  group_ = std::make_unique<TCommonGroup>(Name, Colour, NextId());
  group_->Visible = 1;
  group_->Tool = Tool;
  return *this;
}

TCommonGroup& TToolpathBuilder::CurrentGroup() {
  if (!group_) BeginGroup("Group", 1);
  return *group_;
}

TToolpathBuilder& TToolpathBuilder::BeginChain() {
  TCommonGroup& group = CurrentGroup();
  TCommonChain* container = openChains_.empty() ? group.RootChain : openChains_.back();
  auto chain = std::make_unique<TCommonChain>(0, 0, group.Colour, NextId());
  group.InsertChain(chain.get(), container, false);  // without nesting it always places the chain
  openChains_.push_back(chain.release());
  return *this;
}

TToolpathBuilder& TToolpathBuilder::EndChain() {
  if (openChains_.empty()) return *this;
  TCommonChain* chain = openChains_.back();
  openChains_.pop_back();
  chain->RecomputeBox();
  chain->ComputeOrientation();
  return *this;
}

TCommonChain& TToolpathBuilder::CurrentChain() {
  if (openChains_.empty()) BeginChain();
  return *openChains_.back();
}

int32_t TToolpathBuilder::EntityId() {
  CurrentChain();  // the group and chain an entity goes into come first
  return NextId();
}

TToolpathBuilder& TToolpathBuilder::Add(std::unique_ptr<TCommonGraphObj> Entity) {
  TCommonChain& chain = CurrentChain();
  chain.AddEntity(Entity.get());
  Entity.release();
  return *this;
}

TToolpathBuilder& TToolpathBuilder::Line(const TPoint3F& From, const TPoint3F& To) {
  return Add(std::make_unique<TCommonLine>(From, EntityId(), To));
}

TToolpathBuilder& TToolpathBuilder::Polyline(std::initializer_list<TPoint3F> Points) {
  const TPoint3F* previous = nullptr;
  for (const TPoint3F& p : Points) {
    if (previous) Line(*previous, p);
    previous = &p;
  }
  return *this;
}

TToolpathBuilder& TToolpathBuilder::Arc(const TPoint3F& From, const TPoint3F& To, float Bulge) {
  return Add(std::make_unique<TCommonArc>(From, EntityId(), Bulge, To));
}

TToolpathBuilder& TToolpathBuilder::Circle(const TPoint3F& Center, float Radius) {
  return Add(std::make_unique<TCommonCircle>(Center, EntityId(), Radius));
}

TToolpathBuilder& TToolpathBuilder::Point(const TPoint3F& P) {
  return Add(std::make_unique<TCommonPoint>(P, EntityId()));
}

TToolpathBuilder& TToolpathBuilder::Spline(const TPoint3F& From, const TPoint3F& Control,
                                           float Weight, const TPoint3F& To) {
  return Add(std::make_unique<TCommonSpline>(From, EntityId(), Weight, To, Control));
}

TToolpathBuilder& TToolpathBuilder::FiveAxisLine(const TPoint3F& From, const TPoint3F& To,
                                                 const TPoint3F& AxisStart,
                                                 const TPoint3F& AxisEnd) {
  return Add(std::make_unique<TCommon5XLine>(From, AxisEnd, AxisStart, EntityId(), To));
}

TToolpathBuilder& TToolpathBuilder::LeadInLine(const TPoint3F& From, const TPoint3F& To) {
  const int32_t id = EntityId();
  CurrentChain().LeadIn.Add(new TCommonLine(From, id, To));
  return *this;
}

TToolpathBuilder& TToolpathBuilder::LeadOutLine(const TPoint3F& From, const TPoint3F& To) {
  const int32_t id = EntityId();
  CurrentChain().LeadOut.Add(new TCommonLine(From, id, To));
  return *this;
}

void TToolpathBuilder::EndGroup() {
  while (!openChains_.empty()) EndChain();
  if (!group_) return;
  if (!galaxy_) galaxy_ = std::make_unique<TCommonGalaxy>(0, version_);
  galaxy_->AddGroup(group_.release());
}

std::unique_ptr<TCommonGalaxy> TToolpathBuilder::Build() {
  EndGroup();
  if (!galaxy_) galaxy_ = std::make_unique<TCommonGalaxy>(0, version_);
  nextId_ = 1;
  return std::move(galaxy_);
}

}  // namespace objects
