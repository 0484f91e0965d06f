// Chains: orientation, containment, editing, traversal.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "chain_builders.h"
#include "geometry/objects/arc.h"
#include "geometry/objects/chain_line_sink.h"
#include "geometry/objects/circle.h"
#include "geometry/objects/point.h"
#include "geometry/objects/spline.h"
#include "platform/core/gl_seam.h"
#include "shared/numerics.h"

namespace objects::test {
namespace {

std::vector<int32_t> EntityIds(const shared::TExList& list) {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < list.Count(); ++i) ids.push_back(TCommonChain::EntityAt(list, i)->Id);
  return ids;
}

TEST(ChainTest, NewChainHasMarkersAndEmptyBox) {
  TCommonChain chain(3, 99, 4, 5);
  EXPECT_EQ(chain.Attribute, 3);
  EXPECT_EQ(chain.Colour, 4);
  EXPECT_EQ(chain.Id, 5);
  EXPECT_EQ(chain.StartPoint, P(1e30f, 1e30f, 1e30f));
  EXPECT_EQ(chain.EndPoint, P(0, 0, 0));
  EXPECT_EQ(chain.BoxMin, P(1e30f, 1e30f, 1e30f));
  EXPECT_EQ(chain.BoxMax, P(-1e30f, -1e30f, -1e30f));
  EXPECT_EQ(chain.Parent, nullptr);
  EXPECT_EQ(chain.GetLevel(), 0);
}

TEST(ChainTest, AddEntityRecordsEndsAndBox) {
  auto chain = Polyline({P(0, 0, 1), P(4, 0, 1), P(4, 3, 2)});
  EXPECT_EQ(chain->StartPoint, P(0, 0, 1));
  EXPECT_EQ(chain->EndPoint, P(4, 3, 2));
  EXPECT_EQ(chain->BoxMin, P(0, 0, 1));
  EXPECT_EQ(chain->BoxMax, P(4, 3, 2));
  EXPECT_EQ(chain->EntityCount(), 2);
  EXPECT_DOUBLE_EQ(chain->GetLength(), 4 + std::sqrt(10.0));
  chain->AddEntity(nullptr);
  EXPECT_EQ(chain->EntityCount(), 2);

  chain->RemoveEntity(TCommonChain::EntityAt(chain->Entities, 1));
  EXPECT_EQ(chain->EntityCount(), 1);
  EXPECT_EQ(chain->BoxMax, P(4, 0, 1));
  TCommonLine stranger(P(0, 0), 0, P(1, 1));
  chain->RemoveEntity(&stranger);
  EXPECT_EQ(chain->EntityCount(), 1);
}

TEST(ChainTest, ComputeOrientation) {
  struct Case {
    const char* name;
    std::unique_ptr<TCommonChain> chain;
    int32_t orientation;
  };
  std::vector<Case> cases;
  cases.push_back({"counter-clockwise square", Square(0, 0, 10, true), 1});
  cases.push_back({"clockwise square", Square(0, 0, 10, false), -1});
  cases.push_back({"ends one apart", Polyline({P(0, 0), P(10, 0), P(10, 10), P(1, 0)}), 0});
  cases.push_back({"empty", std::make_unique<TCommonChain>(0, 0, 0, 0), 0});
  auto circle = std::make_unique<TCommonChain>(0, 0, 0, 0);
  circle->AddEntity(new TCommonCircle(P(1, 1), 0, -3));
  cases.push_back({"clockwise circle", std::move(circle), -1});
  auto arcs = std::make_unique<TCommonChain>(0, 0, 0, 0);
  arcs->AddEntity(new TCommonArc(P(10, 0), 0, 1, P(-10, 0)));
  arcs->AddEntity(new TCommonArc(P(-10, 0), 0, 1, P(10, 0)));
  cases.push_back({"two half circles", std::move(arcs), 1});
  // Contours whose chords alone enclose no area: the arcs' sides decide.
  auto clockwiseArcs = std::make_unique<TCommonChain>(0, 0, 0, 0);
  clockwiseArcs->AddEntity(new TCommonArc(P(10, 0), 0, -1, P(-10, 0)));
  clockwiseArcs->AddEntity(new TCommonArc(P(-10, 0), 0, -1, P(10, 0)));
  cases.push_back({"two clockwise half circles", std::move(clockwiseArcs), -1});
  for (const float bulge : {1.0f, -1.0f}) {
    // A slot end: a line to the right, closed by a half circle above
    // (counter-clockwise) or below (clockwise).
    auto slot = std::make_unique<TCommonChain>(0, 0, 0, 0);
    slot->AddEntity(new TCommonLine(P(-10, 0), 0, P(10, 0)));
    slot->AddEntity(new TCommonArc(P(10, 0), 0, bulge, P(-10, 0)));
    cases.push_back(
        {bulge > 0 ? "half disc above" : "half disc below", std::move(slot), bulge > 0 ? 1 : -1});
  }
  auto lens = std::make_unique<TCommonChain>(0, 0, 0, 0);
  lens->AddEntity(new TCommonLine(P(0, 0), 0, P(10, 0)));
  lens->AddEntity(new TCommonSpline(P(10, 0), 0, 1, P(0, 0), P(5, -8)));
  cases.push_back({"line closed by a spline below", std::move(lens), -1});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.chain->Orientation = 5;
    c.chain->ComputeOrientation();
    EXPECT_EQ(c.chain->Orientation, c.orientation);
  }
}

