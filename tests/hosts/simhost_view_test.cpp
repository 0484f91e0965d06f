// The viewer on a display (run under xvfb-run): the stock view draws the
// heights it is given (walls closed, in the uncut colour), follows
// synthetic mouse drags and the wheel, and `simhost view --screenshot`
// saves the four standard views of the simulated pocket sample.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "depth_ramp.h"
#include "geometry/objects/stream_loader.h"
#include "height_grid.h"
#include "host_support.h"
#include "playback_bar.h"
#include "playback_cut.h"
#include "playback_program.h"
#include "program_input.h"
#include "program_operations.h"
#include "program_pane.h"
#include "scene.h"
#include "simulation/cut_observer.h"
#include "simulation/driver.h"
#include "simulation/stock.h"
#include "stock_view.h"
#include "support/picture_share.h"
#include "support/program_run.h"
#include "surface_drawing.h"
#include "viewer_window.h"

namespace {

namespace fs = std::filesystem;
using simhost::StockBox;
using simhost::StockView;

// The static inside is built on the first call and returned by later ones, since Qt allows one
// application object per process. argc and argv are static too, because QApplication keeps using
// them for as long as it lives, and name is a writable array because argv takes char*.
QApplication& App() {
  static int argc = 1;
  static char name[] = "simhost_view_test";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

// A block 40 × 30, 10 high, on cells of `cell`, with a step 4 deep over
// its right half.
simhost::HeightGrid Block(double cell) {
  simhost::HeightGrid grid;
  grid.floor = -10;
  grid.top = 0;
  grid.cell = cell;
  grid.cellsX = int32_t(std::lround(40 / cell));
  grid.cellsY = int32_t(std::lround(30 / cell));
  grid.heights.resize(size_t(grid.Columns()) * size_t(grid.Rows()));
  for (int32_t r = 0; r < grid.Rows(); ++r) {
    for (int32_t c = 0; c < grid.Columns(); ++c)
      grid.heights[size_t(r) * size_t(grid.Columns()) + size_t(c)] = c * cell > 20 ? -4.0f : 0.0f;
  }
  return grid;
}

// Follows Qt's rules for the two button fields: a move names no button as its cause but lists the
// held one, and a release lists none as still held. sendEvent calls the handlers directly, so
// their effect can be checked as soon as this returns.
void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// The halfway stop splits the drag into two moves: (100,100) to (150,120) passes (125,110), so a
// handler working from the last position must add up two steps of (25,10).
void Drag(QWidget* widget, Qt::MouseButton button, QPoint from, QPoint to) {
  Send(widget, QEvent::MouseButtonPress, button, from);
  Send(widget, QEvent::MouseMove, button, (from + to) / 2);
  Send(widget, QEvent::MouseMove, button, to);
  Send(widget, QEvent::MouseButtonRelease, button, to);
}

class StockViewTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    App();
    view = std::make_unique<StockView>();
    view->resize(400, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    ASSERT_TRUE(view->Load(Block(1)));
  }
  std::unique_ptr<StockView> view;
};

TEST_F(StockViewTest, LeftDragOrbitsAndRedraws) {
  view->SetView(simhost::View::Iso);
  const QImage before = view->grabFramebuffer();
  const double azimuth = view->ViewCamera().Azimuth(), elevation = view->ViewCamera().Elevation();
  Drag(view.get(), Qt::LeftButton, {100, 100}, {150, 120});
  // 0.4 degrees per pixel: 50 to the right turns the stock back by 20,
  // 20 down raises the eye by 8.
  EXPECT_NEAR(view->ViewCamera().Azimuth(), azimuth - 20, 1e-9);
  EXPECT_NEAR(view->ViewCamera().Elevation(), elevation + 8, 1e-9);
  const QImage after = view->grabFramebuffer();
  // Images of different sizes would count as unequal even if nothing had been redrawn, so the
  // sizes are compared first.
  ASSERT_EQ(before.size(), after.size());
  EXPECT_NE(before, after);
}

TEST_F(StockViewTest, RightAndMiddleDragsPanWithThePointer) {
  // SetView puts the camera back for the second button, so the first pan does not carry over.
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    view->SetView(simhost::View::Top);
    // A copy of the point, which stays where it was in the stock while the pan moves the camera.
    // Projected before and after, it must shift by the pointer's own path: 230 - 200 = 30 and 130
    // - 150 = -20.
    const auto target = view->ViewCamera().Target();
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    ASSERT_TRUE(view->ViewCamera().Project(target, view->width(), view->height(), x0, y0));
    Drag(view.get(), button, {200, 150}, {230, 130});
    ASSERT_TRUE(view->ViewCamera().Project(target, view->width(), view->height(), x1, y1));
    EXPECT_NEAR(x1 - x0, 30, 1e-6);
    EXPECT_NEAR(y1 - y0, -20, 1e-6);
  }
}

