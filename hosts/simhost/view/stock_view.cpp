#include "stock_view.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "overlay.h"
#include "place_mark.h"
#include "stock_pick.h"

namespace simhost {

namespace {

constexpr int kSamples = 4;
// Zoom per wheel notch (120 units of angle).
constexpr double kZoomPerNotch = 0.85;
// How long the view must stay still before the full stock is drawn again.
constexpr int kSettleMilliseconds = 250;

}  // namespace

StockView::StockView(QWidget* parent) : QOpenGLWidget(parent) {
  // Until a stock is loaded, a unit block frames the view.
  grid_.cellsX = grid_.cellsY = 1;
  grid_.heights.assign(4, 0.0f);
  QSurfaceFormat format;
  // The axes and outlines are drawn in immediate mode.
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setDepthBufferSize(24);
  format.setSamples(kSamples);
  setFormat(format);
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(320, 240);
  settle_ = new QTimer(this);
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMilliseconds);
  connect(settle_, &QTimer::timeout, this, [this] {
    if (dragging_ != Qt::NoButton) return;
    moving_ = false;
    update();
  });
}

void StockView::Moved() {
  moving_ = surface_ && surface_->CoarserWhileMoving();
  settle_->start();
  update();
}

StockView::~StockView() {
  makeCurrent();
  surface_.reset();
  pathLines_.reset();
  doneCurrent();
}

void StockView::initializeGL() {
  pathLines_ = std::make_unique<PathDrawing>();
  pathChanged_ = true;
  surface_ = std::make_unique<SurfaceDrawing>();
  std::string error;
  if (!surface_->Create(error)) {
    std::fprintf(stderr, "simhost view: %s\n", error.c_str());
    surface_.reset();
  }
}

bool StockView::Load(const HeightGrid& grid) {
  if (!isValid()) return false;
  grid_ = grid;
  makeCurrent();
  if (surface_) surface_->Load(grid_);
  doneCurrent();
  legend_ = {};
  placeMarked_ = false;
  scale_ = DepthScaleOf(grid_);
  FitAll();
  return true;
}

void StockView::UpdateRows(const HeightGrid& grid, int32_t firstRow, int32_t lastRow) {
  // Only the region that changed within those rows is uploaded.
  const GridRegion changed = CopyChangedRows(grid, firstRow, lastRow, grid_);
  if (changed.Empty()) return;
  makeCurrent();
  if (surface_)
    surface_->Update(grid_, changed.firstColumn, changed.lastColumn, changed.firstRow,
                     changed.lastRow);
  doneCurrent();
  update();
}

void StockView::SetSampleColours(const std::vector<SurfaceDrawing::SampleColour>& colours,
                                 Legend legend) {
  legend_ = colours.empty() ? Legend{} : std::move(legend);
  makeCurrent();
  if (surface_) surface_->SetColours(colours);
  doneCurrent();
  update();
}

void StockView::UpdateSampleColours(const std::vector<SurfaceDrawing::SampleColour>& colours,
                                    int32_t firstRow, int32_t lastRow) {
  makeCurrent();
  if (surface_) surface_->UpdateColours(colours, firstRow, lastRow);
  doneCurrent();
  update();
}

void StockView::MarkPlace(double x, double y) {
  place_[0] = x;
  place_[1] = y;
  placeMarked_ = std::isfinite(x) && std::isfinite(y);
  update();
}

void StockView::ClearPlace() {
  placeMarked_ = false;
  update();
}

void StockView::SetPath(std::vector<PathSegment> path) {
  path_ = std::move(path);
  pathChanged_ = true;
  update();
}

void StockView::SetPathDone(int64_t done) {
  pathDone_ = done;
  update();
}

void StockView::ShowPath(bool shown) {
  pathShown_ = shown;
  update();
}

void StockView::LimitPathToTool(int32_t tool) {
  if (tool == pathTool_) return;
  pathTool_ = tool;
  pathChanged_ = true;
  update();
}

void StockView::LimitPathToOperation(int32_t operation) {
  if (operation == pathOperation_) return;
  pathOperation_ = operation;
  pathChanged_ = true;
  update();
}