TEST(ChainTest, ContainsPoint) {
  struct Case {
    TPoint3F p;
    bool inside;
  };
  const Case cases[] = {
      // On the box's left edge: outside by the box test. On its right edge:
      // inside the box, outside by the angle sum.
      {P(5, 5), true},
      {P(15, 5), false},
      {P(0, 5), false},
      {P(10, 5), false},
  };
  for (bool ccw : {true, false}) {
    auto square = Square(0, 0, 10, ccw);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.p.x) + "," + std::to_string(c.p.y));
      EXPECT_EQ(square->ContainsPoint(c.p), c.inside);
    }
  }
  auto open = Polyline({P(0, 0), P(10, 0), P(10, 10), P(0, 10)});
  EXPECT_FALSE(open->ContainsPoint(P(5, 5)));
}

TEST(ChainTest, IsInsideRegionAndFindInnermost) {
  auto square = Square(0, 0, 10);
  TCommonChain* island = Square(4, 4, 2).release();
  square->AddSubChain(island);
  island->SetParent(square.get());
  struct Case {
    TPoint3F p;
    bool inside;
    const TCommonChain* innermost;
  };
  const Case cases[] = {
      {P(5, 5), false, island},
      {P(2, 2), true, square.get()},
      {P(20, 2), false, square.get()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(square->IsInsideRegion(c.p), c.inside);
    TCommonChain* found = nullptr;
    square->FindInnermost(found, c.p);
    EXPECT_EQ(found, c.innermost);
  }
}

TEST(ChainTest, SetOrientationReversesOnlyOnChange) {
  auto square = Square(0, 0, 10);
  const auto before = EntityIds(square->Entities);
  square->SetOrientation(1);
  EXPECT_EQ(EntityIds(square->Entities), before);
  square->SetOrientation(-1);
  EXPECT_EQ(square->GetOrientation(), -1);
  EXPECT_EQ(EntityIds(square->Entities), (std::vector<int32_t>{4, 3, 2, 1}));
  auto* first = TCommonChain::EntityAt(square->Entities, 0);
  EXPECT_EQ(first->StartPoint, P(0, 0));
  EXPECT_EQ(first->EndPoint, P(0, 10));
  // The chain's own ends are not touched.
  EXPECT_EQ(square->EndPoint, P(0, 0));
  square->SetOrientation(0);
  EXPECT_EQ(square->Orientation, 0);
}

TEST(ChainTest, SetOrientationTakesOnlyTheSign) {
  struct Case {
    int32_t requested;
    int32_t orientation;
    bool reversed;
  };
  for (const Case c : {Case{5, 1, false}, Case{INT32_MAX, 1, false}, Case{-7, -1, true},
                       Case{INT32_MIN, -1, true}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.requested);
    auto square = Square(0, 0, 10);
    square->SetOrientation(c.requested);
    EXPECT_EQ(square->Orientation, c.orientation);
    EXPECT_EQ(EntityIds(square->Entities),
              c.reversed ? (std::vector<int32_t>{4, 3, 2, 1}) : (std::vector<int32_t>{1, 2, 3, 4}));
  }
}

TEST(ChainTest, OrientByLevel) {
  struct Case {
    int32_t mode;
    int32_t level1, level2;
  };
  for (const Case c : {Case{1, 1, -1}, Case{2, -1, 1}, Case{0, 0, 0}}) {
    SCOPED_TRACE(c.mode);
    TCommonChain root(1, 0, 0, 0);
    TCommonChain* outer = Square(0, 0, 10, false).release();
    TCommonChain* island = Square(4, 4, 2, true).release();
    TCommonChain* open = Polyline({P(20, 0), P(30, 0)}).release();
    root.AddSubChain(outer);
    root.AddSubChain(open);
    outer->AddSubChain(island);
    root.SetLevel(0);
    EXPECT_EQ(island->GetLevel(), 2);
    root.Orient(c.mode);
    EXPECT_EQ(outer->GetOrientation(), c.level1);
    EXPECT_EQ(island->GetOrientation(), c.level2);
    EXPECT_EQ(open->GetOrientation(), 0);
  }
}

TEST(ChainTest, ReverseExchangesLeadListsAndReversesEach) {
  auto chain = Polyline({P(0, 0), P(1, 0), P(2, 0)});
  chain->Orientation = 1;
  chain->LeadIn.Add(new TCommonLine(P(-2, 0), 10, P(-1, 0)));
  chain->LeadIn.Add(new TCommonLine(P(-1, 0), 11, P(0, 0)));
  chain->LeadOut.Add(new TCommonLine(P(2, 0), 20, P(3, 0)));
  TCommonChain* sub = Polyline({P(5, 5), P(6, 5)}).release();
  chain->AddSubChain(sub);
  chain->Reverse();
  EXPECT_EQ(chain->Orientation, -1);
  EXPECT_EQ(chain->StartPoint, P(2, 0));
  EXPECT_EQ(EntityIds(chain->Entities), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(EntityIds(chain->LeadIn), (std::vector<int32_t>{20}));
  EXPECT_EQ(EntityIds(chain->LeadOut), (std::vector<int32_t>{11, 10}));
  EXPECT_EQ(TCommonChain::EntityAt(chain->LeadOut, 0)->StartPoint, P(0, 0));
  EXPECT_EQ(TCommonChain::EntityAt(chain->LeadIn, 0)->StartPoint, P(3, 0));
  EXPECT_EQ(TCommonChain::EntityAt(sub->Entities, 0)->StartPoint, P(6, 5));
}

TEST(ChainTest, PointAtFractionAndDistance) {
  auto chain = Polyline({P(0, 0), P(10, 0), P(10, 10)});
  struct Case {
    double t;
    TPoint3D p;
  };
  for (const Case c : {Case{0, {0, 0, 0}}, Case{0.25, {5, 0, 0}}, Case{0.75, {10, 5, 0}},
                       Case{1, {10, 10, 0}}, Case{2, {10, 10, 0}}}) {
    SCOPED_TRACE(c.t);
    TPoint3D p;
    chain->PointAtFraction(p, c.t);
    EXPECT_NEAR(p.x, c.p.x, 1e-9);
    EXPECT_NEAR(p.y, c.p.y, 1e-9);
    chain->PointAtDistance(p, c.t * 20);
    EXPECT_NEAR(p.x, c.p.x, 1e-9);
    EXPECT_NEAR(p.y, c.p.y, 1e-9);
  }
  TCommonChain empty(0, 0, 0, 0);
  empty.EndPoint = P(3, 4, 5);
  TPoint3D p;
  empty.PointAtFraction(p, 1);
  EXPECT_EQ(p, (TPoint3D{3, 4, 5}));
  empty.PointAtDistance(p, 1);
  EXPECT_EQ(p, (TPoint3D{3, 4, 5}));
}

TEST(ChainTest, ConnectClosesGapsWithinTolerance) {
  struct Case {
    float tolerance;
    bool closed;
  };
  for (const Case c : {Case{2, true}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.tolerance);
    auto chain = Polyline({P(1, 0), P(10, 0), P(10, 10), P(0, 10), P(0, 0)});
    // A small gap inside the chain is always closed.
    TCommonChain::EntityAt(chain->Entities, 2)->StartPoint = P(10.2f, 10);
    chain->Connect(c.tolerance);
    EXPECT_EQ(TCommonChain::EntityAt(chain->Entities, 2)->StartPoint, P(10, 10));
    const TPoint3F first = TCommonChain::EntityAt(chain->Entities, 0)->StartPoint;
    EXPECT_EQ(first, c.closed ? P(0, 0) : P(1, 0));
  }
  auto oriented = Polyline({P(5, 0), P(10, 0), P(10, 10), P(0, 0)});
  oriented->Orientation = 1;
  oriented->Connect(0.1f);
  EXPECT_EQ(TCommonChain::EntityAt(oriented->Entities, 0)->StartPoint, P(0, 0));
}

TEST(ChainTest, TransformsReachTheListsTheyName) {
  auto chain = Polyline({P(0, 0), P(1, 0)});
  chain->LeadIn.Add(new TCommonLine(P(-1, 0), 10, P(0, 0)));
  chain->Translate(1, 0, 0);
  EXPECT_EQ(TCommonChain::EntityAt(chain->Entities, 0)->StartPoint, P(1, 0));
  EXPECT_EQ(TCommonChain::EntityAt(chain->LeadIn, 0)->StartPoint, P(-1, 0));
  EXPECT_EQ(chain->BoxMin, P(1, 0));
  chain->Scale(2);
  EXPECT_EQ(TCommonChain::EntityAt(chain->Entities, 0)->StartPoint, P(2, 0));
  EXPECT_EQ(TCommonChain::EntityAt(chain->LeadIn, 0)->StartPoint, P(-2, 0));
  chain->Rotate(0, 0, static_cast<double>(shared::Pi));
  EXPECT_EQ(TCommonChain::EntityAt(chain->Entities, 0)->StartPoint.x, -2);
  EXPECT_EQ(TCommonChain::EntityAt(chain->LeadIn, 0)->StartPoint, P(-2, 0));
}

// The walk with its hook, as one sequence of events: "enter N" when chain N
// is entered, "cut N" for the entity of chain N. Chains are numbered in the
// order they are built below; the expected sequence was written by hand from
// the tree, depth first with sub-chains before a chain's own entities.
TEST(ChainTest, WalkEntersEachChainBeforeAnythingOfIt) {
  std::vector<TCommonChain*> chains;
  auto make = [&](int id) {
    TCommonChain* chain = Polyline({P(0, 0), P(1, 0)}, id).release();
    TCommonChain::EntityAt(chain->Entities, 0)->Id = id;
    chains.push_back(chain);
    return chain;
  };
  std::unique_ptr<TCommonChain> root(make(0));
  TCommonChain* one = make(1);
  TCommonChain* two = make(2);
  root->AddSubChain(one);
  root->SubChains.Add(nullptr);  // an empty slot is skipped
  root->AddSubChain(two);
  one->AddSubChain(make(3));
  two->AddSubChain(make(4));
  two->AddSubChain(make(5));
  std::vector<std::string> events;
  WalkChain(
      *root, [&](TCommonGraphObj& e) { events.push_back("cut " + std::to_string(e.Id)); },
      [&](const TCommonChain& c) { events.push_back("enter " + std::to_string(c.Id)); });
  const std::vector<std::string> expected = {"enter 0", "enter 1", "enter 3", "cut 3",
                                             "cut 1",   "enter 2", "enter 4", "cut 4",
                                             "enter 5", "cut 5",   "cut 2",   "cut 0"};
  EXPECT_EQ(events, expected);

  // FindSubChain looks at the direct sub-chains only, in list order.
  EXPECT_EQ(FindSubChain(*root, [](TCommonChain& c) { return c.Id >= 2; }), two);
  EXPECT_EQ(FindSubChain(*root, [](TCommonChain& c) { return c.Id == 3; }), nullptr);
}

TEST(ChainTest, ClearIdClearsEntitiesButNotSubChains) {
  auto chain = Polyline({P(0, 0), P(1, 0)}, 7);
  TCommonChain* sub = Polyline({P(0, 0), P(1, 0)}, 8).release();
  chain->AddSubChain(sub);
  chain->ClearId();
  EXPECT_EQ(chain->Id, 0);
  EXPECT_EQ(sub->Id, 8);
  EXPECT_EQ(TCommonChain::EntityAt(chain->Entities, 0)->Id, 0);
  EXPECT_EQ(TCommonChain::EntityAt(sub->Entities, 0)->Id, 0);
}

TEST(ChainTest, DeleteSubChainsAndWalkOrder) {
  auto root = Polyline({P(0, 0), P(1, 0)});
  TCommonChain* a = Polyline({P(0, 0), P(1, 0), P(2, 0)}).release();
  TCommonChain* b = Polyline({P(0, 0), P(1, 0)}).release();
  TCommonChain* a1 = Polyline({P(0, 0), P(1, 0)}).release();
  TCommonGraphObj* entityA = TCommonChain::EntityAt(a->Entities, 0);
  root->AddSubChain(a);
  root->AddSubChain(b);
  a->AddSubChain(a1);
  a->LeadIn.Add(new TCommonPoint(P(0, 0), 99));
  std::vector<const TCommonGraphObj*> visited;
  WalkChain(*root, [&](TCommonGraphObj& e) { visited.push_back(&e); });
  const std::vector<const TCommonGraphObj*> expected = {
      TCommonChain::EntityAt(a1->Entities, 0), entityA, TCommonChain::EntityAt(a->Entities, 1),
      TCommonChain::EntityAt(b->Entities, 0), TCommonChain::EntityAt(root->Entities, 0)};
  EXPECT_EQ(visited, expected);

  root->DeleteSubChains(a);
  EXPECT_EQ(a->SubChains.Count(), 0);
  EXPECT_EQ(root->SubChains.Count(), 2);
  root->DeleteSubChains(root.get());
  EXPECT_EQ(root->SubChains.Count(), 0);
}

TEST(ChainTest, NonFiniteCoordinatesStayBounded) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  auto chain = Polyline({P(0, 0), P(nan, 1), P(inf, -inf), P(0, 0)});
  chain->AddEntity(new TCommonArc(P(0, 0), 0, nan, P(1, 1)));
  chain->AddEntity(new TCommonArc(P(0, 0), 0, 1, P(inf, 1)));
  chain->ComputeOrientation();
  chain->Orientation = 1;
  EXPECT_FALSE(chain->ContainsPoint(P(0.5f, 0.5f)));
  TPoint3D p;
  chain->PointAtFraction(p, 0.5);
  chain->PointAtDistance(p, nan);
  chain->Connect(1);
  chain->Reverse();
  chain->Rotate(0, 0, inf);
  RecordingView2D view(0, 100);
  chain->Draw2D(view);
  // Four lines of two calls, and each arc at most its chord or 1000 steps.
  EXPECT_LE(view.calls.size(), 8u + 2 * 1001u);
  chain->GetLength();
  platform::gl::GlRecorder recorder;
  chain->DrawGL(nullptr, 0);
  // Four lines of four calls, each arc at most four pieces of 67 calls.
  EXPECT_LE(recorder.Calls().size(), 16u + 2 * 4 * 67u);
}

}  // namespace
}  // namespace objects::test

