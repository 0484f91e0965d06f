#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "geometry/objects/arc.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/line.h"
#include "geometry/objects/objects_state.h"
#include "geometry/objects/point.h"
#include "geometry/objects/spline.h"
#include "geometry/objects/stream_loader.h"
#include "platform/core/stream_error.h"
#include "shared/geometry_defaults.h"
#include "stream_test_support.h"
#include "support/temp_dir.h"

namespace {

using objects::LoadToolpath;
using objects::TCommonChain;
using objects::TCommonGalaxy;
using objects::TCommonGraphObj;
using stream_test::TBytes;

uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }

// A chain tree `depth` levels below the root, one line in the deepest chain.
std::vector<uint8_t> NestedFile(int depth);

long OpenDescriptors() {
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return std::distance(std::filesystem::begin(fds), std::filesystem::end(fds));
}

class StreamLoadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared::InitGeometryDefaults(); }

  int32_t Load(const std::vector<uint8_t>& bytes, bool keep = true) {
    return LoadToolpath(dir_.Write("toolpath.sim", bytes), galaxy_, keep);
  }
  // Loads bytes that must end in the stream error; returns its text.
  std::string LoadFailing(const std::vector<uint8_t>& bytes, bool keep = true) {
    try {
      Load(bytes, keep);
    } catch (const platform::EStreamError& e) {
      return e.what();
    }
    ADD_FAILURE() << "no stream error for " << bytes.size() << " bytes";
    return {};
  }

  objects::TCommonGroup& Group(int i) { return *galaxy_->Group(i); }
  TCommonChain& Root(int i = 0) { return *Group(i).RootChain; }

  TempDir dir_;
  std::unique_ptr<TCommonGalaxy> galaxy_;
};