TEST_F(StockViewTest, WheelZoomsAboutThePointer) {
  view->SetView(simhost::View::Top);
  const double halfHeight = view->ViewCamera().HalfHeight();
  // The stock's corner (40, 30) on top, where the pointer is.
  double x = 0, y = 0;
  ASSERT_TRUE(view->ViewCamera().Project({40, 30, -5}, view->width(), view->height(), x, y));
  // The angle delta of 240 is two wheel notches of 120, each scaling the half height by 0.85; the
  // pixel delta is left empty.
  QWheelEvent wheel(QPointF(x, y), view->mapToGlobal(QPointF(x, y)), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  EXPECT_NEAR(view->ViewCamera().HalfHeight(), halfHeight * 0.85 * 0.85, 1e-9);
  double x1 = 0, y1 = 0;
  ASSERT_TRUE(view->ViewCamera().Project({40, 30, -5}, view->width(), view->height(), x1, y1));
  EXPECT_NEAR(x1, x, 1e-6);
  EXPECT_NEAR(y1, y, 1e-6);
}

// The tool is drawn by its profile: seen from the front, the width of its
// flutes at a height above the tip is that of the tool's shape there. A
// 10 mm flat end mill is 10 wide right above its tip; a ball of radius 5 is
// 2 sqrt(2 R h - h^2) wide, a 60 degree V bit 2 h tan 30 degrees, a bull
// nose with corners of 2 is 6 + 2 sqrt(2 C h - h^2) wide below its corner.
TEST_F(StockViewTest, TheToolIsDrawnByItsProfile) {
  struct Case {
    double diameter, corner, angle;
  };
  const Case cases[] = {{10, 0, 0}, {10, 5, 0}, {0, 0, 30}, {10, 2, 0}};
  view->resize(600, 600);
  QApplication::processEvents();
  for (const Case& c : cases) {
    simhost::StockView::ShownTool tool;
    tool.tip[0] = 20;
    tool.tip[1] = 15;
    tool.tip[2] = 5;  // above the stock's top, in the open
    tool.diameter = c.diameter;
    tool.corner = c.corner;
    tool.angle = c.angle;
    tool.cuttingHeight = 8;
    tool.number = 1;  // drawn in blue
    view->ShowTool(tool);
    view->SetView(simhost::View::Front);
    const QImage picture = view->grabFramebuffer();
    for (const double h : {0.5, 1.0, 2.5}) {
      double x0 = 0, y = 0, x1 = 0, y1 = 0;
      ASSERT_TRUE(view->ViewCamera().Project({10, 15, 5 + h}, picture.width(), picture.height(),
                                             x0, y));
      ASSERT_TRUE(view->ViewCamera().Project({30, 15, 5 + h}, picture.width(), picture.height(),
                                             x1, y1));
      const double pixelsPerMm = (x1 - x0) / 20;
      int blue = 0;
      for (int x = 0; x < picture.width(); ++x) {
        const QColor colour = picture.pixelColor(x, int(std::lround(y)));
        if (colour.blue() > 2 * colour.red() + 20 && colour.blue() > colour.green() + 30) ++blue;
      }
      const double r = c.diameter / 2, k = c.corner;
      const double expected =
          c.angle > 0 ? 2 * h * std::tan(c.angle * M_PI / 180)
          : k > 0     ? 2 * (r - k) + 2 * std::sqrt(2 * k * std::min(h, k) - std::min(h, k) * std::min(h, k))
                      : 2 * r;
      EXPECT_NEAR(blue / pixelsPerMm, expected, 2.5 / pixelsPerMm + 0.05 * expected)
          << "D" << c.diameter << " C" << c.corner << " A" << c.angle << " at " << h;
    }
  }
}

// With a holder, its rings stand around the tool in dark grey: a ring of 20
// from 3 above the tip is 20 wide from there up, and the shank (as wide as
// the 6 mm flutes' top) reaches up to it.
TEST_F(StockViewTest, TheHolderIsDrawnAroundTheTool) {
  view->resize(600, 600);
  QApplication::processEvents();
  simhost::StockView::ShownTool tool;
  tool.tip[0] = 20;
  tool.tip[1] = 15;
  tool.tip[2] = 2;
  tool.diameter = 6;
  tool.cuttingHeight = 1.5;
  tool.number = 1;
  tool.holder = {{20, 3}};
  view->ShowTool(tool);
  view->SetView(simhost::View::Front);
  const QImage picture = view->grabFramebuffer();
  // Width in mm of the pixels of a row (at z) whose colour passes.
  auto widthAt = [&](double z, auto passes) {
    double x0 = 0, y = 0, x1 = 0, y1 = 0;
    EXPECT_TRUE(view->ViewCamera().Project({10, 15, z}, picture.width(), picture.height(), x0, y));
    EXPECT_TRUE(view->ViewCamera().Project({30, 15, z}, picture.width(), picture.height(), x1, y1));
    int count = 0;
    for (int x = 0; x < picture.width(); ++x) {
      if (passes(picture.pixelColor(x, int(std::lround(y))))) ++count;
    }
    return count / ((x1 - x0) / 20);
  };
  const auto grey = [](const QColor& c) {
    return std::abs(c.red() - c.blue()) < 40 && std::abs(c.green() - c.blue()) < 40 &&
           c.blue() < 170 && c.blue() > 20;
  };
  const auto blue = [](const QColor& c) {
    return c.blue() > 2 * c.red() + 20 && c.blue() > c.green() + 30;
  };
  EXPECT_NEAR(widthAt(2 + 0.7, blue), 6, 0.6);   // the flutes
  EXPECT_NEAR(widthAt(2 + 2.2, grey), 6, 0.6);   // the shank
  EXPECT_NEAR(widthAt(2 + 4.5, grey), 20, 0.8);  // the ring
  EXPECT_NEAR(widthAt(2 + 4.5, blue), 0, 0.3);
}

TEST_F(StockViewTest, LargeStockIsDrawnExactlyWhileTheViewMoves) {
  // 801 × 601 samples: ray cast, so the view never falls back to a coarser
  // lattice while it moves.
  ASSERT_TRUE(view->Load(Block(0.05)));
  view->SetView(simhost::View::Iso);
  const QImage still = view->grabFramebuffer();
  Send(view.get(), QEvent::MouseButtonPress, Qt::LeftButton, {100, 100});
  Send(view.get(), QEvent::MouseMove, Qt::LeftButton, {120, 100});
  EXPECT_FALSE(view->IsMoving());
  Send(view.get(), QEvent::MouseMove, Qt::LeftButton, {100, 100});
  // Back where it started, while still held: the same picture.
  EXPECT_EQ(view->grabFramebuffer(), still);
  Send(view.get(), QEvent::MouseButtonRelease, Qt::LeftButton, {100, 100});
  EXPECT_FALSE(view->IsMoving());
}

TEST_F(StockViewTest, SurfaceHasTheHeightsOfTheSamples) {
  view->makeCurrent();
  simhost::SurfaceDrawing surface;
  std::string error;
  ASSERT_TRUE(surface.Create(error)) << error;
  simhost::HeightGrid grid = Block(0.5);
  // A cut through the floor at one sample rests on the floor.
  grid.heights[size_t(10) * size_t(grid.Columns()) + 10] = -25;
  surface.Load(grid);
  const simhost::DepthScale scale = simhost::DepthScaleOf(grid);
  EXPECT_EQ(scale.deepest, 10);
  EXPECT_EQ(scale.range, 10);
  // 40 × 30 pixels over 40 × 30: the left half at the top, the right half
  // 4 below it.
  const StockBox box = grid.Box();
  const std::vector<float> heights = simhost::HeightsFromAbove(
      box, [&] { surface.Draw(scale, simhost::SurfaceDrawing::Detail::Exact); }, 40, 30,
      simhost::SurfaceKept::Highest);
  ASSERT_EQ(heights.size(), 40u * 30u);
  for (const int row : {3, 15, 26}) {
    EXPECT_NEAR(heights[size_t(row) * 40 + 15], 0, 1e-3) << row;
    EXPECT_NEAR(heights[size_t(row) * 40 + 34], -4, 1e-3) << row;
  }
  // Nothing lies below the floor, and the cut through it reaches down to
  // it.
  const std::vector<float> lows = simhost::HeightsFromAbove(
      box, [&] { surface.Draw(scale, simhost::SurfaceDrawing::Detail::Exact); }, 80, 60,
      simhost::SurfaceKept::Lowest);
  float lowest = 0;
  for (const float z : lows) lowest = std::min(lowest, z);
  EXPECT_GE(lowest, -10 - 1e-3);
  EXPECT_LT(lowest, -5);
  view->doneCurrent();
}

TEST_F(StockViewTest, WallsAreClosedAndKeepTheStockColour) {
  // The front row rises and falls by 3 mm from sample to sample: a wall
  // drawn in flat steps would leave slits under every rising edge.
  simhost::HeightGrid grid = Block(1);
  for (int32_t c = 0; c < grid.Columns(); c += 2) grid.heights[size_t(c)] = -3;
  ASSERT_TRUE(view->Load(grid));
  view->SetView(simhost::View::Front);
  const QImage shot = view->grabFramebuffer();
  const QColor background(237, 240, 245);
  // Left half: under each rising edge (from -3 to 0), three quarters of
  // the way up the cell, the edge is at -0.75; a flat step would leave a
  // slit above -3 there. Right half: everything below the step at -4.
  std::vector<std::array<double, 2>> points;
  for (int c = 0; c < 20; c += 2) {
    for (const double z : {-9.5, -6.0, -1.5}) points.push_back({c + 0.75, z});
  }
  for (double x = 20.5; x < 40; x += 0.25) {
    for (const double z : {-9.5, -6.0, -4.3}) points.push_back({x, z});
  }
  int checked = 0;
  for (const auto& [x, z] : points) {
    {
      double px = 0, py = 0;
      ASSERT_TRUE(view->ViewCamera().Project({x, 0, z}, view->width(), view->height(), px, py));
      const QColor seen = shot.pixelColor(int(px), int(py));
      ++checked;
      // Not the background, and grey: the raw side, not a depth colour.
      EXPECT_NE(seen.rgb(), background.rgb()) << x << " " << z;
      EXPECT_LE(std::abs(seen.red() - seen.blue()), 12) << x << " " << z;
    }
  }
  EXPECT_GT(checked, 200);
}

TEST(SurfaceLattice, StripsTakeEveryStepAndTheLastSample) {
  using simhost::kStripRestart;
  const struct {
    int32_t columns, rows, step;
    std::vector<uint32_t> strips;
  } cases[] = {
      {3, 2, 1, {3, 0, 4, 1, 5, 2}},
      {3, 3, 1, {3, 0, 4, 1, 5, 2, kStripRestart, 6, 3, 7, 4, 8, 5}},
      // Columns 0, 2 and the last, 3; rows 0 and the last, 2.
      {4, 3, 2, {8, 0, 10, 2, 11, 3}},
      {1, 3, 1, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(simhost::LatticeStrips(c.columns, c.rows, c.step), c.strips)
        << c.columns << "x" << c.rows;
  }
}

// Copies the heights of a run of the stream that stops after motion `last`.
class StopAfter : public simulation::TCutObserver {
 public:
  explicit StopAfter(int64_t last) : last_(last) {}
  bool Watches(const simulation::TCutMotion& motion) override { return motion.Index == last_; }
  void Before(const simulation::TCutMotion&, const simulation::TStock&) override {}
  simulation::TCutContinuation After(const simulation::TCutMotion&,
                                     const simulation::TStock&) override {
    return simulation::TCutContinuation::Stop;
  }

 private:
  int64_t last_;
};

std::vector<float> HeightsOfARunStoppingAfter(const std::string& stream,
                                              const simulation::TSimulationRequest& request,
                                              int64_t last) {
  std::vector<float> heights;
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  EXPECT_EQ(objects::LoadToolpath(stream, galaxy, true), objects::kLoadSucceeded);
  StopAfter stop(last);
  simulation::TRunOptions options;
  // The raw stock: stop before anything is cut is a stock never cut.
  options.Observer = last >= 0 ? &stop : nullptr;
  options.Drawing = simulation::TDrawing::Skip;
  options.Finished = [&](const simulation::TStock& stock) {
    heights.assign(stock.GetHeights().begin(), stock.GetHeights().end());
  };
  class : public simulation::TSimulationProgress {
    void Start() override {}
    void SetFraction(float) override {}
    void Finish() override {}
  } quiet;
  if (last >= 0) {
    simulation::RunSimulation(std::move(galaxy), request, quiet, options);
  } else {
    simulation::TGrid grid;
    EXPECT_EQ(simulation::ComputeGrid(request, grid), simulation::TGridRefusal::None);
    const auto stock = simulation::TStock::Create(request.StockMin, request.StockMax, grid.Cell,
                                                  grid.CellsX, grid.CellsY);
    heights.assign(stock->GetHeights().begin(), stock->GetHeights().end());
  }
  return heights;
}

TEST(PlaybackCut, HeightsAtAMomentAreThoseOfARunThatStopsThere) {
  simhost::SimulationArguments arguments;
  arguments.toolpath = std::string(TORVIX_EXAMPLES_DIR) + "/gcode/pocket-drill.ngc";
  arguments.autoStock = true;
  arguments.cell = 0.4;
  gcode::TGcodeProgram program;
  ASSERT_EQ(simhost::ReadProgram(simhost::Command::View, arguments, program,
                                 simhost::ProgramWarnings::Keep),
            0);
  simhost::TemporaryToolpath stream;
  ASSERT_EQ(simhost::PrepareToolpath(simhost::Command::View, arguments, stream), 0);
  const simhost::PlaybackProgram playback(program, arguments.rapidRate);
  const int64_t count = playback.Count();
  ASSERT_GT(count, 60);
  simhost::PlaybackCut cut(arguments.toolpath, arguments.request, playback.Rapids());
  simhost::HeightGrid shown;
  const auto showsARunStoppingAfter = [&](int64_t moment) {
    cut.CutUpTo(moment);
    ASSERT_TRUE(cut.Wait(60000)) << moment;
    int32_t first = 0, last = 0;
    cut.Take(shown, first, last);
    EXPECT_EQ(cut.Published(), moment);
    EXPECT_EQ(shown.heights,
              HeightsOfARunStoppingAfter(arguments.toolpath, arguments.request, moment))
        << "after motion " << moment;
  };
  // Forward from the start, on from there, back, further back, to the end
  // and back to the raw stock.
  for (const int64_t moment :
       {int64_t(10), int64_t(50), int64_t(29), int64_t(5), count - 1, int64_t(-1), int64_t(0)})
    showsARunStoppingAfter(moment);
  EXPECT_EQ(cut.Failure(), "");

  // The walks kept the landmarks at a quarter, half and three quarters of
  // the motions (the moments after which they stand), and the checkpoint
  // half way of the walk from 25 to the end.
  const std::vector<int64_t> landmarks = {count / 4 - 1, count / 2 - 1, 3 * count / 4 - 1};
  ASSERT_EQ(landmarks[0], 25);
  EXPECT_EQ(cut.Checkpoints(),
            (std::vector<int64_t>{landmarks[0], landmarks[1], 25 + (count - 1 - 25) / 2,
                                  landmarks[2]}));
  // Back from the end to a little past the last landmark resumes there;
  // going ahead past a landmark from behind resumes there too.
  const int64_t pastLast = landmarks[2] + 9;
  showsARunStoppingAfter(count - 1);
  showsARunStoppingAfter(pastLast);
  EXPECT_EQ(cut.ResumedFrom(), landmarks[2]);
  showsARunStoppingAfter(landmarks[0] + 2);
  EXPECT_EQ(cut.ResumedFrom(), landmarks[0]);
  showsARunStoppingAfter(landmarks[1] + 1);
  EXPECT_EQ(cut.ResumedFrom(), landmarks[1]);
  // Stepping back one motion at a time from past the last landmark: each
  // new walk keeps a checkpoint half way between where it resumes and
  // where it goes (replacing the last such one), so the walks resume from
  // there, and each moment still holds the heights of a run that stops
  // there. The walk to pastLast keeps landmark + 4.
  showsARunStoppingAfter(pastLast);
  EXPECT_EQ(cut.ResumedFrom(), landmarks[2]);
  const int64_t steps[][2] = {{8, 4}, {7, 6}, {6, 6}, {5, 0}, {4, 2}, {3, 3}};
  for (const auto& [moment, from] : steps) {
    showsARunStoppingAfter(landmarks[2] + moment);
    EXPECT_EQ(cut.ResumedFrom(), landmarks[2] + from) << moment;
    EXPECT_LE(cut.Checkpoints().size(), size_t(simhost::PlaybackCut::kCheckpoints));
  }
  EXPECT_EQ(cut.Failure(), "");
}

TEST(ProgramOperations, CommentsThatNameAnOperation) {
  const struct {
    const char* line;
    const char* name;  // null: no operation starts there
  } cases[] = {
      {"(Operation: Pocket 1)", "Pocket 1"},
      {"  (OPERATION: Face)  ", "Face"},
      {"N120 (OP2: Face)", "OP2: Face"},
      {"(begin operation: Profile)", "Profile"},
      {"; Toolpath - Adaptive", "Adaptive"},
      {"(Op 3)", "Op 3"},
      {"(finish operation: Profile)", nullptr},
      {"(Operations list)", nullptr},
      {"(Open pocket)", nullptr},
      {"G0 X1 (Operation: moved)", nullptr},
      {"(Operation: a) (b)", nullptr},
      {"(T1 D=6 CR=0 - flat end mill)", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::string name;
    EXPECT_EQ(simhost::IsOperationComment(c.line, name), c.name != nullptr) << c.line;
    if (c.name != nullptr) EXPECT_EQ(name, c.name) << c.line;
  }
}

// Two operations named by comments for T1, a tool change without one (an
// operation named after the tool), and T1 again under a comment. The walk
// takes T1's motions first, then T2's.
constexpr const char* kOperationsProgram =
    "(T1 D=6 CR=0 - flat end mill)\n"  // 1
    "(T2 D=3 CR=0 - flat end mill)\n"  // 2
    "(Operation: Face)\n"              // 3
    "T1 M6\n"                          // 4
    "G0 X0 Y0 Z5\n"                    // 5
    "G1 F600 Z-1\n"                    // 6
    "G1 X20\n"                         // 7
    "(Operation: Pocket)\n"            // 8
    "G1 Y10\n"                         // 9
    "G0 Z5\n"                          // 10
    "T2 M6\n"                          // 11
    "G0 X5 Y5\n"                       // 12
    "G1 F300 Z-2\n"                    // 13
    "(Operation: Finish)\n"            // 14
    "T1 M6\n"                          // 15
    "G1 F600 X0 Y10 Z-1\n"             // 16
    "M30\n";                           // 17

TEST(ProgramOperations, StartAtTheirCommentsAndAtToolChanges) {
  const gcode::TGcodeProgram program = gcode::ReadGcodeProgram(kOperationsProgram);
  ASSERT_FALSE(program.Failed);
  const simhost::PlaybackProgram playback(program, 3000);
  std::vector<int32_t> lines;
  for (const simhost::PlaybackMotion& motion : playback.Motions()) lines.push_back(motion.line);
  ASSERT_EQ(lines, (std::vector<int32_t>{5, 6, 7, 9, 10, 16, 12, 13}));
  const simhost::ProgramOperations found =
      simhost::FindOperations(kOperationsProgram, playback.Motions());
  ASSERT_EQ(found.operations.size(), 4u);
  const struct {
    const char* name;
    int32_t first, last;
  } expected[] = {{"Face", 3, 7}, {"Pocket", 8, 10}, {"T2", 12, 13}, {"Finish", 14, 16}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(found.operations[i].name, expected[i].name) << i;
    EXPECT_EQ(found.operations[i].firstLine, expected[i].first) << i;
    EXPECT_EQ(found.operations[i].lastLine, expected[i].last) << i;
  }
  EXPECT_EQ(found.ofMotion, (std::vector<int32_t>{0, 0, 0, 1, 1, 3, 2, 2}));
  // Without comments, every tool's stretch is one.
  const simhost::ProgramOperations byTool = simhost::FindOperations("", playback.Motions());
  ASSERT_EQ(byTool.operations.size(), 3u);
  EXPECT_EQ(byTool.ofMotion, (std::vector<int32_t>{0, 0, 0, 0, 0, 2, 1, 1}));
}

TEST(PlaybackProgram, MomentsFollowTheRunTime) {
  // Two feeds of 60 mm at 600 mm/min (6 s each) around a rapid of 50 mm
  // at 3000 mm/min (1 s), on lines 3, 4 and 5.
  const gcode::TGcodeProgram program = gcode::ReadGcodeProgram(
      "(T1 D=6 CR=0 - flat end mill)\nT1 M6\nG1 F600 X60\nG0 Y50\nG1 X0\nM30\n");
  ASSERT_FALSE(program.Failed);
  const simhost::PlaybackProgram playback(program, 3000);
  ASSERT_EQ(playback.Count(), 3);
  EXPECT_NEAR(playback.Seconds(), 13, 1e-9);
  EXPECT_EQ(playback.LastDoneAt(0), -1);
  EXPECT_EQ(playback.LastDoneAt(5.9), -1);
  EXPECT_EQ(playback.LastDoneAt(6), 0);
  EXPECT_EQ(playback.LastDoneAt(6.5), 0);
  EXPECT_EQ(playback.LastDoneAt(7), 1);
  EXPECT_EQ(playback.LastDoneAt(13), 2);
  EXPECT_EQ(playback.AtFraction(0.5), 0);  // 6.5 s: in the rapid
  EXPECT_EQ(playback.AtFraction(7.5 / 13), 1);
  EXPECT_EQ(playback.AtFraction(1), 2);
  EXPECT_EQ(playback.LastOfLine(4), 1);
  EXPECT_EQ(playback.LastOfLine(6), -1);
  EXPECT_EQ(playback.Rapids(), (std::vector<bool>{false, true, false}));
  const auto at = playback.ToolAt(3);  // half way along the first feed
  EXPECT_NEAR(at.x, 30, 1e-9);
  EXPECT_NEAR(at.y, 0, 1e-9);
}

// A program prepared as `simhost view` prepares it, in a window that has
// simulated it.
struct ShownProgram {
  explicit ShownProgram(const simhost::SimulationArguments& arguments) : prepared(arguments) {
    if (simhost::PrepareToolpath(simhost::Command::View, prepared, stream) != 0) {
      error = "cannot prepare " + arguments.toolpath;
      return;
    }
    window = std::make_unique<simhost::ViewerWindow>(arguments, prepared);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) error = "the window is not shown";
    if (error.empty() && window->Simulate(error) != 0 && error.empty()) error = "nothing simulated";
  }
  bool Ready() const { return error.empty(); }

  simhost::SimulationArguments prepared;
  simhost::TemporaryToolpath stream;
  std::unique_ptr<simhost::ViewerWindow> window;
  std::string error;
};

TEST(ViewerWindow, PlaysPausesStepsAndSeeks) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  App();
  simhost::SimulationArguments arguments;
  arguments.toolpath = std::string(TORVIX_EXAMPLES_DIR) + "/gcode/pocket-drill.ngc";
  arguments.autoStock = true;
  arguments.cell = 0.4;
  arguments.width = 900;
  arguments.height = 600;
  ShownProgram shown(arguments);
  ASSERT_TRUE(shown.Ready()) << shown.error;
  simhost::ViewerWindow& window = *shown.window;
  const simhost::SimulationArguments& prepared = shown.prepared;
  ASSERT_TRUE(window.CanPlay());
  const simhost::PlaybackProgram& playback = *window.Playback();
  auto* play = window.findChild<QToolButton*>(QStringLiteral("PlayButton"));
  auto* step = window.findChild<QToolButton*>(QStringLiteral("StepForwardButton"));
  auto* back = window.findChild<QToolButton*>(QStringLiteral("StepBackButton"));
  auto* speed = window.findChild<QComboBox*>(QStringLiteral("SpeedBox"));
  auto* pane = window.findChild<simhost::ProgramPane*>(QStringLiteral("ProgramText"));
  ASSERT_TRUE(play && step && back && speed && pane);
  // It opens at the end of the run.
  EXPECT_EQ(window.MomentMotion(), playback.Count() - 1);

  // Play from the start (the end reached, play starts over) at 1000×: the
  // moment moves on; pause: it stays.
  speed->setCurrentIndex(speed->findData(100.0));
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_TRUE(play->isChecked());
  // However busy the machine, the moment moves on within seconds.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Moment() > 0; }, 20000));
  const double playing = window.Moment();
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_FALSE(play->isChecked());
  const double paused = window.Moment();
  EXPECT_GE(paused, playing);
  QTest::qWait(200);
  EXPECT_EQ(window.Moment(), paused);

  // As fast as it cuts: from the start to the end of the run, the stock
  // then that of the whole run.
  speed->setCurrentIndex(speed->count() - 1);
  window.SeekTo(0);
  QTest::mouseClick(play, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !play->isChecked(); }, 180000));
  EXPECT_EQ(window.MomentMotion(), playback.Count() - 1);
  ASSERT_TRUE(window.WaitForStock(180000));
  EXPECT_EQ(window.StockViewWidget()->Grid().heights,
            HeightsOfARunStoppingAfter(prepared.toolpath, prepared.request, playback.Count() - 1));

  // Step one motion forward and back, from the middle of the run.
  window.SeekTo(playback.Motions()[size_t(playback.Count() / 2)].end);
  const int64_t at = window.MomentMotion();
  ASSERT_EQ(at, playback.Count() / 2);
  QTest::mouseClick(step, Qt::LeftButton);
  EXPECT_EQ(window.MomentMotion(), at + 1);
  QTest::mouseClick(back, Qt::LeftButton);
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(window.MomentMotion(), at - 1);

  // Seek by line: line 21 is "G1 F900 X#<x1>", the feed along x in the
  // pocket's loop; the moment is when it last ran, and the stock then is
  // that of a run stopping there.
  window.SeekToLine(21);
  EXPECT_EQ(window.MomentMotion(), playback.LastOfLine(21));
  ASSERT_TRUE(window.WaitForStock(180000));
  EXPECT_EQ(
      window.StockViewWidget()->Grid().heights,
      HeightsOfARunStoppingAfter(prepared.toolpath, prepared.request, playback.LastOfLine(21)));

  // A click on a line of the text seeks there, from the end of the run.
  window.SeekTo(playback.Seconds());
  pane->ShowLine(21);
  const QTextBlock block = pane->document()->findBlockByNumber(21 - 1);
  ASSERT_TRUE(block.isValid());
  const QRect line = pane->cursorRect(QTextCursor(block));
  QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, line.center());
  EXPECT_EQ(window.MomentMotion(), playback.LastOfLine(21));
  // Line 6, "S12000 M3", moves nothing: the moment is just before the
  // first motion of a later line, after every motion of an earlier one.
  window.SeekToLine(6);
  const int64_t before = window.MomentMotion();
  ASSERT_LT(before + 1, playback.Count());
  EXPECT_GT(playback.Motions()[size_t(before + 1)].line, 6);
  for (int64_t i = 0; i <= before; ++i) EXPECT_LT(playback.Motions()[size_t(i)].line, 6) << i;
}

