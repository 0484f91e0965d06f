// The viewer on a display (run under xvfb-run): the stock view follows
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

#include "host_support.h"
#include "support/picture_share.h"
#include "support/program_run.h"
#include "stock_view.h"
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

// A stand-in for the library's drawing: a block 40 × 30, 10 high, with a
// step 4 deep over its right half.
void DrawBlock() {
  // The heights read from above come from the two level quads, at z 0 up to x 20 and at z -4
  // beyond it; the wall at y 0 stands upright and is seen edge-on from there.
  glBegin(GL_QUADS);
  glNormal3d(0, 0, 1);
  glVertex3d(0, 0, 0), glVertex3d(20, 0, 0), glVertex3d(20, 30, 0), glVertex3d(0, 30, 0);
  glVertex3d(20, 0, -4), glVertex3d(40, 0, -4), glVertex3d(40, 30, -4), glVertex3d(20, 30, -4);
  glNormal3d(0, -1, 0);
  glVertex3d(0, 0, -10), glVertex3d(40, 0, -10), glVertex3d(40, 0, -4), glVertex3d(0, 0, 0);
  glEnd();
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

// Gives each test a fresh, exposed view with DrawBlock's block loaded. A failed ASSERT in SetUp
// keeps the test body from running, so the tests use view without checking it.
class StockViewTest : public testing::Test {
 protected:
  void SetUp() override {
    // Checked before App(), because constructing a QApplication without a usable display can end
    // the whole process instead of failing one test.
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    App();
    // A widget can be made only once the application object exists, hence after App().
    view = std::make_unique<StockView>();
    view->resize(400, 300);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The sample count is one more than kProxySamples, just past that bound.
    ASSERT_TRUE(view->Load(kBox, DrawBlock, StockView::kProxySamples + 1));
  }
  // Must enclose what DrawBlock draws: 40 x 30 with z from -10 to 0.
  static constexpr StockBox kBox{{0, 0, -10}, {40, 30, 0}};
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

TEST_F(StockViewTest, ProxyStandsInWhileTheViewMoves) {
  view->SetView(simhost::View::Iso);
  EXPECT_FALSE(view->IsMoving());
  Send(view.get(), QEvent::MouseButtonPress, Qt::LeftButton, {100, 100});
  Send(view.get(), QEvent::MouseMove, Qt::LeftButton, {120, 100});
  EXPECT_TRUE(view->IsMoving());
  // qWait keeps the event loop running, so a timer that ended the movement too early would fire
  // here.
  QTest::qWait(600);  // still held: the proxy stays
  EXPECT_TRUE(view->IsMoving());
  Send(view.get(), QEvent::MouseButtonRelease, Qt::LeftButton, {120, 100});
  // Returns as soon as the movement has ended; the 5 seconds are only the upper limit for a slow
  // machine.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->IsMoving(); }, 5000));
}

TEST_F(StockViewTest, ProxyHasTheHeightsOfTheStockSeenFromAbove) {
  // Display lists belong to a GL context, so the view's context stays current from building the
  // proxy until the list is deleted.
  view->makeCurrent();
  const unsigned proxy = simhost::BuildProxyList(kBox, DrawBlock, 80);
  ASSERT_NE(proxy, 0u);
  // 80 x 60 samples over 40 x 30: the left half at the top, the right
  // half 4 below it, both for the proxy seen from above again.
  const std::vector<float> heights = simhost::HeightsFromAbove(
      kBox, [&] { glCallList(proxy); }, 40, 30, simhost::SurfaceKept::Highest);
  ASSERT_EQ(heights.size(), 40u * 30u);
  // One value per unit square, row by row: row 3, column 34 is index 154. Columns 5 and 34 have
  // their centres at x 5.5 and 34.5, both 14.5 away from the step at x 20.
  for (const int row : {3, 15, 26}) {
    EXPECT_NEAR(heights[size_t(row) * 40 + 5], 0, 1e-3) << row;
    EXPECT_NEAR(heights[size_t(row) * 40 + 34], -4, 1e-3) << row;
  }
  const simhost::DepthScale scale = simhost::MeasureDepthScale(kBox, [&] { glCallList(proxy); });
  // The measured depth has a tolerance, but the range must be exactly 4 even when the measurement
  // is a hair off.
  EXPECT_NEAR(scale.deepest, 4, 1e-3);
  EXPECT_EQ(scale.range, 4);
  glDeleteLists(proxy, 1);
  view->doneCurrent();
}

TEST(ViewerWindow, RunAgainSimulatesWithTheCellSizeGiven) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  App();
  // The process id keeps test processes running at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("viewer_window_" + std::to_string(::getpid()));
  fs::create_directories(dir / "windows");
  const fs::path before = fs::current_path();
  fs::current_path(dir);  // the mail directory is made here
  // Points to the empty folder made above, replacing any value already set, before the library is
  // loaded.
  setenv("WINDIR", (dir / "windows").c_str(), 1);
  std::string error;
  const ShowSimulationFunction show = simhost::LoadShowSimulation(error);
  ASSERT_NE(show, nullptr) << error;
  simhost::SimulationArguments arguments;
  arguments.toolpath = std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim";
  arguments.request.StockMin = {0, 0, -20};
  arguments.request.StockMax = {100, 70, 0};
  // With equal counts the shorter side sets the cell: 2 x 70 / 500 = 0.28, while the side of 100
  // would give 0.4.
  arguments.request.CountX = arguments.request.CountY = 500;
  arguments.width = 640;
  arguments.height = 480;
  {
    // The inner block destroys the window before the working directory is restored and the folder
    // removed.
    simhost::ViewerWindow window(show, arguments);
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
    // The action is found by its visible text, so a new caption must be changed here too.
    for (QAction* action : window.findChildren<QAction*>()) {
      if (action->text() == QStringLiteral("Run again")) again = action;
    }
    ASSERT_NE(again, nullptr);
    again->trigger();
    EXPECT_NEAR(cell->value(), 0.5, 1e-9);
    // The coarser cell must leave the range as it was after the first run.
    EXPECT_EQ(window.StockViewWidget()->ViewDepthScale().range, 6);
    EXPECT_FALSE(fs::exists(dir / "mail-box" / "mail.sim"));  // the library took it

    // A program opened from the window is converted and shown by its own name.
    ASSERT_EQ(window.Open(std::string(TORVIX_EXAMPLES_DIR) + "/gcode/pocket-drill.ngc", error), 0)
        << error;
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("pocket-drill.ngc"))) << window.windowTitle().toStdString();
    const fs::path broken = dir / "broken.ngc";
    { std::ofstream(broken) << "G1 X[1+\n"; }
    EXPECT_EQ(window.Open(broken.string(), error), 6);
    EXPECT_NE(error.find("broken.ngc"), std::string::npos) << error;
    // A failed Open leaves the title of the program opened before.
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("pocket-drill.ngc")));
  }
  // Leaves the folder before deleting it, so that the process does not stay in a directory that is
  // gone.
  fs::current_path(before);
  fs::remove_all(dir);
}

TEST(SimhostView, ScreenshotsOfTheFourViews) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const host_test::ScratchFolder folder;
  const fs::path& dir = folder.Work();
  // Kept without the screenshot options, because the run without a display at the end uses it
  // again.
  const std::vector<std::string> pocket{"view", std::string(TORVIX_EXAMPLES_DIR) + "/pocket.sim",
                                        "--stock", "0,0,-20,100,70,0", "--count", "500"};
  std::vector<std::string> shots = pocket;
  shots.insert(shots.end(), {"--size", "800x600", "--screenshot", "shots"});
  ASSERT_EQ(folder.Run(SIMHOST_PATH, shots).status, 0);
  const QColor uncut(214, 214, 208), deepest(84, 52, 138);
  // Starts as a null image, so the first comparison passes; after that each view is compared with
  // the one before it.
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
      EXPECT_GT(test_support::ShareOf(shot, deepest), 0.05);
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
