#include "simulation/driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "geometry/objects/chain.h"
#include "geometry/objects/line.h"
#include "geometry/objects/stream_loader.h"
#include "geometry/objects/stream_writer.h"
#include "geometry/objects/toolpath_builder.h"
#include "platform/core/file_names.h"
#include "platform/core/gl_seam.h"
#include "platform/core/stream_error.h"
#include "shared/geometry_defaults.h"
#include "shared/numerics.h"
#include "shared/settings.h"
#include "support/temp_dir.h"

namespace simulation {
namespace {

using objects::MakeTool;
using objects::TToolpathBuilder;
using platform::gl::GlCallKind;
using shared::TPoint3F;

// The cell and the two counts matter only when the refusal is None; in the other rows they are
// fillers.
struct GridCase {
  int32_t countX, countY;
  double x0, y0, x1, y1;
  TGridRefusal refusal;
  double cell;
  int32_t cellsX, cellsY;
};

class GridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTest, GoverningCountGivesTheCellAndTheCounts) {
  const GridCase& c = GetParam();
  TSimulationRequest request{c.countX, c.countY, {c.x0, c.y0, -10}, {c.x1, c.y1, 0}};
  TGrid grid;
  ASSERT_EQ(ComputeGrid(request, grid), c.refusal);
  // A refused request has no grid worth comparing.
  if (c.refusal != TGridRefusal::None) return;
  EXPECT_EQ(grid.Cell, c.cell);
  EXPECT_EQ(grid.CellsX, c.cellsX);
  EXPECT_EQ(grid.CellsY, c.cellsY);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Requests, GridTest,
    ::testing::Values(
        // X governs.
        GridCase{200, 100, 0, 0, 100, 50, TGridRefusal::None, 1, 100, 50},
        // Y governs on a tie; 62.5 rounds half to even.
        GridCase{100, 100, 0, 0, 62.5, 50, TGridRefusal::None, 1, 62, 50},
        GridCase{0, 0, 0, 0, 10, 10, TGridRefusal::NoCount, 0, 0, 0},
        GridCase{-5, -7, 0, 0, 10, 10, TGridRefusal::NoCount, 0, 0, 0},
        GridCase{10, 10, 0, 0, 10, 0, TGridRefusal::NoExtent, 0, 0, 0},
        GridCase{10, 10, 5, 0, 0, 10, TGridRefusal::NoExtent, 0, 0, 0},
        GridCase{10, 10, kNaN, 0, 10, 10, TGridRefusal::NoExtent, 0, 0, 0},
        // A thin strip along the governing axis: the other axis has far too many cells.
        GridCase{1, 0, 0, 0, 1, 1e12, TGridRefusal::TooManySamples, 0, 0, 0},
        GridCase{2147483647, 2147483647, 0, 0, 1000, 1000, TGridRefusal::TooManySamples, 0, 0, 0},
        // One count gives half a cell along the governing side, which rounds to none;
        // a side shorter than half the cell has none either.
        GridCase{1, 1, 0, 0, 10, 10, TGridRefusal::NoWholeCell, 0, 0, 0},
        GridCase{10, 10, 0, 0, 0.9, 10, TGridRefusal::NoWholeCell, 0, 0, 0},
        GridCase{10, 10, 0, 0, 1.1, 10, TGridRefusal::None, 2, 1, 5},
        // Corners more than 2^32 cells from the origin.
        GridCase{10, 10, 1e12, 0, 1e12 + 10, 10, TGridRefusal::BeyondStock, 0, 0, 0},
        GridCase{10, 10, 8.5e9, 0, 8.5e9 + 10, 10, TGridRefusal::None, 2, 5, 5}));

// Records what the driver tells the progress window.
class RecordingProgress : public TSimulationProgress {
 public:
  void Start() override { events.push_back("start"); }
  void SetFraction(float f) override { fractions.push_back(f); }
  void Finish() override { events.push_back("finish"); }
  // Kept apart from the fractions, so the order between the two lists is not recorded. Neither
  // list is emptied between runs; a test that simulates twice must clear them itself or expect the
  // sum.
  std::vector<std::string> events;
  std::vector<float> fractions;
};

// A stock cut directly, the way the driver is expected to cut it.
std::unique_ptr<TStock> OracleStock(const TSimulationRequest& request, const TToolGeometry& tool) {
  TGrid grid;
  EXPECT_EQ(ComputeGrid(request, grid), TGridRefusal::None);
  auto stock =
      TStock::Create(request.StockMin, request.StockMax, grid.Cell, grid.CellsX, grid.CellsY);
  stock->SetTool(tool);
  return stock;
}

// Copies the samples, so that they can still be compared after the driver's callback has returned
// and its stock may be gone.
std::vector<float> Heights(const TStock& stock) {
  return {stock.GetHeights().begin(), stock.GetHeights().end()};
}

class DriverTest : public ::testing::Test {
 protected:
  // These settings are shared by the whole program, so they are put in a known state before a test
  // starts. The epsilon is set after the reset so that 1e-6 is the value in force.
  void SetUp() override {
    shared::InitGeometryDefaults();
    shared::ResetNumerics();
    shared::SetEpsilon(1e-6);
    // Gives the test a mail folder of its own, so a file left by one test cannot be picked up by
    // another.
    shared::MailDir = dir_.string();
  }