TEST(ViewerWindow, AClickOnTheStockSelectsTheLineThatCutIt) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  App();
  // A plunge to 2 deep at (10, 10) on line 6, a slot to x 40 on line 7, a
  // plunge to 4 deep there on line 8.
  simhost::SimulationArguments arguments;
  arguments.toolpath = std::string(TORVIX_FIXTURES_DIR) + "/viewer/slot-lines.ngc";
  arguments.autoStock = true;
  arguments.cell = 0.25;
  arguments.width = 800;
  arguments.height = 600;
  ShownProgram shown(arguments);
  ASSERT_TRUE(shown.Ready()) << shown.error;
  simhost::ViewerWindow& window = *shown.window;
  StockView* view = window.StockViewWidget();
  auto* pane = window.findChild<simhost::ProgramPane*>(QStringLiteral("ProgramText"));
  ASSERT_NE(pane, nullptr);
  view->SetView(simhost::View::Top);
  auto click = [&](double x, double y, double z) {
    double px = 0, py = 0;
    EXPECT_TRUE(view->ViewCamera().Project({x, y, z}, view->width(), view->height(), px, py));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
                      QPoint(int(std::lround(px)), int(std::lround(py))));
    return pane->ShownLine();
  };
  EXPECT_EQ(click(25, 10, -2), 7);
  EXPECT_EQ(click(40, 10, -4), 8);
  EXPECT_EQ(click(10, 10, -2), 6);
  // The path shows over the stock and hides with its button.
  QAction* path = window.findChild<QAction*>(QStringLiteral("PathAction"));
  ASSERT_NE(path, nullptr);
  ASSERT_TRUE(path->isChecked());
  const QImage withPath = view->grabFramebuffer();
  path->trigger();
  EXPECT_FALSE(view->PathShown());
  const QImage withoutPath = view->grabFramebuffer();
  EXPECT_NE(withPath, withoutPath);
  path->trigger();
  EXPECT_TRUE(view->PathShown());

  // Before line 7 ran, the slot's middle is not yet cut: nothing is selected.
  window.SeekToLine(6);
  ASSERT_TRUE(window.WaitForStock(180000));
  pane->ShowLine(0);
  EXPECT_EQ(click(25, 10, 0), 0);
}