TEST_F(StreamLoadTest, WideFileStoresEveryFieldAsRead) {
  ASSERT_EQ(Load(stream_test::EveryRecordFile()), objects::kLoadSucceeded);
  EXPECT_EQ(objects::FileVersion, 5.0);
  EXPECT_EQ(galaxy_->Header->Version, 5.0);
  for (size_t i = 0; i < 48; ++i) EXPECT_EQ(galaxy_->Header->Data48[i], stream_test::HeaderByte(i));
  for (size_t i = 0; i < 24; ++i)
    EXPECT_EQ(galaxy_->Header->Data24[i], stream_test::HeaderByte(48 + i));
  EXPECT_EQ(galaxy_->Id, 100);
  EXPECT_EQ(galaxy_->Reference, 101);
  EXPECT_EQ(galaxy_->Kind, 13);
  EXPECT_EQ(galaxy_->EndPoint, (shared::TPoint3F{4, 5, 6}));
  EXPECT_EQ(galaxy_->Mark, 102);
  EXPECT_EQ(galaxy_->BoxMin, (shared::TPoint3F{-1, -2, -3}));
  EXPECT_EQ(galaxy_->BoxMax, (shared::TPoint3F{7, 8, 9}));

  ASSERT_EQ(galaxy_->Groups.Count(), 1);
  const objects::TCommonGroup& g = Group(0);
  EXPECT_EQ(g.Id, 1);
  EXPECT_EQ(g.Reference, 201);
  EXPECT_EQ(g.Mark, 202);
  EXPECT_STREQ(g.Name, "Pocket");
  EXPECT_EQ(g.Highlight, 1);
  EXPECT_EQ(g.Visible, 1);
  EXPECT_EQ(g.Colour, 5);
  EXPECT_EQ(g.BoxMin, (shared::TPoint3F{0, 0, -1}));
  EXPECT_EQ(g.InsertCount, 7);
  for (size_t i = 0; i < 336; ++i)
    ASSERT_EQ(g.MachiningParameters[i], stream_test::ParameterByte(i)) << i;
  const auto* tool = reinterpret_cast<const uint8_t*>(&g.Tool);
  for (size_t i = 0; i < 104; ++i) ASSERT_EQ(tool[i], stream_test::ToolByte(i)) << i;
  EXPECT_EQ(g.Extra1, 0x11223344);
  EXPECT_EQ(g.Extra2, -5);
  EXPECT_EQ(g.Extra3, -7);

  const TCommonChain& root = Root();
  EXPECT_EQ(root.Id, 2);
  EXPECT_EQ(root.Parent, nullptr);
  EXPECT_EQ(root.Attribute, 1);
  EXPECT_EQ(root.Colour, 5);
  EXPECT_EQ(root.Orientation, -1);
  ASSERT_EQ(root.SubChains.Count(), 1);
  EXPECT_EQ(root.SubChain(0)->Parent, &root);
  EXPECT_EQ(root.SubChain(0)->Level, 1);
  EXPECT_EQ(root.SubChain(0)->Entities.Count(), 1);

  ASSERT_EQ(root.Entities.Count(), 6);
  auto* arc = dynamic_cast<objects::TCommonArc*>(TCommonChain::EntityAt(root.Entities, 0));
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->Id, 10);
  EXPECT_EQ(arc->Reference, 11);
  EXPECT_EQ(arc->Mark, 12);
  EXPECT_EQ(arc->Bulge, 0.375f);
  auto* circle = dynamic_cast<objects::TCommonCircle*>(TCommonChain::EntityAt(root.Entities, 1));
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->Center, (shared::TPoint3F{1, 2, 3}));
  EXPECT_EQ(circle->Radius, -5.0f);
  EXPECT_EQ(circle->StartPoint, (shared::TPoint3F{6, 2, 3}));
  EXPECT_NE(dynamic_cast<objects::TCommonLine*>(TCommonChain::EntityAt(root.Entities, 2)), nullptr);
  EXPECT_NE(dynamic_cast<objects::TCommonPoint*>(TCommonChain::EntityAt(root.Entities, 3)),
            nullptr);
  auto* spline = dynamic_cast<objects::TCommonSpline*>(TCommonChain::EntityAt(root.Entities, 4));
  ASSERT_NE(spline, nullptr);
  EXPECT_EQ(spline->ControlPoint, (shared::TPoint3F{10, 10, 0}));
  EXPECT_EQ(spline->Weight, 0.625f);
  auto* fiveAxis = dynamic_cast<objects::TCommon5XLine*>(TCommonChain::EntityAt(root.Entities, 5));
  ASSERT_NE(fiveAxis, nullptr);
  EXPECT_EQ(Bits(fiveAxis->AxisStart.x), 0x3F800000u);
  EXPECT_EQ(Bits(fiveAxis->AxisStart.z), 0x80000000u);
  EXPECT_EQ(Bits(fiveAxis->AxisEnd.z), 0x3F3504F3u);
  ASSERT_EQ(root.LeadIn.Count(), 1);
  EXPECT_EQ(TCommonChain::EntityAt(root.LeadIn, 0)->Id, 70);
  ASSERT_EQ(root.LeadOut.Count(), 1);
  EXPECT_NE(dynamic_cast<objects::TCommonArc*>(TCommonChain::EntityAt(root.LeadOut, 0)), nullptr);
  EXPECT_EQ(galaxy_->CountEntities(), 9);
}