  bool MailFileExists() const {
    return std::filesystem::exists(platform::NativePath(MailFileName()));
  }

  // Leaves the toolpath where SimulateMailFile looks for it. It has to return void, because
  // ASSERT_TRUE leaves the function with a plain return.
  void Post(TToolpathBuilder& builder) {
    auto galaxy = builder.Build();
    ASSERT_TRUE(objects::WriteToolpath(MailFileName(), *galaxy));
  }

  // Simulates the posted toolpath and returns the final heights.
  std::vector<float> Simulate(const TSimulationRequest& request,
                              TSimulationOutcome expected = TSimulationOutcome::Simulated) {
    // Stays empty when the driver hands over no stock, as in the runs that end without a
    // simulation. Tests that loop over the result therefore check first that it holds something,
    // or the loop would pass without looking at a sample.
    std::vector<float> heights;
    platform::gl::GlRecorder recorder;
    EXPECT_EQ(SimulateMailFile(request, progress_, [&](const TStock& s) { heights = Heights(s); }),
              expected);
    // Replaces the calls of an earlier run, whereas progress_ goes on collecting.
    calls_ = recorder.Calls();
    return heights;
  }

  // Must stand before dir_: members are initialised in the order of declaration, and dir_ reads
  // the path from temp_.
  TempDir temp_;
  std::filesystem::path dir_{temp_.Path()};
  RecordingProgress progress_;
  std::vector<platform::gl::GlCall> calls_;
};

const shared::TToolRecord kFlat4 = MakeTool(1, 20, 0, 0, 4, 2, "Flat 4");
// The corner radius 3 is half the width 6, which makes the end a full ball; its cut therefore
// widens with depth, unlike that of the flat tool.
const shared::TToolRecord kBall6 = MakeTool(2, 20, 0, 3, 6, 2, "Ball 6");
// A count of 40 over an extent of 20 gives a cell of 1, hence 20 cells and 21 samples along either
// axis. Coordinates in whole units fall exactly on samples.
const TSimulationRequest kBox{40, 40, {0, 0, -10}, {20, 20, 0}};

// One step of a cut driven by hand: a stamp at a point, or a motion to it.
struct HandCut {
  enum { Stamp, MoveTo } step;
  TPoint3F p;
};

// The heights of kBox after the given steps with the tool of the record.
std::vector<float> CutByHand(const shared::TToolRecord& record,
                             std::initializer_list<HandCut> steps) {
  const TToolGeometry tool = TToolGeometry::FromRecord(record);
  auto stock = OracleStock(kBox, tool);
  for (const HandCut& c : steps) {
    if (c.step == HandCut::Stamp) {
      stock->Stamp(c.p.x, c.p.y, c.p.z);
    } else {
      stock->MoveTo(c.p.x, c.p.y, c.p.z);
    }
  }
  return Heights(*stock);
}

TEST_F(DriverTest, TwoLineChainCutsLikeAForwardWalk) {
  const TPoint3F a{4, 4, -1}, b{12, 6, -2}, c{16, 15, -1.5f};
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, kBall6).BeginChain().Line(a, b).Line(b, c).EndChain();
  Post(builder);
  const std::vector<float> cut = Simulate(kBox);

  EXPECT_EQ(cut, CutByHand(kBall6, {{HandCut::Stamp, b},
                                    {HandCut::MoveTo, a},
                                    {HandCut::Stamp, c},
                                    {HandCut::MoveTo, b}}));
  EXPECT_FALSE(MailFileExists());
  EXPECT_EQ(progress_.events, (std::vector<std::string>{"start", "finish"}));
  EXPECT_EQ(progress_.fractions, (std::vector<float>{0.5f, 1.0f}));
}