TEST(ViewerWindow, ARapidThroughTheStockIsAMarkOnTheTimeline) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  App();
  // Line 8 is a rapid 1 mm deep through the stock.
  simhost::SimulationArguments arguments;
  arguments.toolpath = std::string(TORVIX_FIXTURES_DIR) + "/viewer/rapid-through-stock.ngc";
  arguments.request.StockMin = {0, 0, -10};
  arguments.request.StockMax = {50, 30, 0};
  arguments.cell = 0.25;
  arguments.width = 900;
  arguments.height = 600;
  ShownProgram shown(arguments);
  ASSERT_TRUE(shown.Ready()) << shown.error;
  simhost::ViewerWindow& window = *shown.window;
  auto* findings = window.findChild<QComboBox*>(QStringLiteral("FindingsBox"));
  ASSERT_NE(findings, nullptr);
  ASSERT_EQ(findings->count(), 2);
  EXPECT_TRUE(findings->itemText(1).startsWith(QStringLiteral("line 8: rapid cuts 1 mm deep")))
      << findings->itemText(1).toStdString();
  // Choosing it seeks to the moment the rapid is done.
  window.SeekTo(0);
  findings->setCurrentIndex(1);
  emit findings->activated(1);
  EXPECT_EQ(window.MomentMotion(), window.Playback()->LastOfLine(8));
  EXPECT_EQ(window.MomentLine(), 9);
}