TEST_F(StreamLoadTest, NarrowFileGetsDefaultsForWhatItDoesNotHold) {
  // Two groups, so that the second one shows the first was read to its end.
  TBytes b(false);
  b.GalaxyStart(4.0).List(2);
  b.I16(3008).GroupStart(1, "First", 3).SimpleChain(2, 0, 2);
  b.I16(3008).GroupStart(4, "Second", 6).SimpleChain(5, 0, 1);
  ASSERT_EQ(Load(b.Data()), objects::kLoadSucceeded);
  EXPECT_EQ(objects::FileVersion, 4.0);
  EXPECT_EQ(galaxy_->Reference, -1);
  EXPECT_EQ(galaxy_->Mark, 0);
  ASSERT_EQ(galaxy_->Groups.Count(), 2);
  EXPECT_STREQ(Group(1).Name, "Second");
  EXPECT_EQ(Group(1).Colour, 6);
  for (int i = 0; i < 2; ++i) {
    const objects::TCommonGroup& g = Group(i);
    EXPECT_EQ(g.Reference, -1);
    EXPECT_EQ(g.Mark, 0);
    EXPECT_EQ(g.InsertCount, 0);
    EXPECT_EQ(g.Tool.ToolType, 1);
    EXPECT_EQ(g.Tool.H, 2.0f);
    EXPECT_EQ(g.Tool.D, 1.0f);
    EXPECT_EQ(g.Tool.Flutes, 1);
    EXPECT_STREQ(g.Tool.Label, "Def");
    EXPECT_EQ(0, std::memcmp(&g.Tool, &shared::DefaultGroupTool, sizeof g.Tool));
    EXPECT_EQ(g.MachiningParameters, shared::DefaultGroupParameters);
    EXPECT_EQ(g.Extra1, 0);
    EXPECT_EQ(g.Extra2, 0);
    EXPECT_EQ(g.Extra3, 0);
    EXPECT_EQ(Root(i).LeadIn.Count(), 0);
    EXPECT_EQ(Root(i).LeadOut.Count(), 0);
  }
  const TCommonGraphObj* line = TCommonChain::EntityAt(Root(0).Entities, 1);
  EXPECT_EQ(line->Reference, -1);
  EXPECT_EQ(line->Mark, 0);
  EXPECT_EQ(line->EndPoint, (shared::TPoint3F{2, 0, -1}));
  EXPECT_EQ(galaxy_->CountEntities(), 3);
}

TEST_F(StreamLoadTest, VersionSelectsTheFieldWidths) {
  const struct {
    double version;
    bool wide;
  } cases[] = {{4.0, false}, {4.999, false}, {std::nan(""), false}, {5.0, true}, {7.25, true}};
  for (const auto& c : cases) {
    TBytes b(c.wide);
    b.GalaxyStart(c.version).List(1).I16(3008).GroupStart(1, "G", 2).SimpleChain(2, 0, 2);
    if (c.wide) b.GroupTail();
    ASSERT_EQ(Load(b.Data()), objects::kLoadSucceeded) << c.version;
    EXPECT_EQ(galaxy_->CountEntities(), 2) << c.version;
    EXPECT_EQ(Group(0).InsertCount, c.wide ? 7 : 0) << c.version;
  }
}

TEST_F(StreamLoadTest, TagsAListDoesNotAcceptConsumeOnlyTheTag) {
  TBytes b(true);
  b.GalaxyStart(5.0).List(4).I16(3007).I16(3004).I16(3008).GroupStart(1, "G", 2);
  b.ChainStart(2, 0).List(3).I16(3004).I16(3007).SimpleChain(3, 1, 1).I16(3008);
  b.ChainMiddle(1, 2, 0).List(4).I16(3007).LineItem(9, {0, 0, 0}, {1, 0, 0}).I16(3008).I16(-1);
  b.List(1).I16(3001).List(0);
  b.GroupTail().I16(12345);
  ASSERT_EQ(Load(b.Data()), objects::kLoadSucceeded);
  ASSERT_EQ(galaxy_->Groups.Count(), 1);
  EXPECT_EQ(Group(0).Extra3, -7);
  ASSERT_EQ(Root().SubChains.Count(), 1);
  EXPECT_EQ(Root().SubChain(0)->Id, 3);
  ASSERT_EQ(Root().Entities.Count(), 1);
  EXPECT_EQ(TCommonChain::EntityAt(Root().Entities, 0)->Id, 9);
  EXPECT_EQ(Root().LeadIn.Count(), 0);
}