// E of the second line lies within 0.0001 of the start of the first, but a
// little lower: stamping there again would cut deeper.
TEST_F(DriverTest, PointReachedByThePreviousLineIsNotStampedAgain) {
  const TPoint3F s1{6, 6, -2}, e1{14, 6, -2};
  const TPoint3F e2{6, 6, -2.00005f}, s2{6, 14, -2};
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, kBall6).BeginChain().Line(s1, e1).Line(s2, e2).EndChain();
  Post(builder);
  const std::vector<float> cut = Simulate(kBox);

  const std::vector<float> expected =
      CutByHand(kBall6, {{HandCut::Stamp, e1}, {HandCut::MoveTo, s1}, {HandCut::MoveTo, s2}});
  const std::vector<float> stampedAgain = CutByHand(
      kBall6,
      {{HandCut::Stamp, e1}, {HandCut::MoveTo, s1}, {HandCut::Stamp, e2}, {HandCut::MoveTo, s2}});
  ASSERT_NE(expected, stampedAgain);
  EXPECT_EQ(cut, expected);
}

TEST_F(DriverTest, EveryChainStartsWithAPlunge) {
  const TPoint3F s1{6, 6, -2}, e1{14, 6, -2};
  const TPoint3F e2{6, 6, -2.00005f}, s2{6, 14, -2};
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, kBall6);
  builder.BeginChain().Line(s1, e1).EndChain();
  builder.BeginChain().Line(s2, e2).EndChain();
  Post(builder);
  const std::vector<float> cut = Simulate(kBox);

  EXPECT_EQ(cut, CutByHand(kBall6, {{HandCut::Stamp, e1},
                                    {HandCut::MoveTo, s1},
                                    {HandCut::Stamp, e2},
                                    {HandCut::MoveTo, s2}}));
}

TEST_F(DriverTest, SubChainsAreCutBeforeTheirParentAndLeadsAreNotCut) {
  const TPoint3F p{5, 5, -1}, q{15, 5, -1}, r{15, 15, -3}, lead{1, 1, -8};
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, kFlat4).BeginChain().Line(p, q);
  builder.LeadInLine(lead, p);
  builder.BeginChain().Line(q, r).EndChain();
  builder.EndChain();
  Post(builder);
  const std::vector<float> cut = Simulate(kBox);

  EXPECT_EQ(cut, CutByHand(kFlat4, {{HandCut::Stamp, r},
                                    {HandCut::MoveTo, q},
                                    {HandCut::Stamp, q},
                                    {HandCut::MoveTo, p}}));
  // Three entities count; only the two cut lines add progress.
  EXPECT_EQ(progress_.fractions.size(), 2u);
  EXPECT_FLOAT_EQ(progress_.fractions.back(), 2.0f / 3.0f);
}