// The arguments of `simhost view` from a command line after the command.
simhost::SimulationArguments ViewArguments(const std::string& line) {
  std::vector<std::string> words = host_test::Words(line);
  std::vector<char*> pointers;
  for (std::string& word : words) pointers.push_back(word.data());
  simhost::SimulationArguments arguments;
  std::string error;
  EXPECT_EQ(simhost::ParseSimulationArguments(simhost::Command::View, pointers, arguments, error),
            simhost::ParseResult::Run)
      << error;
  arguments.width = 900;
  arguments.height = 600;
  return arguments;
}

// The colour drawn at a point of the stock, seen from the top (or that
// view) without the path.
QColor SeenFromTop(simhost::ViewerWindow& window, double x, double y, double z,
                   simhost::View from = simhost::View::Top) {
  simhost::StockView* view = window.StockViewWidget();
  view->SetView(from);
  view->ShowPath(false);
  double px = 0, py = 0;
  EXPECT_TRUE(view->ViewCamera().Project({x, y, z}, view->width(), view->height(), px, py));
  return view->grabFramebuffer().pixelColor(int(px), int(py));
}

// The pocket of pocket-gouge.ngc against its part: line 22 plunges 0.5 mm
// too deep at X20 Y15, and the right wall is left 0.5 mm short.
TEST(ViewerWindow, APartColoursTheCutAndItsGougeSeeksToItsLine) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  App();
  const std::string fixtures = std::string(TORVIX_FIXTURES_DIR) + "/verify/";
  ShownProgram shown(ViewArguments("'" + fixtures +
                                   "pocket-gouge.ngc' --tool 1:D=6,C=0,H=20 --stock "
                                   "0,0,-10,40,30,0 --cell 0.25 --part '" +
                                   fixtures + "pocket-part.stl'"));
  ASSERT_TRUE(shown.Ready()) << shown.error;
  simhost::ViewerWindow& window = *shown.window;
  ASSERT_EQ(window.Findings().Gouges.size(), 1u);
  EXPECT_EQ(window.Findings().Gouges[0].Line, 22);
  auto* findings = window.findChild<QComboBox*>(QStringLiteral("FindingsBox"));
  ASSERT_NE(findings, nullptr);
  ASSERT_EQ(findings->count(), 3);  // the count, the gouge, the excess
  EXPECT_TRUE(findings->itemText(1).startsWith(QStringLiteral("line 22: gouge 0.5 mm at X")))
      << findings->itemText(1).toStdString();
  EXPECT_TRUE(findings->itemText(2).startsWith(QStringLiteral("excess up to 4 mm")))
      << findings->itemText(2).toStdString();
  // At the end the pocket's floor lies on the part's (green), the plunge's
  // disc below it (red).
  const QColor floor = SeenFromTop(window, 16, 12.2, -4);
  EXPECT_GT(floor.green(), floor.red() + 60) << floor.name().toStdString();
  EXPECT_GT(floor.green(), floor.blue() + 60) << floor.name().toStdString();
  // At the start nothing is cut yet: the floor's place is material left
  // over the part (blue), as the colours follow the moment shown.
  window.SeekTo(0);
  ASSERT_TRUE(window.WaitForStock(60000));
  const QColor uncut = SeenFromTop(window, 16, 12.2, 0);
  EXPECT_GT(uncut.blue(), uncut.red() + 60) << uncut.name().toStdString();
  EXPECT_GT(uncut.blue(), uncut.green()) << uncut.name().toStdString();
  // Choosing the gouge seeks to when line 22 is done, shows the line and
  // marks the place.
  auto* pane = window.findChild<simhost::ProgramPane*>(QStringLiteral("ProgramText"));
  ASSERT_NE(pane, nullptr);
  findings->setCurrentIndex(1);
  emit findings->activated(1);
  EXPECT_EQ(window.MomentMotion(), window.Playback()->LastOfLine(22));
  EXPECT_EQ(pane->textCursor().blockNumber() + 1, 22);
  EXPECT_TRUE(window.StockViewWidget()->PlaceMarked());
  ASSERT_TRUE(window.WaitForStock(60000));
  // The plunge's disc, seen in front of the tool that stands in it: red.
  const QColor gouge = SeenFromTop(window, 20, 15 - 2.6, -4.5, simhost::View::Iso);
  EXPECT_GT(gouge.red(), gouge.green() + 60) << gouge.name().toStdString();
  // By its number, as --at finding:N opens it: the excess at the end.
  std::string error;
  EXPECT_FALSE(window.ChooseFinding(3, error));
  EXPECT_EQ(error, "--at finding:3: the run has 2 findings");
  window.SeekTo(0);
  window.StockViewWidget()->ClearPlace();
  ASSERT_TRUE(window.ChooseFinding(2, error)) << error;
  EXPECT_EQ(window.Moment(), window.Playback()->Seconds());
  EXPECT_TRUE(window.StockViewWidget()->PlaceMarked());
  EXPECT_EQ(findings->currentIndex(), 2);
}