namespace objects::test {
namespace {

TEST(ChainTest, ArcApproximationAppendsLinesThroughTheSink) {
  TCommonChain chain(0, 0, 0, 5);
  TChainLineSink sink(chain);
  const double bulge = std::tan(static_cast<double>(shared::Pi) / 8);
  kernel::AddBulgeSegment(sink, 10, 0, 0, 10, 2, bulge, 0.01, 0.01);
  ASSERT_EQ(chain.EntityCount(), 18);
  EXPECT_EQ(chain.StartPoint.x, 10);
  EXPECT_NEAR(chain.StartPoint.y, 0, 1e-5);
  EXPECT_EQ(chain.StartPoint.z, 2);
  EXPECT_NEAR(chain.EndPoint.x, 0, 1e-5);
  EXPECT_NEAR(chain.EndPoint.y, 10, 1e-5);
  for (int32_t i = 0; i < chain.EntityCount(); ++i) {
    const TCommonGraphObj* e = TCommonChain::EntityAt(chain.Entities, i);
    EXPECT_EQ(e->Kind, kKindLine);
    EXPECT_EQ(e->Id, 0);
  }
  EXPECT_NEAR(chain.BoxMax.y, 10, 1e-5);
}

TEST(ChainTest, DeepestAcceptedNestingIsWalkedAndFreed) {
  auto root = std::make_unique<TCommonChain>(1, 0, 0, 0);
  TCommonChain* innermost = root.get();
  for (int32_t level = 0; level < kMaxChainNesting; ++level) {
    auto* sub = new TCommonChain(0, 0, 0, level);
    sub->AddEntity(new TCommonLine(P(0, 0), level, P(1, 0)));
    innermost->AddSubChain(sub);
    sub->SetParent(innermost);
    innermost = sub;
  }
  root->SetLevel(0);
  EXPECT_EQ(innermost->GetLevel(), kMaxChainNesting);
  int32_t visited = 0;
  WalkChain(*root, [&](TCommonGraphObj&) { ++visited; });
  EXPECT_EQ(visited, kMaxChainNesting);
  root->Reverse();
  root->Orient(1);
  root->ClearId();
  root->Translate(1, 1, 1);
  EXPECT_EQ(TCommonChain::EntityAt(innermost->Entities, 0)->StartPoint, P(2, 1, 1));
  EXPECT_FALSE(root->IsInsideRegion(P(0.5f, 0)));
}

}  // namespace
}  // namespace objects::test