// A host whose part zero is the stock bottom: the same toolpath 20 higher
// over a stock from 0 to 20 cuts the same samples by the same depths as over
// a stock from -20 to 0, since the tool cuts as wide as it is at the top.
TEST_F(DriverTest, TheStockTopMayStandAtAnyHeight) {
  // Both depths are less than the ball's radius 3, so the width of the cut depends on the depth
  // below the top: half of it is sqrt(9 - 1.1 * 1.1), about 2.8, for 1.9, and sqrt(9 - 2.4 * 2.4)
  // = 1.8 for 0.6. Measuring depth from zero instead of from the top would change which samples
  // are cut.
  const float depths[] = {1.9f, 0.6f};
  for (float depth : depths) {
    std::vector<std::vector<float>> results;
    for (float top : {0.0f, 20.0f}) {
      TToolpathBuilder builder;
      builder.BeginGroup("G", 1, kBall6).BeginChain();
      builder.Line({4, 5.1f, top - depth}, {16, 5.1f, top - depth});
      builder.Line({16, 5.1f, top - depth}, {10, 15.3f, top - depth});
      builder.EndChain();
      Post(builder);
      results.push_back(Simulate({40, 40, {0, 0, top - 20.0}, {20, 20, top}}));
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    int cut = 0;
    for (size_t i = 0; i < results[0].size(); ++i) {
      // Which samples are cut must agree exactly, whereas the heights below get a tolerance:
      // floats near 20 are spaced about 2e-6 apart, coarser than those near 0, so top - depth
      // rounds differently.
      EXPECT_EQ(results[0][i] < 0, results[1][i] < 20) << "depth " << depth << " sample " << i;
      EXPECT_NEAR(results[1][i] - 20, results[0][i], 1e-5) << "depth " << depth << " sample " << i;
      cut += results[0][i] < 0;
    }
    // Two uncut stocks would also agree, so a fair number of samples must really have been cut.
    EXPECT_GT(cut, 20) << depth;
  }
}

TEST_F(DriverTest, ArcsAreCutAlongTheirChords) {
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, kFlat4).BeginChain().Arc({5, 10, -1}, {15, 10, -1}, 1.0f).EndChain();
  Post(builder);
  const std::vector<float> cut = Simulate(kBox);
  TGrid grid;
  ComputeGrid(kBox, grid);
  // A half circle of radius 5 about (10, 10) from (5, 10) to (15, 10),
  // counter-clockwise: through (10, 5), not through (10, 15).
  const auto at = [&](double x, double y) {
    // Samples lie row by row along X, with one more sample than cells in a row: (10, 5) is 5 * 21
    // + 10 = 115.
    return cut[size_t(std::lround(y / grid.Cell)) * size_t(grid.CellsX + 1) +
               size_t(std::lround(x / grid.Cell))];
  };
  // A chord of 74 degrees comes at most 1 inside the radius of 5. The path thus passes within 1 of
  // (10, 5), less than the tool's half width 2, and stays at least 4 away from the centre, which
  // remains uncut.
  EXPECT_EQ(at(10, 5), -1.0f);
  EXPECT_EQ(at(10, 15), 0.0f);
  EXPECT_EQ(at(10, 10), 0.0f);
  // Cell 1 against radius 5 gives chords of about 74 degrees: three of them,
  // each advancing the progress.
  EXPECT_EQ(progress_.fractions.size(), 3u);
}

TEST_F(DriverTest, OtherKindsAreNotCutAndLeaveTheUncutBox) {
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, kFlat4).BeginChain();
  builder.Circle({10, 10, -2}, 4).Point({3, 3, -2}).Spline({1, 1, -2}, {5, 9, -2}, 1, {9, 1, -2});
  builder.EndChain();
  Post(builder);
  const std::vector<float> cut = Simulate(kBox);
  // The loop below would pass on an empty list, so the box must have been handed over first.
  ASSERT_FALSE(cut.empty());
  for (float h : cut) ASSERT_EQ(h, 0.0f);
  // The entities count as something to simulate, so the window starts and finishes, but none of
  // them advances it.
  EXPECT_TRUE(progress_.fractions.empty());
  EXPECT_EQ(progress_.events, (std::vector<std::string>{"start", "finish"}));
}

TEST_F(DriverTest, NonFiniteMotionsAreSkipped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, kFlat4).BeginChain();
  builder.Line({nan, 2, -1}, {5, 5, -1}).Line({5, 5, -1}, {inf, 5, -1});
  builder.Arc({1, 1, -1}, {nan, 1, -1}, 0.5f);
  builder.EndChain();
  Post(builder);
  const std::vector<float> cut = Simulate(kBox);
  // Being cut from its end, the first line would open with a stamp at the finite point (5, 5).
  // Heights of 0 everywhere show that this stamp is left out along with the motion.
  for (float h : cut) ASSERT_EQ(h, 0.0f);
  EXPECT_EQ(progress_.fractions.size(), 2u);
}

TEST_F(DriverTest, DrawsOneFilledQuadPrimitive) {
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, kFlat4).BeginChain().Line({5, 5, -1}, {15, 5, -1}).EndChain();
  Post(builder);
  Simulate({4, 4, {0, 0, -10}, {2, 2, 0}});
  ASSERT_GE(calls_.size(), 3u);
  EXPECT_EQ(calls_.front(),
            (platform::gl::GlCall{GlCallKind::PolygonMode,
                                  {double(GL_FRONT_AND_BACK), double(GL_FILL), 0}}));
  EXPECT_EQ(calls_[1], (platform::gl::GlCall{GlCallKind::Begin, {double(GL_QUADS), 0, 0}}));
  EXPECT_EQ(calls_.back().kind, GlCallKind::End);
  for (size_t i = 2; i + 1 < calls_.size(); ++i) {
    ASSERT_TRUE(calls_[i].kind == GlCallKind::Normal3d || calls_[i].kind == GlCallKind::Vertex3d)
        << platform::gl::Describe(calls_[i]);
  }
}