// The machine's collisions, as `simhost verify` finds them, are listed and
// marked on the timeline at the moment their line is done: the holder of
// holder-wall.ngc dips 2 mm into the pocket's walls on lines 7, 8 and 9;
// in deep-slot.ngc, without any option of verify's, stock stands 3 mm above
// the short flutes on lines 7 and 8 and rubs the shank; a rapid of
// rapid-fixture.ngc crosses a clamp 3 mm below its top.
TEST(ViewerWindow, CollisionsAreMarksOnTheTimeline) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  App();
  const std::string fixtures = std::string(TORVIX_FIXTURES_DIR) + "/verify/";
  const struct {
    const char* arguments;
    const char* text;
    std::vector<int32_t> lines;
  } cases[] = {
      {"holder-wall.ngc' --tool 1:D=6,C=0,H=25 --stock 0,0,-20,40,30,0 --cell 0.25 "
       "--holder D=30,L=8",
       ": holder collision 2 mm deep",
       {7, 8, 9}},
      {"deep-slot.ngc' --tool 1:D=6,C=0,H=5 --stock 0,0,-20,40,20,0 --cell 0.25",
       ": shank collision 3 mm deep",
       {7, 8}},
      // The clamp's top at z 5, the rapid across it at z 2.
      {"rapid-fixture.ngc' --tool 1:D=6,C=0,H=25 --stock 0,0,-10,50,40,0 --cell 0.25 "
       "--fixture 20,0,-5,30,40,5",
       ": fixture collision 3 mm deep",
       {7}},
  };
  for (const auto& c : cases) {
    ShownProgram shown(ViewArguments("'" + fixtures + c.arguments));
    ASSERT_TRUE(shown.Ready()) << shown.error;
    simhost::ViewerWindow& window = *shown.window;
    auto* findings = window.findChild<QComboBox*>(QStringLiteral("FindingsBox"));
    auto* bar = window.findChild<simhost::PlaybackBar*>(QStringLiteral("PlaybackBar"));
    ASSERT_TRUE(findings && bar);
    std::vector<int32_t> lines;
    for (const simhost::PlaybackBar::Mark& mark : bar->Marks()) {
      EXPECT_TRUE(mark.text.contains(QString::fromLatin1(c.text))) << mark.text.toStdString();
      lines.push_back(mark.line);
      // Each at the moment its line is done.
      EXPECT_EQ(mark.seconds,
                window.Playback()->Motions()[size_t(window.Playback()->LastOfLine(mark.line))].end);
    }
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, c.lines) << c.arguments;
    ASSERT_EQ(findings->count(), int(c.lines.size()) + 1);
    const int last = findings->count() - 1;
    findings->setCurrentIndex(last);
    emit findings->activated(last);
    const int32_t chosen = bar->Marks()[size_t(last - 1)].line;
    EXPECT_EQ(window.MomentMotion(), window.Playback()->LastOfLine(chosen));
    auto* pane = window.findChild<simhost::ProgramPane*>(QStringLiteral("ProgramText"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->textCursor().blockNumber() + 1, chosen);
  }
}