TEST_F(StreamLoadTest, WithoutKeepEveryEntityListIsEmptyAndTheRestIsRead) {
  ASSERT_EQ(Load(stream_test::TwoGroupsWithEntities(), false), objects::kLoadSucceeded);
  EXPECT_TRUE(objects::KeepEntities);
  ASSERT_EQ(galaxy_->Groups.Count(), 2);
  EXPECT_EQ(galaxy_->CountEntities(), 0);
  EXPECT_EQ(Root().Orientation, 1);
  EXPECT_EQ(Root().SubChain(0)->Id, 3);
  EXPECT_EQ(Group(0).Extra1, 0x11223344);
  EXPECT_STREQ(Group(1).Name, "Second");
  EXPECT_EQ(Group(1).Colour, 9);
  EXPECT_EQ(Root(1).Id, 5);

  ASSERT_EQ(Load(stream_test::TwoGroupsWithEntities(), true), objects::kLoadSucceeded);
  EXPECT_EQ(galaxy_->CountEntities(), 7);
}

TEST_F(StreamLoadTest, ResultCodes) {
  TBytes noGroups(true);
  noGroups.GalaxyStart(5.0).List(0);
  TBytes negativeCount(true);
  negativeCount.GalaxyStart(5.0).List(-3);
  TBytes onlyForeignTags(false);
  onlyForeignTags.GalaxyStart(4.0).List(2).I16(3007).I16(3004);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    bool keep;
    int32_t result;
  } cases[] = {
      {"no groups", noGroups.Data(), true, -1},
      {"no groups, discarding", noGroups.Data(), false, -1},
      {"negative group count", negativeCount.Data(), true, -1},
      {"only foreign tags", onlyForeignTags.Data(), true, -1},
      {"no entities", stream_test::OneGroupFile(true, 0), true, -1},
      {"no entities, discarding", stream_test::OneGroupFile(true, 0), false, 0},
      {"narrow, no entities", stream_test::OneGroupFile(false, 0), true, -1},
      {"one entity", stream_test::OneGroupFile(true, 1), true, 0},
  };
  for (const auto& c : cases) {
    galaxy_.reset();
    EXPECT_EQ(Load(c.bytes, c.keep), c.result) << c.what;
    EXPECT_NE(galaxy_, nullptr) << c.what << ": the galaxy is the caller's";
    EXPECT_TRUE(objects::KeepEntities) << c.what;
  }
}

TEST_F(StreamLoadTest, MissingOrWildcardPathLeavesTheGalaxyUnassigned) {
  const std::string existing = dir_.Write("a.sim", stream_test::OneGroupFile(true, 1));
  const std::string paths[] = {(dir_ / "absent.sim"), (dir_ / "*.sim"), (dir_ / "?.sim"),
                               (dir_ / "")};
  for (const std::string& path : paths) {
    auto sentinel = std::make_unique<TCommonGalaxy>(42, 5.0f);
    TCommonGalaxy* before = sentinel.get();
    EXPECT_EQ(LoadToolpath(path, sentinel, true), objects::kLoadFailed) << path;
    EXPECT_EQ(sentinel.get(), before) << path;
  }
  EXPECT_EQ(LoadToolpath(existing, galaxy_, true), objects::kLoadSucceeded);
}

TEST_F(StreamLoadTest, GroupNameIsCutToFortyCharacters) {
  const struct {
    std::string name41;
    std::string expected;
  } cases[] = {
      {std::string(41, 'A'), std::string(40, 'A')},
      {std::string(40, 'B') + "C", std::string(40, 'B')},
      {"Short", "Short"},
  };
  for (const auto& c : cases) {
    TBytes b(true);
    b.GalaxyStart(5.0)
        .List(1)
        .I16(3008)
        .GroupStart(1, c.name41, 4)
        .SimpleChain(2, 0, 1)
        .GroupTail();
    ASSERT_EQ(Load(b.Data()), objects::kLoadSucceeded);
    EXPECT_EQ(std::string(Group(0).Name), c.expected);
    EXPECT_EQ(Group(0).Colour, 4);
  }
}

