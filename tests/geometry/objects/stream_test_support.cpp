#include "stream_test_support.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <typeinfo>

#include <unistd.h>

#include "geometry/objects/arc.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/line.h"
#include "geometry/objects/point.h"
#include "geometry/objects/spline.h"
#include "geometry/objects/toolpath_builder.h"
#include "shared/geometry_defaults.h"

namespace stream_test {

namespace {

template <typename Bits>
void Append(std::vector<uint8_t>& bytes, Bits value) {
  for (size_t i = 0; i < sizeof(Bits); ++i) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    value = static_cast<Bits>(value >> 8);
  }
}

}  // namespace

TBytes& TBytes::I16(int16_t v) {
  Append(bytes_, static_cast<uint16_t>(v));
  return *this;
}

TBytes& TBytes::I32(int32_t v) {
  Append(bytes_, static_cast<uint32_t>(v));
  return *this;
}

TBytes& TBytes::F32Bits(uint32_t bits) {
  Append(bytes_, bits);
  return *this;
}

TBytes& TBytes::F64(double v) {
  Append(bytes_, std::bit_cast<uint64_t>(v));
  return *this;
}

TBytes& TBytes::Raw(const void* data, size_t count) {
  const auto* p = static_cast<const uint8_t*>(data);
  bytes_.insert(bytes_.end(), p, p + count);
  return *this;
}

TBytes& TBytes::Zeros(size_t count) {
  bytes_.insert(bytes_.end(), count, 0);
  return *this;
}

TBytes& TBytes::Word(int32_t v) { return wide_ ? I32(v) : I16(static_cast<int16_t>(v)); }

TBytes& TBytes::P64(double x, double y, double z) { return F64(x).F64(y).F64(z); }

TBytes& TBytes::Head(int32_t id, int32_t reference, int32_t kind, shared::TPoint3D start,
                     shared::TPoint3D end, int32_t mark) {
  Word(id);
  if (wide_) I32(reference);
  Word(kind);
  P64(start.x, start.y, start.z);
  P64(end.x, end.y, end.z);
  if (wide_) I32(mark);
  return *this;
}

TBytes& TBytes::List(int32_t count, int32_t capacity) {
  I16(3000);
  Word(count);
  Word(capacity);
  if (!wide_) I16(0);
  return *this;
}

uint8_t ParameterByte(size_t i) { return static_cast<uint8_t>((i * 7 + 3) & 0xFF); }
uint8_t ToolByte(size_t i) { return static_cast<uint8_t>((i * 11 + 5) & 0xFF); }
uint8_t HeaderByte(size_t i) { return static_cast<uint8_t>((i * 13 + 1) & 0xFF); }

TBytes& TBytes::GalaxyStart(double version) {
  I16(3009);
  F64(version);
  for (size_t i = 0; i < 72; ++i) bytes_.push_back(HeaderByte(i));
  Head(100, 101, 13, {1, 2, 3}, {4, 5, 6}, 102);
  P64(-1, -2, -3);
  return P64(7, 8, 9);
}

TBytes& TBytes::GroupStart(int32_t id, const std::string& name41, int16_t colour) {
  Head(id, 201, 12, {0.5, 0.25, 0}, {1.5, 1.25, 1}, 202);
  char name[41] = {};
  std::memcpy(name, name41.data(), std::min<size_t>(name41.size(), sizeof name));
  Raw(name, sizeof name);
  I16(1);  // highlight
  I16(1);  // visible
  I16(colour);
  P64(0, 0, -1);
  return P64(10, 10, 0);
}

TBytes& TBytes::GroupTail() {
  I32(7);  // insertion counter
  for (size_t i = 0; i < 336; ++i) bytes_.push_back(ParameterByte(i));
  for (size_t i = 0; i < 104; ++i) bytes_.push_back(ToolByte(i));
  I32(0x11223344);
  I32(-5);
  return I16(-7);
}

TBytes& TBytes::ChainStart(int32_t id, int32_t level) {
  return Head(id, 301, 11, {0, 0, 0}, {1, 0, 0}, 302).Word(level);
}

TBytes& TBytes::ChainMiddle(int32_t attribute, int32_t colour, int16_t orientation) {
  Word(attribute);
  Word(colour);
  P64(0, 0, 0);
  P64(1, 1, 0);
  return I16(orientation);
}

TBytes& TBytes::SimpleChain(int32_t id, int32_t level, int lines) {
  ChainStart(id, level).List(0).ChainMiddle(1, 2, 0).List(lines);
  for (int i = 0; i < lines; ++i)
    LineItem(id * 100 + i, {double(i), 0, -1}, {double(i + 1), 0, -1});
  if (wide_) List(0).List(0);
  return *this;
}