TEST_F(DriverTest, NothingIsDrawnWithoutAToolpathAndTheFileIsStillDeleted) {
  // No file at all.
  Simulate(kBox, TSimulationOutcome::NothingToSimulate);
  EXPECT_TRUE(calls_.empty());
  // A file whose only group holds no entity.
  TToolpathBuilder builder;
  // An empty chain counts as no toolpath, unlike a chain of entities that are merely not cut,
  // which still brings up the box.
  builder.BeginGroup("Empty", 1, kFlat4).BeginChain().EndChain();
  Post(builder);
  // Makes sure there was a file, so that its absence after the run means it was deleted.
  ASSERT_TRUE(MailFileExists());
  Simulate(kBox, TSimulationOutcome::NothingToSimulate);
  EXPECT_TRUE(calls_.empty());
  EXPECT_FALSE(MailFileExists());
  // The record spans both runs, so this one check shows that neither of them opened the progress
  // window.
  EXPECT_TRUE(progress_.events.empty());
}

TEST_F(DriverTest, UndefinedGridDrawsNothingAndDeletesTheFile) {
  // For the last case, neighbouring floats near 1e12 are 65536 apart, so corners 20 apart could
  // not be told from each other in single precision.
  const struct {
    const char* what;
    TSimulationRequest request;
  } cases[] = {
      {"no count", {0, 0, {0, 0, -10}, {20, 20, 0}}},
      {"negative count", {-4, -4, {0, 0, -10}, {20, 20, 0}}},
      {"zero extent", {40, 40, {0, 0, -10}, {20, 0, 0}}},
      {"corners swapped", {40, 40, {20, 20, -10}, {0, 0, 0}}},
      {"too many samples", {2147483647, 2147483647, {0, 0, -10}, {20, 20, 0}}},
      {"too far from the origin", {40, 40, {1e12, 1e12, -10}, {1e12 + 20, 1e12 + 20, 0}}},
  };
  for (const auto& c : cases) {
    TToolpathBuilder builder;
    builder.BeginGroup("G", 1, kFlat4).BeginChain().Line({5, 5, -1}, {15, 5, -1}).EndChain();
    // Posted afresh for each case, since the run before it removed the file.
    Post(builder);
    Simulate(c.request, TSimulationOutcome::NoGrid);
    EXPECT_TRUE(calls_.empty()) << c.what;
    EXPECT_FALSE(MailFileExists()) << c.what;
    EXPECT_TRUE(progress_.events.empty()) << c.what;
  }
}

// The toolpath of the mismatched-kinds fixture: a line, an arc, a circle, a
// point, a spline and two five-axis lines, each head naming another kind
// (a line or an arc where that would be cut) when mismatched is set.
// With cutOnly set, only the line and the arc, with their own kinds.
std::unique_ptr<objects::TCommonGalaxy> KindSample(bool mismatched, bool cutOnly = false) {
  TToolpathBuilder builder;
  builder.BeginGroup("Kinds", 1, kFlat4).BeginChain();
  // Changes the kind of the entity added last, so it must be called straight after the builder
  // call it belongs to. The object keeps its class; only the field that names its kind is altered.
  const auto head = [&](int32_t kind) {
    objects::TCommonChain& chain = builder.CurrentChain();
    objects::TCommonGraphObj* last =
        objects::TCommonChain::EntityAt(chain.Entities, chain.Entities.Count() - 1);
    if (mismatched) last->Kind = kind;
  };
  builder.Line({3, 3, -1}, {17, 3, -1});
  head(objects::kKindArc);
  builder.Arc({3, 10, -1}, {17, 10, -1}, 0.5f);
  head(objects::kKindLine);
  if (!cutOnly) {
    builder.Circle({10, 16, -2}, 2);
    head(objects::kKindLine);
    builder.Point({5, 17, -2});
    head(objects::kKindArc);
    builder.Spline({2, 18, -2}, {10, 19, -2}, 1, {18, 18, -2});
    head(objects::kKindLine);
    builder.FiveAxisLine({2, 14, -3}, {18, 14, -3}, {2, 14, 10}, {18, 14, 10});
    head(objects::kKindLine);
    builder.FiveAxisLine({2, 19, -3}, {18, 19, -3}, {2, 19, 10}, {18, 19, 10});
    head(objects::kKindArc);
  }
  builder.EndChain();
  return builder.Build();
}

