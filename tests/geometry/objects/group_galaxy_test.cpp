// Groups and the galaxy: nesting, boxes, counting, walking and drawing.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "chain_builders.h"
#include "geometry/objects/galaxy.h"
#include "geometry/objects/group.h"
#include "geometry/objects/point.h"
#include "platform/core/gl_seam.h"
#include "shared/geometry_defaults.h"
#include "shared/palette.h"
#include "shared/settings.h"

namespace objects::test {
namespace {

using platform::gl::GlCall;
using platform::gl::GlCallKind;

TEST(GroupTest, ConstructionCopiesNameAndDefaults) {
  TCommonGroup group("A name that is much longer than forty characters in all", 3, 9);
  EXPECT_EQ(std::strlen(group.Name), 40u);
  EXPECT_EQ(std::string(group.Name), "A name that is much longer than forty ch");
  EXPECT_EQ(group.Colour, 3);
  EXPECT_EQ(group.Visible, 0);
  EXPECT_EQ(group.RootChain->Attribute, 1);
  EXPECT_EQ(group.RootChain->Colour, 3);
  EXPECT_EQ(group.RootChain->Id, 9);
  EXPECT_EQ(group.MachiningParameters, shared::DefaultGroupParameters);
  EXPECT_EQ(std::memcmp(&group.Tool, &shared::DefaultGroupTool, sizeof group.Tool), 0);
  TCommonGroup unnamed(nullptr, 0, 0);
  EXPECT_EQ(unnamed.Name[0], '\0');
}

TEST(GroupTest, AddChainNestsInEitherOrder) {
  for (bool squareFirst : {true, false}) {
    SCOPED_TRACE(squareFirst);
    TCommonGroup group("G", 1, 0);
    TCommonChain* square = Square(0, 0, 10).release();
    TCommonChain* island = Square(4, 4, 2, false).release();
    if (squareFirst) {
      ASSERT_TRUE(group.AddChain(square, true));
      ASSERT_TRUE(group.AddChain(island, true));
    } else {
      ASSERT_TRUE(group.AddChain(island, true));
      ASSERT_TRUE(group.AddChain(square, true));
    }
    ASSERT_EQ(group.ChainCount(), 1);
    EXPECT_EQ(group.RootChain->SubChain(0), square);
    ASSERT_EQ(square->SubChains.Count(), 1);
    EXPECT_EQ(square->SubChain(0), island);
    EXPECT_EQ(square->GetLevel(), 1);
    EXPECT_EQ(island->GetLevel(), 2);
    EXPECT_EQ(island->Parent, square);
    EXPECT_EQ(square->Parent, group.RootChain);
    EXPECT_EQ(group.BoxMin, P(0, 0));
    EXPECT_EQ(group.BoxMax, P(10, 10));
  }
}

TEST(GroupTest, DisjointAndUnnestedChainsStayTopLevel) {
  TCommonGroup group("G", 1, 0);
  EXPECT_TRUE(group.AddChain(Square(0, 0, 10).release(), true));
  EXPECT_TRUE(group.AddChain(Square(20, 0, 10).release(), true));
  EXPECT_TRUE(group.AddChain(Square(2, 2, 1).release(), false));
  EXPECT_TRUE(group.AddChain(Square(40, 0, 1).release(), false));
  EXPECT_TRUE(group.AddChain(new TCommonChain(0, 0, 0, 0), true));
  EXPECT_EQ(group.ChainCount(), 5);
  EXPECT_EQ(group.InsertCount, 5);
  // Chains placed without nesting widen the group's box too.
  EXPECT_EQ(group.BoxMax, P(41, 10));
  EXPECT_FALSE(group.AddChain(nullptr, true));
}

TEST(GroupTest, ContainerWithEntitiesRefusesOutsideChains) {
  TCommonGroup group("G", 1, 0);
  group.RootChain->AddEntity(new TCommonLine(P(0, 0), 0, P(10, 0)));
  std::unique_ptr<TCommonChain> far = Square(50, 50, 1);
  // The root's own line is no closed contour, so it contains nothing.
  EXPECT_FALSE(group.InsertChain(far.get(), group.RootChain, true));
  EXPECT_EQ(group.ChainCount(), 0);
  EXPECT_EQ(group.InsertCount, 0);
  EXPECT_EQ(group.BoxMin, shared::EmptyBoxMin);
}

TEST(GroupTest, RecomputeBoxFlagsAndRemoveChain) {
  TCommonGroup group("G", 1, 0);
  TCommonChain* a = Square(0, 0, 10).release();
  group.AddChain(a, true);
  group.AddChain(Square(20, 0, 5).release(), true);
  EXPECT_FALSE(group.RecomputeBox(true, false));
  EXPECT_EQ(group.BoxMin, P(1e30f, 1e30f, 1e30f));
  EXPECT_EQ(group.BoxMax, P(-1e30f, -1e30f, -1e30f));
  group.Visible = 1;
  EXPECT_TRUE(group.RecomputeBox(true, false));
  EXPECT_FALSE(group.RecomputeBox(true, true));
  group.Highlight = 1;
  EXPECT_TRUE(group.RecomputeBox(true, true));
  group.RemoveChain(a);
  EXPECT_EQ(group.ChainCount(), 1);
  EXPECT_EQ(group.BoxMin, P(20, 0));
}

std::unique_ptr<TCommonGroup> GroupWith(int16_t colour, int16_t highlight, int16_t visible) {
  auto group = std::make_unique<TCommonGroup>("G", colour, 0);
  group->Highlight = highlight;
  group->Visible = visible;
  auto chain = Polyline({P(0, 0), P(1, 0)});
  group->AddChain(chain.release(), false);
  return group;
}

TEST(GalaxyTest, CountEntitiesCountsEveryList) {
  TCommonGalaxy galaxy(0, 5.0f);
  auto group = std::make_unique<TCommonGroup>("G", 1, 0);
  auto chain = Polyline({P(0, 0), P(1, 0), P(2, 0), P(3, 0)});
  chain->LeadIn.Add(new TCommonPoint(P(0, 0), 0));
  chain->LeadOut.Add(new TCommonPoint(P(3, 0), 0));
  group->AddChain(chain.release(), false);
  galaxy.AddGroup(group.release());
  EXPECT_EQ(galaxy.CountEntities(), 5);
  galaxy.Group(0)->RootChain->AddEntity(new TCommonPoint(P(0, 0), 0));
  galaxy.AddGroup(GroupWith(1, 0, 1).release());
  EXPECT_EQ(galaxy.CountEntities(), 7);
  EXPECT_EQ(galaxy.GroupCount(), 2);
}

TEST(GalaxyTest, WalkVisitsSubChainsBeforeOwnEntities) {
  TCommonGalaxy galaxy(0, 5.0f);
  auto first = std::make_unique<TCommonGroup>("A", 1, 0);
  TCommonChain* square = Square(0, 0, 10).release();
  TCommonChain* island = Square(4, 4, 2).release();
  first->AddChain(square, true);
  first->AddChain(island, true);
  TCommonGroup* firstGroup = first.get();
  galaxy.AddGroup(first.release());
  galaxy.AddGroup(GroupWith(2, 0, 1).release());
  std::vector<std::pair<const TCommonGroup*, const TCommonGraphObj*>> visited;
  WalkEntities(galaxy, [&](TCommonGroup& g, TCommonGraphObj& e) { visited.push_back({&g, &e}); });
  ASSERT_EQ(visited.size(), 9u);
  EXPECT_EQ(visited[0].second, TCommonChain::EntityAt(island->Entities, 0));
  EXPECT_EQ(visited[4].second, TCommonChain::EntityAt(square->Entities, 0));
  EXPECT_EQ(visited[7].first, firstGroup);
  EXPECT_EQ(visited[8].first, galaxy.Group(1));
}

TEST(GalaxyTest, BoxesFollowTheGroups) {
  TCommonGalaxy galaxy(0, 5.0f);
  auto a = std::make_unique<TCommonGroup>("A", 1, 0);
  a->AddChain(Square(0, 0, 10).release(), true);
  auto b = std::make_unique<TCommonGroup>("B", 1, 0);
  b->AddChain(Square(-5, 20, 1).release(), true);
  b->Visible = 1;
  TCommonGroup* groupA = a.get();
  galaxy.AddGroup(a.release());
  galaxy.AddGroup(b.release());
  EXPECT_EQ(galaxy.BoxMin, P(-5, 0));
  EXPECT_EQ(galaxy.BoxMax, P(10, 21));
  galaxy.RecomputeBox(true, false);
  EXPECT_EQ(galaxy.BoxMin, P(-5, 20));
  galaxy.RemoveGroup(groupA);
  EXPECT_EQ(galaxy.GroupCount(), 1);
  EXPECT_EQ(galaxy.BoxMax, P(-4, 21));
  galaxy.Translate(1, 0, 0);
  EXPECT_EQ(galaxy.BoxMax, P(-3, 21));
  EXPECT_EQ(galaxy.Group(0)->BoxMax, P(-3, 21));
  EXPECT_EQ(
      TCommonChain::EntityAt(galaxy.Group(0)->RootChain->SubChain(0)->Entities, 0)->StartPoint,
      P(-4, 20));
}

TEST(GalaxyTest, PaletteIndexOfGroupColours) {
  struct Case {
    int32_t colour, screen, index;
  };
  const Case cases[] = {
      {5, 0, 5},
      {25, 0, 5},
      {0, 0, 1},
      {7, 7, 8},
      // The screen colour is skipped; past the last entry comes entry 0.
      {19, 19, 0},
      {39, 19, 0},
      // Negative colours count back from the end of the palette.
      {-1, 0, 19},
      {-20, 0, 1},
      {-21, 3, 19},
      {-32768, 0, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    shared::ScreenColorIndexValue = c.screen;
    EXPECT_EQ(GroupPaletteIndex(c.colour), c.index);
  }
  shared::ScreenColorIndexValue = 0;
}

TEST(GalaxyTest, DrawGLSetsColourAndDashPerGroup) {
  TCommonGalaxy galaxy(0, 5.0f);
  galaxy.AddGroup(GroupWith(13, 0, 1).release());  // red, solid
  galaxy.AddGroup(GroupWith(2, 1, 1).release());   // dark green, 0x9999
  galaxy.AddGroup(GroupWith(4, 3, 0).release());   // hidden
  galaxy.AddGroup(GroupWith(-1, 3, 1).release());  // white, 0xA5A5 wins
  galaxy.AddGroup(GroupWith(16, 2, 1).release());  // blue, 0xA5A5
  RecordingGLView view({111, 222});
  platform::gl::GlRecorder recorder;
  galaxy.DrawGL(&view, 1);
  EXPECT_EQ(view.calls, (std::vector<std::string>{"begin 222 0", "end"}));

  const std::vector<GlCall> line = {{GlCallKind::Begin, {GL_LINES, 0, 0}},
                                    {GlCallKind::Vertex3f, {0, 0, 0}},
                                    {GlCallKind::Vertex3f, {1, 0, 0}},
                                    {GlCallKind::End, {}}};
  const float half = static_cast<float>(128 / 255.0);
  std::vector<GlCall> expected;
  auto add = [&](std::vector<GlCall> calls) {
    expected.insert(expected.end(), calls.begin(), calls.end());
  };
  const GlCall disable{GlCallKind::Disable, {GL_LINE_STIPPLE, 0, 0}};
  const GlCall enable{GlCallKind::Enable, {GL_LINE_STIPPLE, 0, 0}};
  add({{GlCallKind::Color3f, {1, 0, 0}}});
  add(line);
  add({disable,
       {GlCallKind::Color3f, {0, half, 0}},
       {GlCallKind::LineStipple, {1, 0x9999, 0}},
       enable});
  add(line);
  add({disable,
       {GlCallKind::Color3f, {1, 1, 1}},
       {GlCallKind::LineStipple, {1, 0x9999, 0}},
       {GlCallKind::LineStipple, {1, 0xA5A5, 0}},
       enable});
  add(line);
  add({disable,
       {GlCallKind::Color3f, {0, 0, 1}},
       {GlCallKind::LineStipple, {1, 0xA5A5, 0}},
       enable});
  add(line);
  add({disable});
  EXPECT_EQ(recorder.Calls(), expected);
}

TEST(GalaxyTest, DrawGLNeedsAViewAndAValidIndex) {
  struct Case {
    const char* name;
    bool withView;
    int32_t index;
  };
  const Case cases[] = {
      {"no view", false, 0}, {"negative index", true, -1}, {"index past the table", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TCommonGalaxy galaxy(0, 5.0f);
    galaxy.AddGroup(GroupWith(1, 0, 1).release());
    RecordingGLView view({1, 2});
    platform::gl::GlRecorder recorder;
    galaxy.DrawGL(c.withView ? &view : nullptr, c.index);
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(recorder.Calls().empty());
  }
}

TEST(GalaxyTest, ClearIdReachesEntitiesButNotGroups) {
  TCommonGalaxy galaxy(3, 5.0f);
  auto group = GroupWith(1, 0, 1);
  group->Id = 4;
  galaxy.AddGroup(group.release());
  galaxy.ClearId();
  EXPECT_EQ(galaxy.Id, 3);
  EXPECT_EQ(galaxy.Group(0)->Id, 4);
  EXPECT_EQ(TCommonChain::EntityAt(galaxy.Group(0)->RootChain->SubChain(0)->Entities, 0)->Id, 0);
}

TEST(GalaxyTest, ReplacingHeaderAndRootChainFreesTheOldOnes) {
  TCommonGalaxy galaxy(0, 5.0f);
  galaxy.ReplaceHeader(new TCommonHeader(4.0f));
  EXPECT_EQ(galaxy.Header->Version, 4.0);
  galaxy.ReplaceHeader(nullptr);
  EXPECT_NE(galaxy.Header, nullptr);
  auto group = GroupWith(1, 0, 1);
  group->ReplaceRootChain(new TCommonChain(-999, 0, -999, -999));
  EXPECT_EQ(group->RootChain->Attribute, -999);
  EXPECT_EQ(group->ChainCount(), 0);
  galaxy.AddGroup(group.release());
  EXPECT_EQ(galaxy.CountEntities(), 0);
}

}  // namespace
}  // namespace objects::test