TBytes& TBytes::LineItem(int32_t id, shared::TPoint3D from, shared::TPoint3D to) {
  return I16(3004).Head(id, -1, 3, from, to, 0);
}

std::vector<uint8_t> OneGroupFile(bool wide, int lines) {
  TBytes b(wide);
  b.GalaxyStart(wide ? 5.0 : 4.0).List(1).I16(3008).GroupStart(1, "G", 2).SimpleChain(2, 0, lines);
  if (wide) b.GroupTail();
  return b.Data();
}

std::vector<uint8_t> EveryRecordFile() {
  TBytes b(true);
  b.GalaxyStart(5.0).List(1).I16(3008).GroupStart(1, "Pocket", 5);
  b.ChainStart(2, 0).List(1);
  b.I16(3007).SimpleChain(3, 1, 1);
  b.ChainMiddle(1, 5, -1).List(6);
  b.I16(3002).Head(10, 11, 1, {0, 0, 0}, {10, 0, 0}, 12).F64(0.375);
  b.I16(3003).Head(20, 21, 2, {6, 2, 3}, {6, 2, 3}, 22).P64(1, 2, 3).F64(-5.0);
  b.I16(3004).Head(30, 31, 3, {1, 1, 1}, {2, 2, 2}, 32);
  b.I16(3005).Head(40, 41, 4, {7, 7, 7}, {7, 7, 7}, 42);
  b.I16(3006).Head(50, 51, 5, {10, 0, 0}, {0, 10, 0}, 52).P64(10, 10, 0).F64(0.625);
  b.I16(3011).Head(60, 61, 6, {0, 0, 5}, {1, 0, 5}, 62);
  b.F32Bits(0x3F800000)
      .F32Bits(0)
      .F32Bits(0x80000000)
      .F32Bits(0)
      .F32Bits(0x3F3504F3)
      .F32Bits(0x3F3504F3);
  b.List(1).LineItem(70, {-5, 0, 1}, {0, 0, 1});
  b.List(1).I16(3002).Head(80, -1, 1, {10, 0, 1}, {15, 0, 1}, 0).F64(-1.0);
  b.GroupTail();
  return b.Data();
}

std::vector<uint8_t> TwoGroupsWithEntities() {
  TBytes b(true);
  b.GalaxyStart(5.0).List(2).I16(3008).GroupStart(1, "First", 2);
  b.ChainStart(2, 0).List(1).I16(3007).SimpleChain(3, 1, 2);
  b.ChainMiddle(1, 2, 1).List(3);
  for (int i = 0; i < 3; ++i) b.LineItem(10 + i, {0, 0, 0}, {1, 1, 1});
  b.List(1).LineItem(20, {0, 0, 0}, {1, 1, 1}).List(0).GroupTail();
  b.I16(3008).GroupStart(4, "Second", 9).SimpleChain(5, 0, 1).GroupTail();
  return b.Data();
}

