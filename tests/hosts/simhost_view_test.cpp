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
#include <QDoubleSpinBox>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>
#include <array>

#include "host_support.h"
#include "support/picture_share.h"
#include "support/program_run.h"
#include "height_grid.h"
#include "scene.h"
#include "stock_view.h"
#include "surface_drawing.h"
#include "viewer_window.h"

namespace {

namespace fs = std::filesystem;
using simhost::StockBox;
using simhost::StockView;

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

void Send(QWidget* widget, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
  QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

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
  ASSERT_EQ(before.size(), after.size());
  EXPECT_NE(before, after);
}

TEST_F(StockViewTest, RightAndMiddleDragsPanWithThePointer) {
  for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
    view->SetView(simhost::View::Top);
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
  QWheelEvent wheel(QPointF(x, y), view->mapToGlobal(QPointF(x, y)), QPoint(), QPoint(0, 240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  EXPECT_NEAR(view->ViewCamera().HalfHeight(), halfHeight * 0.85 * 0.85, 1e-9);
  double x1 = 0, y1 = 0;
  ASSERT_TRUE(view->ViewCamera().Project({40, 30, -5}, view->width(), view->height(), x1, y1));
  EXPECT_NEAR(x1, x, 1e-6);
  EXPECT_NEAR(y1, y, 1e-6);
}

TEST_F(StockViewTest, LargeStockIsDrawnCoarserWhileTheViewMoves) {
  // 801 × 601 samples: above the size from which a moving view draws the
  // coarser lattice.
  ASSERT_TRUE(view->Load(Block(0.05)));
  view->SetView(simhost::View::Iso);
  EXPECT_FALSE(view->IsMoving());
  Send(view.get(), QEvent::MouseButtonPress, Qt::LeftButton, {100, 100});
  Send(view.get(), QEvent::MouseMove, Qt::LeftButton, {120, 100});
  EXPECT_TRUE(view->IsMoving());
  QTest::qWait(600);  // still held: the lattice stays
  EXPECT_TRUE(view->IsMoving());
  Send(view.get(), QEvent::MouseButtonRelease, Qt::LeftButton, {120, 100});
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->IsMoving(); }, 5000));
  // A small stock is always drawn exactly.
  ASSERT_TRUE(view->Load(Block(1)));
  Drag(view.get(), Qt::LeftButton, {100, 100}, {120, 100});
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
    EXPECT_EQ(simhost::LatticeStrips(c.columns, c.rows, c.step), c.strips) << c.columns << "x" << c.rows;
  }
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
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("pocket-drill.ngc"))) << window.windowTitle().toStdString();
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
    ASSERT_EQ(window.Open(std::string(TORVIX_FIXTURES_DIR) + "/viewer/beyond-stock.ngc", error), 0) << error;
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

TEST(SimhostView, ScreenshotsOfTheFourViews) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const host_test::ScratchFolder folder;
  const fs::path& dir = folder.Work();
  const std::vector<std::string> pocket{"view", std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim",
                                        "--stock", "0,0,-20,100,70,0", "--count", "500"};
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
      const QColor side(int(std::lround(214 * lit)), int(std::lround(214 * lit)), int(std::lround(208 * lit)));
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
