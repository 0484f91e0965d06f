#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "geometry/objects/line.h"
#include "geometry/objects/toolpath_builder.h"
#include "shared/geometry_defaults.h"

namespace {

using objects::TCommonChain;
using objects::TCommonGalaxy;
using objects::TToolpathBuilder;
using shared::TPoint3F;

class ToolpathBuilderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { shared::InitGeometryDefaults(); }
};

TEST_F(ToolpathBuilderTest, NestedChainsGetLevelsParentsAndIdentifiers) {
  TToolpathBuilder b;
  b.BeginGroup("Nest", 4);
  b.BeginChain().Line({0, 0, 0}, {1, 0, 0});
  b.BeginChain().Line({0, 0, 0}, {1, 0, 0});
  b.BeginChain().Point({0, 0, 0});
  const std::unique_ptr<TCommonGalaxy> galaxy = b.Build();
  ASSERT_EQ(galaxy->Groups.Count(), 1);
  const objects::TCommonGroup& group = *galaxy->Group(0);
  EXPECT_EQ(group.Id, 1);
  EXPECT_EQ(group.InsertCount, 3);
  const TCommonChain* chain = group.RootChain;
  EXPECT_EQ(chain->Level, 0);
  const int expectedIds[] = {2, 4, 6};
  for (int level = 1; level <= 3; ++level) {
    ASSERT_EQ(chain->SubChains.Count(), 1) << level;
    const TCommonChain* sub = chain->SubChain(0);
    EXPECT_EQ(sub->Parent, chain);
    EXPECT_EQ(sub->Level, level);
    EXPECT_EQ(sub->Id, expectedIds[level - 1]);
    EXPECT_EQ(sub->Colour, 4);
    EXPECT_EQ(TCommonChain::EntityAt(sub->Entities, 0)->Id, expectedIds[level - 1] + 1);
    chain = sub;
  }
}

TEST_F(ToolpathBuilderTest, EndingAChainSetsItsBoxAndOrientation) {
  const struct {
    const char* what;
    std::initializer_list<TPoint3F> points;
    int16_t orientation;
  } cases[] = {
      {"counter-clockwise", {{0, 0, -1}, {10, 0, -1}, {10, 10, -1}, {0, 10, -1}, {0, 0, -1}}, 1},
      {"clockwise", {{0, 0, -1}, {0, 10, -1}, {10, 10, -1}, {10, 0, -1}, {0, 0, -1}}, -1},
      {"open", {{0, 0, -1}, {10, 0, -1}, {10, 10, -1}, {0, 10, -1}, {0, 1, -1}}, 0},
  };
  for (const auto& c : cases) {
    TToolpathBuilder b;
    b.BeginChain().Polyline(c.points).EndChain();
    const std::unique_ptr<TCommonGalaxy> galaxy = b.Build();
    const TCommonChain& chain = *galaxy->Group(0)->RootChain->SubChain(0);
    EXPECT_EQ(chain.Entities.Count(), 4) << c.what;
    EXPECT_EQ(chain.Orientation, c.orientation) << c.what;
    EXPECT_EQ(chain.BoxMin, (TPoint3F{0, 0, -1})) << c.what;
    EXPECT_EQ(chain.BoxMax, (TPoint3F{10, 10, -1})) << c.what;
    EXPECT_EQ(chain.StartPoint, (TPoint3F{0, 0, -1})) << c.what;
  }
}

TEST_F(ToolpathBuilderTest, GroupsCarryTheirToolAndBoxes) {
  TToolpathBuilder b;
  b.BeginGroup("Tool", 2, objects::MakeTool(3, 8, 10, 0.5f, 4, 3, "Bull 4", "T7"));
  b.BeginChain().Line({0, 0, 0}, {5, 5, -2});
  b.BeginGroup("Default", 6).BeginChain().Line({-3, 1, 0}, {1, 9, 1});
  b.LeadInLine({-4, 1, 5}, {-3, 1, 0}).LeadOutLine({1, 9, 1}, {1, 9, 5});
  const std::unique_ptr<TCommonGalaxy> galaxy = b.Build();
  ASSERT_EQ(galaxy->Groups.Count(), 2);
  const objects::TCommonGroup& first = *galaxy->Group(0);
  const objects::TCommonGroup& second = *galaxy->Group(1);
  EXPECT_STREQ(first.Name, "Tool");
  EXPECT_EQ(first.Visible, 1);
  EXPECT_EQ(first.Tool.ToolType, 3);
  EXPECT_EQ(first.Tool.A, 10.0f);
  EXPECT_EQ(first.Tool.C, 0.5f);
  EXPECT_EQ(first.Tool.Flutes, 3);
  EXPECT_STREQ(first.Tool.Label, "Bull 4");
  EXPECT_STREQ(first.Tool.Name, "T7");
  EXPECT_EQ(0, std::memcmp(&second.Tool, &shared::DefaultGroupTool, sizeof second.Tool));
  EXPECT_EQ(first.BoxMax, (TPoint3F{5, 5, 0}));
  EXPECT_EQ(galaxy->BoxMin, (TPoint3F{-3, 0, -2}));
  EXPECT_EQ(galaxy->BoxMax, (TPoint3F{5, 9, 1}));
  EXPECT_EQ(galaxy->CountEntities(), 4);
}

TEST_F(ToolpathBuilderTest, BuildHandsOverAndStartsAgain) {
  TToolpathBuilder b;
  b.Line({0, 0, 0}, {1, 0, 0});
  const std::unique_ptr<TCommonGalaxy> first = b.Build();
  ASSERT_EQ(first->Groups.Count(), 1);
  EXPECT_STREQ(first->Group(0)->Name, "Group");
  const std::unique_ptr<TCommonGalaxy> second = b.Build();
  EXPECT_EQ(second->Groups.Count(), 0);
  b.Line({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(b.Build()->Group(0)->Id, 1);
}

TEST_F(ToolpathBuilderTest, ToolTextsAreCutToFortyCharacters) {
  const std::string longText(50, 'x');
  const shared::TToolRecord tool =
      objects::MakeTool(1, 1, 0, 0, 1, 1, longText.c_str(), longText.c_str());
  EXPECT_EQ(std::string(tool.Label), std::string(40, 'x'));
  EXPECT_EQ(std::string(tool.Name), std::string(40, 'x'));
}

}  // namespace