namespace {

using objects::TCommonChain;
using objects::TCommonGraphObj;

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

void ExpectSamePoint(const shared::TPoint3F& a, const shared::TPoint3F& b, const char* what) {
  EXPECT_EQ(Bits(a.x), Bits(b.x)) << what << ".x";
  EXPECT_EQ(Bits(a.y), Bits(b.y)) << what << ".y";
  EXPECT_EQ(Bits(a.z), Bits(b.z)) << what << ".z";
}

void ExpectSameHead(const TCommonGraphObj& a, const TCommonGraphObj& b) {
  EXPECT_EQ(a.Id, b.Id);
  EXPECT_EQ(a.Reference, b.Reference);
  EXPECT_EQ(a.Kind, b.Kind);
  ExpectSamePoint(a.StartPoint, b.StartPoint, "StartPoint");
  ExpectSamePoint(a.EndPoint, b.EndPoint, "EndPoint");
  EXPECT_EQ(a.Mark, b.Mark);
}

void ExpectSameEntity(const TCommonGraphObj& a, const TCommonGraphObj& b) {
  ASSERT_EQ(typeid(a), typeid(b));
  ExpectSameHead(a, b);
  if (auto* arc = dynamic_cast<const objects::TCommonArc*>(&a)) {
    EXPECT_EQ(Bits(arc->Bulge), Bits(static_cast<const objects::TCommonArc&>(b).Bulge));
  } else if (auto* circle = dynamic_cast<const objects::TCommonCircle*>(&a)) {
    const auto& other = static_cast<const objects::TCommonCircle&>(b);
    ExpectSamePoint(circle->Center, other.Center, "Center");
    EXPECT_EQ(Bits(circle->Radius), Bits(other.Radius));
  } else if (auto* spline = dynamic_cast<const objects::TCommonSpline*>(&a)) {
    const auto& other = static_cast<const objects::TCommonSpline&>(b);
    ExpectSamePoint(spline->ControlPoint, other.ControlPoint, "ControlPoint");
    EXPECT_EQ(Bits(spline->Weight), Bits(other.Weight));
  } else if (auto* line = dynamic_cast<const objects::TCommon5XLine*>(&a)) {
    const auto& other = static_cast<const objects::TCommon5XLine&>(b);
    ExpectSamePoint(line->AxisStart, other.AxisStart, "AxisStart");
    ExpectSamePoint(line->AxisEnd, other.AxisEnd, "AxisEnd");
  }
}

void ExpectSameEntities(const shared::TExList& a, const shared::TExList& b, const char* list) {
  ASSERT_EQ(a.Count(), b.Count()) << list;
  for (int32_t i = 0; i < a.Count(); ++i) {
    SCOPED_TRACE(std::string(list) + "[" + std::to_string(i) + "]");
    const TCommonGraphObj* ea = TCommonChain::EntityAt(a, i);
    const TCommonGraphObj* eb = TCommonChain::EntityAt(b, i);
    ASSERT_TRUE(ea && eb);
    ExpectSameEntity(*ea, *eb);
  }
}

void ExpectSameChain(const TCommonChain& a, const TCommonChain& b, const TCommonChain* parentB) {
  ExpectSameHead(a, b);
  EXPECT_EQ(a.Level, b.Level);
  EXPECT_EQ(b.Parent, parentB);
  EXPECT_EQ(a.Attribute, b.Attribute);
  EXPECT_EQ(a.Colour, b.Colour);
  ExpectSamePoint(a.BoxMin, b.BoxMin, "BoxMin");
  ExpectSamePoint(a.BoxMax, b.BoxMax, "BoxMax");
  EXPECT_EQ(a.Orientation, b.Orientation);
  ExpectSameEntities(a.Entities, b.Entities, "Entities");
  ExpectSameEntities(a.LeadIn, b.LeadIn, "LeadIn");
  ExpectSameEntities(a.LeadOut, b.LeadOut, "LeadOut");
  ASSERT_EQ(a.SubChains.Count(), b.SubChains.Count());
  for (int32_t i = 0; i < a.SubChains.Count(); ++i) {
    SCOPED_TRACE("SubChains[" + std::to_string(i) + "]");
    ASSERT_TRUE(a.SubChain(i) && b.SubChain(i));
    ExpectSameChain(*a.SubChain(i), *b.SubChain(i), &b);
  }
}

}  // namespace

void ExpectSameGalaxy(const objects::TCommonGalaxy& expected,
                      const objects::TCommonGalaxy& actual) {
  const objects::TCommonGalaxy& a = expected;
  const objects::TCommonGalaxy& b = actual;
  EXPECT_EQ(std::bit_cast<uint64_t>(a.Header->Version), std::bit_cast<uint64_t>(b.Header->Version));
  EXPECT_EQ(a.Header->Data48, b.Header->Data48);
  EXPECT_EQ(a.Header->Data24, b.Header->Data24);
  ExpectSameHead(a, b);
  ExpectSamePoint(a.BoxMin, b.BoxMin, "galaxy BoxMin");
  ExpectSamePoint(a.BoxMax, b.BoxMax, "galaxy BoxMax");
  ASSERT_EQ(a.Groups.Count(), b.Groups.Count());
  for (int32_t i = 0; i < a.Groups.Count(); ++i) {
    SCOPED_TRACE("Groups[" + std::to_string(i) + "]");
    const objects::TCommonGroup* ga = a.Group(i);
    const objects::TCommonGroup* gb = b.Group(i);
    ASSERT_TRUE(ga && gb);
    ExpectSameHead(*ga, *gb);
    EXPECT_EQ(0, std::memcmp(ga->Name, gb->Name, sizeof ga->Name));
    EXPECT_EQ(ga->Highlight, gb->Highlight);
    EXPECT_EQ(ga->Visible, gb->Visible);
    EXPECT_EQ(ga->Colour, gb->Colour);
    ExpectSamePoint(ga->BoxMin, gb->BoxMin, "group BoxMin");
    ExpectSamePoint(ga->BoxMax, gb->BoxMax, "group BoxMax");
    EXPECT_EQ(ga->InsertCount, gb->InsertCount);
    EXPECT_EQ(ga->MachiningParameters, gb->MachiningParameters);
    EXPECT_EQ(0, std::memcmp(&ga->Tool, &gb->Tool, sizeof ga->Tool));
    EXPECT_EQ(ga->Extra1, gb->Extra1);
    EXPECT_EQ(ga->Extra2, gb->Extra2);
    EXPECT_EQ(ga->Extra3, gb->Extra3);
    SCOPED_TRACE("RootChain");
    ExpectSameChain(*ga->RootChain, *gb->RootChain, nullptr);
  }
}