TEST_F(StreamLoadTest, EveryTruncationRaisesTheReadErrorAndRestoresKeepEntities) {
  for (bool wide : {true, false}) {
    const std::vector<uint8_t> whole = stream_test::OneGroupFile(wide, 2);
    for (size_t size = 0; size < whole.size(); ++size) {
      galaxy_.reset();
      const std::vector<uint8_t> prefix(whole.begin(),
                                        whole.begin() + static_cast<ptrdiff_t>(size));
      EXPECT_EQ(LoadFailing(prefix, false), "Stream read error") << size;
      EXPECT_TRUE(objects::KeepEntities) << size;
      EXPECT_NE(galaxy_, nullptr) << size;
    }
    EXPECT_EQ(Load(whole), objects::kLoadSucceeded);
  }
}

TEST_F(StreamLoadTest, TheFileIsClosedOnEveryWayOut) {
  const std::vector<uint8_t> whole = stream_test::OneGroupFile(true, 1);
  const std::vector<uint8_t> cut(whole.begin(), whole.begin() + 300);
  const long before = OpenDescriptors();
  EXPECT_EQ(Load(whole), objects::kLoadSucceeded);
  EXPECT_EQ(Load(stream_test::OneGroupFile(true, 0)), objects::kLoadFailed);
  LoadFailing(cut);
  LoadFailing(NestedFile(objects::kMaxChainNesting + 1));
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(StreamLoadTest, PartlyReadObjectsKeepTheirPlaceholders) {
  TBytes afterGroupTag(true);
  afterGroupTag.GalaxyStart(5.0).List(1).I16(3008);
  TBytes afterChainLevel(true);
  afterChainLevel.GalaxyStart(5.0).List(1).I16(3008).GroupStart(1, "G", 2).ChainStart(2, 0);
  TBytes afterSubChainTag(true);
  afterSubChainTag.GalaxyStart(5.0)
      .List(1)
      .I16(3008)
      .GroupStart(1, "G", 2)
      .ChainStart(2, 0)
      .List(1)
      .I16(3007);

  LoadFailing(afterGroupTag.Data());
  ASSERT_EQ(galaxy_->Groups.Count(), 1);
  EXPECT_STREQ(Group(0).Name, "New Group");
  EXPECT_EQ(Group(0).Colour, -1);
  EXPECT_EQ(Group(0).Id, 0);

  LoadFailing(afterChainLevel.Data());
  EXPECT_EQ(Root().Id, 2);
  EXPECT_EQ(Root().Attribute, -999);
  EXPECT_EQ(Root().Colour, -999);

  LoadFailing(afterSubChainTag.Data());
  ASSERT_EQ(Root().SubChains.Count(), 1);
  const TCommonChain& sub = *Root().SubChain(0);
  EXPECT_EQ(sub.Id, -999);
  EXPECT_EQ(sub.Attribute, -999);
  EXPECT_EQ(sub.Colour, -999);
  EXPECT_EQ(sub.Parent, &Root());
}

TEST_F(StreamLoadTest, FiveAxisAxesKeepTheirExactBits) {
  const uint32_t patterns[] = {0x7F800001u, 0xFFC00001u, 0x80000000u, 0x00000001u,
                               0x7F800000u, 0xFF7FFFFFu, 0x3DCCCCCDu};
  for (uint32_t bits : patterns) {
    TBytes b(true);
    b.GalaxyStart(5.0).List(1).I16(3008).GroupStart(1, "G", 2);
    b.ChainStart(2, 0).List(0).ChainMiddle(1, 2, 0).List(1);
    b.I16(3011).Head(3, -1, 6, {0, 0, 0}, {1, 0, 0}, 0);
    b.F32Bits(bits)
        .F32Bits(~bits)
        .F32Bits(bits ^ 1)
        .F32Bits(bits ^ 0x80000000u)
        .F32Bits(bits)
        .F32Bits(0);
    b.List(0).List(0).GroupTail();
    ASSERT_EQ(Load(b.Data()), objects::kLoadSucceeded);
    auto* line = dynamic_cast<objects::TCommon5XLine*>(TCommonChain::EntityAt(Root().Entities, 0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(Bits(line->AxisStart.x), bits);
    EXPECT_EQ(Bits(line->AxisStart.y), ~bits);
    EXPECT_EQ(Bits(line->AxisStart.z), bits ^ 1);
    EXPECT_EQ(Bits(line->AxisEnd.x), bits ^ 0x80000000u);
    EXPECT_EQ(Bits(line->AxisEnd.y), bits);
    EXPECT_EQ(Bits(line->AxisEnd.z), 0u);
  }
}

TEST_F(StreamLoadTest, NonFiniteCoordinatesLoadAsRead) {
  const double inf = std::numeric_limits<double>::infinity();
  TBytes b(true);
  b.GalaxyStart(5.0).List(1).I16(3008).GroupStart(1, "G", 2);
  b.ChainStart(2, 0).List(0).ChainMiddle(1, 2, 0).List(2);
  b.LineItem(3, {std::nan(""), 1e300, -1e300}, {inf, -inf, 1e-300});
  b.I16(3002).Head(4, -1, 1, {0.1, 0, 0}, {1, 0, 0}, 0).F64(std::nan(""));
  b.List(0).List(0).GroupTail();
  ASSERT_EQ(Load(b.Data()), objects::kLoadSucceeded);
  const TCommonGraphObj& line = *TCommonChain::EntityAt(Root().Entities, 0);
  EXPECT_TRUE(std::isnan(line.StartPoint.x));
  EXPECT_EQ(line.StartPoint.y, std::numeric_limits<float>::infinity());
  EXPECT_EQ(line.StartPoint.z, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(line.EndPoint.x, std::numeric_limits<float>::infinity());
  EXPECT_EQ(line.EndPoint.y, -std::numeric_limits<float>::infinity());
  EXPECT_EQ(line.EndPoint.z, 0.0f);  // rounded to single precision
  const auto& arc =
      static_cast<const objects::TCommonArc&>(*TCommonChain::EntityAt(Root().Entities, 1));
  EXPECT_TRUE(std::isnan(arc.Bulge));
  EXPECT_EQ(arc.StartPoint.x, 0.1f);
}

TEST_F(StreamLoadTest, KindIsStoredAsReadAndTheTagDecidesTheClass) {
  TBytes b(true);
  b.GalaxyStart(5.0).List(1).I16(3008);
  b.Head(1, -1, 3, {0, 0, 0}, {0, 0, 0}, 0);  // a group head claiming to be a line
  b.Zeros(41).I16(0).I16(1).I16(2).P64(0, 0, 0).P64(0, 0, 0);
  b.Head(2, -1, 1, {0, 0, 0}, {0, 0, 0}, 0).I32(0).List(0).ChainMiddle(1, 2, 0).List(2);
  b.I16(3004).Head(3, -1, 1, {0, 0, 0}, {1, 0, 0}, 0);            // a line claiming to be an arc
  b.I16(3002).Head(4, -1, 11, {0, 0, 0}, {1, 0, 0}, 0).F64(0.5);  // an arc claiming to be a chain
  b.List(0).List(0).GroupTail();
  ASSERT_EQ(Load(b.Data()), objects::kLoadSucceeded);
  EXPECT_EQ(Group(0).Kind, 3);
  EXPECT_EQ(Root().Kind, 1);
  TCommonGraphObj* first = TCommonChain::EntityAt(Root().Entities, 0);
  TCommonGraphObj* second = TCommonChain::EntityAt(Root().Entities, 1);
  EXPECT_EQ(first->Kind, 1);
  EXPECT_NE(dynamic_cast<objects::TCommonLine*>(first), nullptr);
  EXPECT_EQ(dynamic_cast<objects::TCommonArc*>(first), nullptr);
  EXPECT_EQ(second->Kind, 11);
  ASSERT_NE(dynamic_cast<objects::TCommonArc*>(second), nullptr);
  EXPECT_EQ(static_cast<objects::TCommonArc*>(second)->Bulge, 0.5f);
}

TEST_F(StreamLoadTest, HugeCountsEndAtTheEndOfTheFile) {
  const int32_t huge = std::numeric_limits<int32_t>::max();
  TBytes groups(true);
  groups.GalaxyStart(5.0)
      .List(huge, huge)
      .I16(3008)
      .GroupStart(1, "G", 2)
      .SimpleChain(2, 0, 1)
      .GroupTail();
  TBytes entities(true);
  entities.GalaxyStart(5.0).List(1).I16(3008).GroupStart(1, "G", 2);
  entities.ChainStart(2, 0)
      .List(0)
      .ChainMiddle(1, 2, 0)
      .List(huge, huge)
      .LineItem(3, {0, 0, 0}, {1, 0, 0});
  TBytes narrow(false);
  narrow.GalaxyStart(4.0).List(32767, 32767).I16(1).I16(2);
  const std::vector<uint8_t> files[] = {groups.Data(), entities.Data(), narrow.Data()};
  for (const auto& bytes : files) {
    EXPECT_EQ(LoadFailing(bytes), "Stream read error");
    EXPECT_LT(galaxy_->Groups.Capacity(), 64);
  }
}

TEST_F(StreamLoadTest, CapacityHintsReserveNoMoreThanTheFileCouldHold) {
  // Forty sub-chains, each claiming a huge capacity for every one of its lists.
  const int32_t huge = std::numeric_limits<int32_t>::max();
  TBytes b(true);
  b.GalaxyStart(5.0).List(1, huge).I16(3008).GroupStart(1, "G", 2);
  b.ChainStart(2, 0).List(40, huge);
  for (int i = 0; i < 40; ++i) {
    b.I16(3007).ChainStart(3 + i, 1).List(0, huge).ChainMiddle(1, 2, 0);
    b.List(1, huge).LineItem(100 + i, {0, 0, 0}, {1, 0, 0}).List(0, huge).List(0, -7);
  }
  b.ChainMiddle(1, 2, 0).List(0, -1).List(0, 0).List(0, huge).GroupTail();
  ASSERT_EQ(Load(b.Data()), objects::kLoadSucceeded);
  EXPECT_EQ(galaxy_->CountEntities(), 40);
  int64_t reserved =
      galaxy_->Groups.Capacity() + Root().SubChains.Capacity() + Root().LeadOut.Capacity();
  for (int i = 0; i < 40; ++i) {
    const TCommonChain& sub = *Root().SubChain(i);
    reserved += sub.SubChains.Capacity() + sub.Entities.Capacity() + sub.LeadIn.Capacity();
  }
  // The hints together claim at most one slot per 66 bytes (a tag and a
  // 64-byte head); beyond that the lists grow only for their 81 items.
  EXPECT_LE(reserved, static_cast<int64_t>(b.Size() / 66 + 2 * 81));
}

std::vector<uint8_t> NestedFile(int depth) {
  TBytes b(true);
  b.GalaxyStart(5.0).List(1).I16(3008).GroupStart(1, "G", 2);
  for (int level = 0; level < depth; ++level) b.ChainStart(10 + level, level).List(1).I16(3007);
  b.SimpleChain(5, depth, 1);
  for (int level = 0; level < depth; ++level) b.ChainMiddle(1, 2, 0).List(0).List(0).List(0);
  b.GroupTail();
  return b.Data();
}

TEST_F(StreamLoadTest, NestingIsLimited) {
  ASSERT_EQ(Load(NestedFile(objects::kMaxChainNesting)), objects::kLoadSucceeded);
  EXPECT_EQ(galaxy_->CountEntities(), 1);
  const TCommonChain* chain = &Root();
  for (int level = 0; level < objects::kMaxChainNesting; ++level) {
    ASSERT_EQ(chain->SubChains.Count(), 1) << level;
    chain = chain->SubChain(0);
  }
  EXPECT_EQ(chain->Level, objects::kMaxChainNesting);
  EXPECT_EQ(chain->Entities.Count(), 1);

  const std::string error = LoadFailing(NestedFile(objects::kMaxChainNesting + 1), false);
  EXPECT_NE(error.find("nested deeper than " + std::to_string(objects::kMaxChainNesting)),
            std::string::npos)
      << error;
  EXPECT_TRUE(objects::KeepEntities);
}

}  // namespace