// Whether a feed of tool 1 (blue) is drawn within two pixels of the point,
// seen from the top.
bool BluePathNear(simhost::StockView* view, double x, double y, double z) {
  view->SetView(simhost::View::Top);
  const QImage picture = view->grabFramebuffer();
  double px = 0, py = 0;
  EXPECT_TRUE(view->ViewCamera().Project({x, y, z}, picture.width(), picture.height(), px, py));
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const QColor c = picture.pixelColor(int(px) + dx, int(py) + dy);
      if (c.blue() > c.red() + 60 && c.blue() > c.green() + 30) return true;
    }
  }
  return false;
}

// operations.ngc: Face (lines 4..8) and Pocket (9..11) of T1, T2's stretch
// without a comment (13..14), Finish (15..17) of T1 again; the stock lies
// below every cut, so the path shows over it.
TEST(ViewerWindow, ThePathIsLimitedToTheOperationUnderWay) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  App();
  ShownProgram shown(ViewArguments("'" + std::string(TORVIX_FIXTURES_DIR) +
                                   "/viewer/operations.ngc' --stock 0,0,-10,25,15,-3 --cell 0.25"));
  ASSERT_TRUE(shown.Ready()) << shown.error;
  simhost::ViewerWindow& window = *shown.window;
  ASSERT_EQ(window.Operations().operations.size(), 4u);
  EXPECT_EQ(window.Operations().operations[1].name, "Pocket");
  QAction* only = window.findChild<QAction*>(QStringLiteral("OperationPathOnlyAction"));
  ASSERT_NE(only, nullptr);
  simhost::StockView* view = window.StockViewWidget();
  // In Face (line 8 under way): the Pocket's feed along x 20 shows until
  // the path is limited to Face.
  window.SeekToLine(7);
  EXPECT_EQ(window.MomentLine(), 8);
  EXPECT_EQ(window.MomentOperation(), 0);
  EXPECT_TRUE(BluePathNear(view, 20, 5, -1));
  only->trigger();
  EXPECT_EQ(view->PathOperation(), 0);
  EXPECT_FALSE(BluePathNear(view, 20, 5, -1));
  EXPECT_TRUE(BluePathNear(view, 10, 0, -1));  // Face's own feed along y 0
  // The limit follows the moment: in T2's stretch, then in Finish.
  window.SeekToLine(13);
  EXPECT_EQ(window.MomentOperation(), 2);
  EXPECT_EQ(view->PathOperation(), 2);
  window.SeekToLine(16);
  EXPECT_EQ(window.MomentOperation(), 3);
  EXPECT_EQ(view->PathOperation(), 3);
  only->trigger();
  EXPECT_EQ(view->PathOperation(), -1);
}

TEST(ViewerWindow, RunAgainSimulatesWithTheCellSizeGiven) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  App();
  const fs::path dir = fs::temp_directory_path() / ("viewer_window_" + std::to_string(::getpid()));
  fs::create_directories(dir / "windows");
  const fs::path before = fs::current_path();
  fs::current_path(dir);  // the mail directory is made here
  setenv("WINDIR", (dir / "windows").c_str(), 1);
  std::string error;
  simhost::SimulationArguments arguments;
  arguments.toolpath = std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim";
  arguments.request.StockMin = {0, 0, -20};
  arguments.request.StockMax = {100, 70, 0};
  arguments.request.CountX = arguments.request.CountY = 500;
  arguments.width = 640;
  arguments.height = 480;
  {
    simhost::ViewerWindow window(arguments);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_EQ(window.Simulate(error), 0) << error;
    auto* cell = window.findChild<QDoubleSpinBox*>(QStringLiteral("CellEdit"));
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(cell->value(), 0.28, 1e-9);  // 2 x 70 / 500
    EXPECT_EQ(window.StockViewWidget()->ViewDepthScale().range, 6);
    // 0.5 mm: both counts 2 x 70 / 0.5 = 280, which give that cell back.
    EXPECT_EQ(simhost::CountForCell(arguments.request, 0.5), 280);
    cell->setValue(0.5);
    QAction* again = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
      if (action->text() == QStringLiteral("Run again")) again = action;
    }
    ASSERT_NE(again, nullptr);
    again->trigger();
    EXPECT_NEAR(cell->value(), 0.5, 1e-9);
    EXPECT_EQ(window.StockViewWidget()->ViewDepthScale().range, 6);
    EXPECT_EQ(window.findChild<QProgressDialog*>(QStringLiteral("CutProgress")), nullptr);

    // A program opened from the window is converted and shown by its own
    // name, with the cell shown in the window.
    ASSERT_EQ(window.Open(std::string(TORVIX_EXAMPLES_DIR) + "/gcode/pocket-drill.ngc", error), 0)
        << error;
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("pocket-drill.ngc")))
        << window.windowTitle().toStdString();
    EXPECT_NEAR(cell->value(), 0.5, 1e-9);
    EXPECT_NEAR(window.StockViewWidget()->Grid().cell, 0.5, 1e-9);
    auto* warning = window.findChild<QWidget*>(QStringLiteral("StockWarning"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isHidden());
    const fs::path broken = dir / "broken.ngc";
    { std::ofstream(broken) << "G1 X[1+\n"; }
    EXPECT_EQ(window.Open(broken.string(), error), 6);
    EXPECT_NE(error.find("broken.ngc"), std::string::npos) << error;
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("pocket-drill.ngc")));

    // A program that leaves the stock is shown with a warning that offers
    // --stock auto; taking it sizes the stock to the program.
    ASSERT_EQ(window.Open(std::string(TORVIX_FIXTURES_DIR) + "/viewer/beyond-stock.ngc", error), 0)
        << error;
    EXPECT_FALSE(warning->isHidden());
    auto* useAuto = window.findChild<QPushButton*>(QStringLiteral("AutoStockButton"));
    ASSERT_NE(useAuto, nullptr);
    ASSERT_FALSE(useAuto->isHidden());
    QTest::mouseClick(useAuto, Qt::LeftButton);
    EXPECT_TRUE(warning->isHidden());
    const StockBox box = window.StockViewWidget()->Grid().Box();
    EXPECT_LT(box.min[0], -20);
    EXPECT_GT(box.max[0], 60);
    EXPECT_NEAR(window.StockViewWidget()->Grid().cell, 0.5, 0.01);
  }
  fs::current_path(before);
  fs::remove_all(dir);
}