std::unique_ptr<objects::TCommonGalaxy> SampleToolpath() {
  objects::TToolpathBuilder b(5.0f);
  b.BeginGroup("Contour 1", 3, objects::MakeTool(2, 12, 0, 3, 6, 2, "Ball 6", "T2"));
  b.BeginChain().Polyline({{0, 0, -1}, {40, 0, -1}, {40, 30, -1}, {0, 30, -1}, {0, 0, -1}});
  b.LeadInLine({-5, 0, 2}, {0, 0, -1}).LeadOutLine({0, 0, -1}, {0, -5, 2});
  b.BeginChain().Arc({10, 10, -2}, {20, 10, -2}, 1.0f).Arc({20, 10, -2}, {10, 10, -2}, 1.0f);
  b.BeginChain().Circle({15, 10, -3}, -2.5f).EndChain();
  b.EndChain().EndChain();
  b.BeginChain().Spline({50, 0, 0}, {60, 0, 0}, 0.70710677f, {60, 10, 0}).Point({55, 5, -1});
  b.FiveAxisLine({60, 10, 0}, {70, 10, -1}, {0, 0, 1}, {0.6f, 0, 0.8f});
  b.Add(std::make_unique<objects::TCommon5XLine>(
      shared::TPoint3F{70, 10, -1},
      shared::TPoint3F{std::bit_cast<float>(0x7F800001u), -0.0f, 1e-45f}, shared::TPoint3F{0, 0, 1},
      77, shared::TPoint3F{80, 10, -1}));
  b.EndChain();
  b.BeginGroup("Second", -2).BeginChain().Line({0, 0, 0}, {1, 1, -1});
  objects::TCommonGroup& second = b.CurrentGroup();
  second.Highlight = 3;
  second.Extra1 = 11;
  second.Extra2 = -22;
  second.Extra3 = 33;
  for (size_t i = 0; i < second.MachiningParameters.size(); ++i)
    second.MachiningParameters[i] = ParameterByte(i);
  second.RootChain->Reference = 5;
  second.RootChain->Mark = -6;
  std::unique_ptr<objects::TCommonGalaxy> galaxy = b.Build();
  galaxy->Reference = 7;
  galaxy->Mark = 8;
  for (size_t i = 0; i < 48; ++i) galaxy->Header->Data48[i] = HeaderByte(i);
  for (size_t i = 0; i < 24; ++i) galaxy->Header->Data24[i] = HeaderByte(100 + i);
  return galaxy;
}

namespace {

void NarrowChain(TCommonChain& chain) {
  chain.Reference = -1;
  chain.Mark = 0;
  chain.LeadIn.FreeAll();
  chain.LeadOut.FreeAll();
  for (int32_t i = 0; i < chain.Entities.Count(); ++i) {
    TCommonGraphObj* entity = TCommonChain::EntityAt(chain.Entities, i);
    entity->Reference = -1;
    entity->Mark = 0;
  }
  for (int32_t i = 0; i < chain.SubChains.Count(); ++i) NarrowChain(*chain.SubChain(i));
}

}  // namespace

void NarrowToVersion4(objects::TCommonGalaxy& galaxy) {
  galaxy.Header->Version = 4.0;
  galaxy.Reference = -1;
  galaxy.Mark = 0;
  for (int32_t i = 0; i < galaxy.Groups.Count(); ++i) {
    objects::TCommonGroup& group = *galaxy.Group(i);
    group.Reference = -1;
    group.Mark = 0;
    group.InsertCount = 0;
    group.MachiningParameters = shared::DefaultGroupParameters;
    group.Tool = shared::DefaultGroupTool;
    group.Extra1 = group.Extra2 = group.Extra3 = 0;
    NarrowChain(*group.RootChain);
  }
}

}  // namespace stream_test