std::string MismatchedKindsFixture() {
  return std::string(TORVIX_FIXTURES) + "/stream/mismatched_kinds.sim";
}

std::string ReadBytes(const std::string& path) {
  // Binary mode keeps line-end translation from changing the bytes. A file that cannot be opened
  // gives an empty string, which is why the caller checks the stored fixture for content before
  // comparing.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(DriverTest, MismatchedKindsFixtureIsWhatItsBuilderWrites) {
  const std::string written = (dir_ / "kinds.sim").string();
  ASSERT_TRUE(objects::WriteToolpath(written, *KindSample(true)));
  const std::string stored = ReadBytes(MismatchedKindsFixture());
  ASSERT_FALSE(stored.empty());
  EXPECT_TRUE(stored == ReadBytes(written));
  // Every head names another kind than its record's class.
  std::unique_ptr<objects::TCommonGalaxy> loaded;
  ASSERT_EQ(objects::LoadToolpath(MismatchedKindsFixture(), loaded, true), objects::kLoadSucceeded);
  ASSERT_EQ(loaded->Group(0)->RootChain->SubChains.Count(), 1);
  const objects::TCommonChain& chain = *loaded->Group(0)->RootChain->SubChain(0);
  const int32_t own[] = {objects::kKindLine,  objects::kKindArc,    objects::kKindCircle,
                         objects::kKindPoint, objects::kKindSpline, objects::kKind5XLine,
                         objects::kKind5XLine};
  ASSERT_EQ(chain.Entities.Count(), 7);
  for (int i = 0; i < 7; ++i) {
    EXPECT_NE(objects::TCommonChain::EntityAt(chain.Entities, i)->Kind, own[i]) << i;
  }
}

// The class read from each record decides how it is cut: the line and the
// arc are cut as what they are, the others not at all, whatever their heads
// say.
TEST_F(DriverTest, TheClassNotTheKindFieldDecidesTheCut) {
  // The run deletes its mail file, so it works on a copy and the fixture survives. copy_file
  // refuses to overwrite, so this has to come before anything is posted in the test's folder.
  std::filesystem::copy_file(MismatchedKindsFixture(), platform::NativePath(MailFileName()));
  const std::vector<float> cut = Simulate(kBox);
  // Saved now, because the list is cleared before the second run to keep the two step counts
  // apart.
  const size_t cutSteps = progress_.fractions.size();

  // The reference holds just the line and the arc, with their proper kinds. Equal heights and
  // equal step counts then show that the five other entities neither cut nor advanced the
  // progress.
  ASSERT_TRUE(objects::WriteToolpath(MailFileName(), *KindSample(false, true)));
  progress_.fractions.clear();
  const std::vector<float> lineAndArc = Simulate(kBox);
  EXPECT_EQ(cut, lineAndArc);
  EXPECT_EQ(cutSteps, progress_.fractions.size());

  // Both the line and the arc cut: neither alone gives these heights.
  TToolpathBuilder lineOnly;
  lineOnly.BeginGroup("Kinds", 1, kFlat4).BeginChain().Line({3, 3, -1}, {17, 3, -1}).EndChain();
  Post(lineOnly);
  const std::vector<float> line = Simulate(kBox);
  ASSERT_FALSE(line.empty());
  EXPECT_NE(cut, line);
  // Rules out an uncut box as the result of the line alone, which would make the difference above
  // say nothing about the arc.
  EXPECT_NE(line, std::vector<float>(line.size(), 0.0f));
}

TEST_F(DriverTest, ReadErrorPropagatesAndKeepsTheFile) {
  TToolpathBuilder builder;
  builder.BeginGroup("G", 1, kFlat4).BeginChain().Line({5, 5, -1}, {15, 5, -1}).EndChain();
  Post(builder);
  const std::string path = platform::NativePath(MailFileName());
  // Cutting 7 bytes off the end makes the reader run out of data inside the toolpath. This
  // surfaces as an exception instead of an outcome, and the file is kept, unlike after a refused
  // grid or an empty toolpath.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 7);
  EXPECT_THROW(SimulateMailFile(kBox, progress_), platform::EStreamError);
  EXPECT_TRUE(MailFileExists());
}

}  // namespace
}  // namespace simulation
