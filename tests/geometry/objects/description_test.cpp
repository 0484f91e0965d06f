// Text descriptions written to standard output.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <locale>
#include <memory>
#include <string>

#include "chain_builders.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/description_format.h"
#include "geometry/objects/galaxy.h"
#include "geometry/objects/point.h"
#include "geometry/objects/spline.h"

namespace objects::test {
namespace {

TEST(DescriptionTest, CoordinateFormat) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.000"},
      {-0.0, "0.000"},
      {1.5, "1.500"},
      {-2.25, "-2.250"},
      {0.0004, "0.000"},
      {0.0005, "0.001"},
      {-0.0004, "-0.000"},
      {1234567.125, "1234567.125"},
      {1e30, "1000000000000000019884624838656.000"},
      {INFINITY, "inf"},
      {-INFINITY, "-inf"},
      {std::nan(""), "nan"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatCoordinate(c.value), c.text);
  }
}

std::string Describe(TCommonGraphObj& o) {
  CapturedOutput out;
  o.PrintDescription();
  return out.Text();
}

TEST(DescriptionTest, EntityLines) {
  TCommonLine line(P(1, -2.5f, 9), 0, P(10.125f, 0.0625f, 9));
  EXPECT_EQ(Describe(line), "Line : 1.000,-2.500,10.125,0.062\n");
  TCommonArc arc(P(10, 0), 0, 1, P(-10, 0));
  EXPECT_EQ(Describe(arc), "Arc : 10.000,0.000,-10.000,0.000\n");
  TCommon5XLine five(P(0, 0), P(0, 0, 1), P(0, 0, 1), 0, P(1, 1));
  EXPECT_EQ(Describe(five), "Line : 0.000,0.000,1.000,1.000\n");
  TCommonCircle circle(P(1, 1), 0, 2);
  EXPECT_EQ(Describe(circle), "");
  TCommonPoint point(P(1, 1), 0);
  EXPECT_EQ(Describe(point), "");
  TCommonSpline spline(P(0, 0), 0, 1, P(2, 0), P(1, 1));
  EXPECT_EQ(Describe(spline), "");
}

TEST(DescriptionTest, ChainListsItsOwnEntitiesOnly) {
  auto chain = Polyline({P(0, 0), P(2, 0), P(2, 2)});
  chain->AddEntity(new TCommonPoint(P(2, 2), 0));
  chain->AddSubChain(Polyline({P(7, 7), P(8, 8)}).release());
  EXPECT_EQ(Describe(*chain),
            "Chain : 0.000,0.000,2.000,2.000\n"
            "Line : 0.000,0.000,2.000,0.000\n"
            "Line : 2.000,0.000,2.000,2.000\n");
}

std::unique_ptr<TCommonGroup> TwoSquares() {
  auto group = std::make_unique<TCommonGroup>("Pocket", 1, 0);
  group->AddChain(Square(0, 0, 1).release(), true);
  group->AddChain(Square(-3, 2, 1).release(), true);
  return group;
}

const char* const kTwoSquaresText =
    "Group : Pocket\n"
    "Group : -3.000,0.000,1.000,3.000\n"
    "Group sons count: 2 Group Entity count: 0\n"
    "Entity count :4\n"
    "Chain : 0.000,0.000,0.000,0.000\n"
    "Line : 0.000,0.000,1.000,0.000\n"
    "Line : 1.000,0.000,1.000,1.000\n"
    "Line : 1.000,1.000,0.000,1.000\n"
    "Line : 0.000,1.000,0.000,0.000\n"
    "Entity count :4\n"
    "Chain : -3.000,2.000,-3.000,2.000\n"
    "Line : -3.000,2.000,-2.000,2.000\n"
    "Line : -2.000,2.000,-2.000,3.000\n"
    "Line : -2.000,3.000,-3.000,3.000\n"
    "Line : -3.000,3.000,-3.000,2.000\n";

TEST(DescriptionTest, GroupAndGalaxy) {
  auto group = TwoSquares();
  EXPECT_EQ(Describe(*group), kTwoSquaresText);
  TCommonGalaxy galaxy(0, 5.0f);
  galaxy.AddGroup(TwoSquares().release());
  galaxy.AddGroup(new TCommonGroup("Empty", 2, 0));
  EXPECT_EQ(Describe(galaxy), std::string(kTwoSquaresText) +
                                  "Group : Empty\n"
                                  "Group : 1000000015047466219876688855040.000,"
                                  "1000000015047466219876688855040.000,"
                                  "-1000000015047466219876688855040.000,"
                                  "-1000000015047466219876688855040.000\n"
                                  "Group sons count: 0 Group Entity count: 0\n");
}

// A locale with a decimal comma and thousands grouping.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(DescriptionTest, IgnoresTheStreamLocale) {
  auto group = std::make_unique<TCommonGroup>("Big", 1, 0);
  TCommonChain* chain = Polyline({P(0, 0), P(1, 0)}).release();
  for (int i = 0; i < 1233; ++i) chain->AddEntity(new TCommonLine(P(1, 0), 0, P(1, 0)));
  group->AddChain(chain, false);
  const std::locale previous = std::cout.imbue(std::locale(std::locale::classic(), new CommaPunct));
  const std::string text = Describe(*group);
  std::cout.imbue(previous);
  EXPECT_NE(text.find("Entity count :1234\n"), std::string::npos);
  EXPECT_NE(text.find("Line : 0.000,0.000,1.000,0.000\n"), std::string::npos);
}

}  // namespace
}  // namespace objects::test