void StockView::ShowTool(const ShownTool& tool) {
  tool_ = tool;
  // A V bit has no diameter at its tip, but widens up its flanks.
  toolShown_ = tool.diameter > 0 || tool.angle > 0;
  update();
}

void StockView::HideTool() {
  toolShown_ = false;
  update();
}

void StockView::SetInfo(const QStringList& lines) {
  info_ = lines;
  update();
}

void StockView::SetView(View view) {
  camera_.SetView(view);
  FitAll();
}

void StockView::FitAll() {
  // The lines of text at the top left need room above the part, and the
  // scale bar below it.
  constexpr int kTextReserve = 70;
  const int w = width(), h = height();
  camera_.Fit(grid_.Box(), w, h);
  const double factor =
      std::max(double(w) / FitWidth(w, h), double(h) / std::max(h / 2, h - 2 * kTextReserve));
  camera_.ZoomAbout(factor, w / 2.0, h / 2.0, w, h);
  update();
}

void StockView::ToggleProjection() {
  camera_.SetProjection(camera_.CurrentProjection() == Projection::Perspective
                            ? Projection::Orthographic
                            : Projection::Perspective);
  update();
}

void StockView::OrbitFrame() {
  constexpr double kPixelsPerFrame = 3;  // a slow drag to the right
  camera_.Orbit(kPixelsPerFrame, 0);
  // Drawn into the widget's framebuffer here, whether or not the window
  // system asks for a paint; the window shows the last one.
  makeCurrent();
  paintGL();
  glFinish();
  doneCurrent();
  update();
}

void StockView::paintGL() {
  const int w = width(), h = height();
  // Qt's painter shares the context: native drawing goes between its begin
  // and end, which hand the state over in both directions.
  QPainter painter(this);
  painter.beginNativePainting();
  ClearScene();
  LoadCamera(camera_, w, h);
  const StockBox box = grid_.Box();
  if (surface_) {
    // The stock sits a little behind lines at the same depth, so that its
    // outline shows.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    surface_->Draw(scale_,
                   moving_ ? SurfaceDrawing::Detail::WhileMoving : SurfaceDrawing::Detail::Exact);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  DrawStockOutline(box);
  if (pathShown_ && pathLines_) {
    if (pathChanged_) pathLines_->Load(path_, pathTool_, pathOperation_);
    pathChanged_ = false;
    pathLines_->Draw(pathDone_);
  }
  if (toolShown_) DrawToolPicture(tool_);
  if (placeMarked_) DrawPlaceMark(grid_, place_[0], place_[1]);
  DrawAxes(box);
  glDisable(GL_DEPTH_TEST);
  painter.endNativePainting();
  OverlayContent content;
  content.scale = scale_;
  content.legend = legend_;
  content.axes = true;
  content.boxSize = true;
  content.lines = info_;
  PaintOverlay(painter, camera_, box, w, h, content);
}

void StockView::mousePressEvent(QMouseEvent* event) {
  lastPointer_ = event->position().toPoint();
  pressedAt_ = lastPointer_;
  dragging_ = event->button();
}

void StockView::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ == Qt::NoButton) return;
  const QPoint pointer = event->position().toPoint();
  const QPoint delta = pointer - lastPointer_;
  lastPointer_ = pointer;
  if (dragging_ == Qt::LeftButton) {
    camera_.Orbit(delta.x(), delta.y());
  } else if (dragging_ == Qt::RightButton || dragging_ == Qt::MiddleButton) {
    camera_.Pan(delta.x(), delta.y(), width(), height());
  }
  Moved();
}

void StockView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != dragging_) return;
  dragging_ = Qt::NoButton;
  settle_->start();
  // A click, not a drag: what lies under it.
  constexpr int kClickSlack = 3;
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && (at - pressedAt_).manhattanLength() <= kClickSlack &&
      sampleClicked) {
    int32_t column = 0, row = 0;
    if (PickSample(grid_, camera_, width(), height(), at.x(), at.y(), column, row))
      sampleClicked(column, row);
  }
}

void StockView::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF at = event->position();
  camera_.ZoomAbout(std::pow(kZoomPerNotch, notches), at.x(), at.y(), width(), height());
  Moved();
}

}  // namespace simhost