TEST(SimhostView, ScreenshotsAtMomentsOfTheRun) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const host_test::ScratchFolder folder;
  const fs::path& dir = folder.Work();
  // Seen from above, flat floors show their depth's colour exactly: the
  // sum of the depth fractions over the picture grows with the material
  // removed.
  std::vector<QColor> ramp;
  for (int i = 0; i <= 255; ++i) {
    const simhost::Rgb rgb = simhost::DepthColour(i / 255.0);
    ramp.emplace_back(rgb[0], rgb[1], rgb[2]);
  }
  auto removed = [&](const QImage& picture) {
    double sum = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width() * 3 / 4; ++x) {  // left of the legend
        const QColor c = picture.pixelColor(x, y);
        for (int i = 0; i <= 255; ++i) {
          if (std::abs(c.red() - ramp[i].red()) <= 2 &&
              std::abs(c.green() - ramp[i].green()) <= 2 &&
              std::abs(c.blue() - ramp[i].blue()) <= 2) {
            sum += i / 255.0;
            break;
          }
        }
      }
    }
    return sum;
  };
  double previousRemoved = 0;
  for (const char* at : {"25%", "50%", "100%"}) {
    const std::string shots = std::string("at") + at;
    const std::vector<std::string> words{
        "view",         std::string(TORVIX_EXAMPLES_DIR) + "/gcode/pocket-drill.ngc",
        "--stock",      "auto",
        "--cell",       "0.25",
        "--size",       "900x600",
        "--at",         at,
        "--screenshot", shots};
    ASSERT_EQ(folder.Run(SIMHOST_PATH, words).status, 0) << at;
    const QImage top((dir / shots / "top.png").string().c_str());
    const QImage iso((dir / shots / "iso.png").string().c_str());
    ASSERT_FALSE(top.isNull()) << at;
    const double removedNow = removed(top);
    EXPECT_GT(removedNow, previousRemoved * 1.05) << at;
    previousRemoved = removedNow;
    // The tool (T1 blue, T2 orange, lit from one side) stands in the picture.
    int toolPixels = 0;
    for (int y = 0; y < iso.height(); ++y) {
      for (int x = 0; x < iso.width(); ++x) {
        const QColor c = iso.pixelColor(x, y);
        if ((c.blue() > 120 && c.red() < 60 && c.green() < 140) ||
            (c.red() > 150 && c.green() > 70 && c.green() < 160 && c.blue() < 40))
          ++toolPixels;
      }
    }
    EXPECT_GT(toolPixels, 200) << at;
  }
  // --at needs a program.
  const std::vector<std::string> stream{
      "view",         std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim",
      "--stock",      "0,0,-20,100,70,0",
      "--count",      "100",
      "--at",         "50%",
      "--screenshot", "no"};
  EXPECT_EQ(folder.Run(SIMHOST_PATH, stream).status, 2);
}

// --at finding:N opens at that finding of the list; a number beyond it is
// an argument error that says how many there are.
TEST(SimhostView, AtAFindingOpensThere) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const host_test::ScratchFolder folder;
  const std::string fixtures = std::string(TORVIX_FIXTURES_DIR) + "/verify/";
  std::vector<std::string> words{"view",    fixtures + "pocket-gouge.ngc",
                                 "--tool",  "1:D=6,C=0,H=20",
                                 "--stock", "0,0,-10,40,30,0",
                                 "--cell",  "0.25",
                                 "--part",  fixtures + "pocket-part.stl",
                                 "--at",    "finding:1",
                                 "--screenshot", "shots"};
  const auto run = folder.Run(SIMHOST_PATH, words);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(QImage((folder.Work() / "shots" / "top.png").string().c_str()).isNull());
  words[words.size() - 3] = "finding:3";
  const auto beyond = folder.Run(SIMHOST_PATH, words);
  EXPECT_EQ(beyond.status, 2);
  EXPECT_NE(beyond.err.find("--at finding:3: the run has 2 findings"), std::string::npos)
      << beyond.err;
}

// The view's cut is its only walk: the rapids are checked on it, and its
// warning is printed once, with its line.
TEST(SimhostView, TheRapidsWarningComesFromTheViewsOwnCut) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const host_test::ScratchFolder folder;
  const std::string program = std::string(TORVIX_FIXTURES_DIR) + "/viewer/rapid-through-stock.ngc";
  const auto run = folder.Run(SIMHOST_PATH, {"view", program, "--stock", "0,0,-10,50,30,0",
                                                "--cell", "0.25", "--screenshot", "shots"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string warning = ":8: warning: rapid move (G0) cuts 1 mm deep into the stock\n";
  const size_t first = run.err.find(warning);
  ASSERT_NE(first, std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(warning, first + 1), std::string::npos) << run.err;
}

TEST(SimhostView, ScreenshotsOfTheFourViews) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const host_test::ScratchFolder folder;
  const fs::path& dir = folder.Work();
  const std::vector<std::string> pocket{"view",    std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim",
                                        "--stock", "0,0,-20,100,70,0",
                                        "--count", "500"};
  std::vector<std::string> shots = pocket;
  shots.insert(shots.end(), {"--size", "800x600", "--screenshot", "shots"});
  ASSERT_EQ(folder.Run(SIMHOST_PATH, shots).status, 0);
  const QColor uncut(214, 214, 208), deepest(84, 52, 138);
  QImage previous;
  for (const char* name : {"top.png", "front.png", "right.png", "iso.png"}) {
    const QImage shot((dir / "shots" / name).string().c_str());
    ASSERT_FALSE(shot.isNull()) << name;
    EXPECT_EQ(shot.size(), QSize(800, 600)) << name;
    EXPECT_NE(shot, previous) << name;
    // Every view shows the uncut top (the legend's swatch at least); top
    // and iso look into the pocket.
    EXPECT_GT(test_support::ShareOf(shot, uncut), 0.0002) << name;
    if (std::string(name) == "top.png") {
      EXPECT_GT(test_support::ShareOf(shot, deepest), 0.1);
      EXPECT_GT(test_support::ShareOf(shot, uncut), 0.1);
    }
    if (std::string(name) == "iso.png") {
      EXPECT_GT(test_support::ShareOf(shot, deepest), 0.03);
    }
    // From the front and the right only the raw sides show: the uncut
    // colour as the walls are lit, never the depth colours.
    if (std::string(name) == "front.png" || std::string(name) == "right.png") {
      const double lit = std::string(name) == "front.png" ? 0.88 : 0.72;
      const QColor side(int(std::lround(214 * lit)), int(std::lround(214 * lit)),
                        int(std::lround(208 * lit)));
      EXPECT_GT(test_support::ShareOf(shot, side), 0.05) << name;
      // The legend's end at most.
      EXPECT_LT(test_support::ShareOf(shot, deepest), 0.0005) << name;
    }
    previous = shot;
  }
  // Without a display the viewer says so and stops.
  host_test::ProgramSetting headless;
  headless.variables = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  headless.timeLimitSeconds = 120;  // a viewer that opens after all fails instead of hanging
  EXPECT_EQ(folder.Run(SIMHOST_PATH, pocket, headless).status, 2);
}

}  // namespace
