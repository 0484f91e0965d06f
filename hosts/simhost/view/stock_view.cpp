#include "stock_view.h"

#include <GL/gl.h>

#include <QMouseEvent>
#include <QPainter>
#include <QSurfaceFormat>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "overlay.h"

namespace simhost {

namespace {

constexpr int kSamples = 4;
// Zoom per wheel notch (120 units of angle).
constexpr double kZoomPerNotch = 0.85;
// How long the view must stay still before the full stock is drawn again.
constexpr int kSettleMilliseconds = 250;

}  // namespace

StockView::StockView(QWidget* parent) : QOpenGLWidget(parent) {
  QSurfaceFormat format;
  // The library draws in immediate mode.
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
  moving_ = proxy_ != 0;
  settle_->start();
  update();
}

StockView::~StockView() {
  makeCurrent();
  ReleaseList();
  shading_.reset();
  doneCurrent();
}

void StockView::ReleaseList() {
  if (list_ != 0) glDeleteLists(list_, 1);
  if (proxy_ != 0) glDeleteLists(proxy_, 1);
  list_ = 0;
  proxy_ = 0;
}

void StockView::initializeGL() {
  shading_ = std::make_unique<StockShading>();
  std::string error;
  if (!shading_->Create(error)) {
    std::fprintf(stderr, "simhost view: %s\n", error.c_str());
    shading_.reset();
  }
}

bool StockView::Load(const StockBox& box, const DrawStock& drawStock, int64_t samples) {
  if (!isValid()) return false;
  // The library's progress gauge lets Qt deliver window events until its
  // window is on screen. A paint of this window then would make Qt's own
  // contexts current in the middle of the library's drawing, so the window
  // does not paint until the list is closed.
  QWidget* top = window();
  top->setUpdatesEnabled(false);
  makeCurrent();
  ReleaseList();
  box_ = box;
  list_ = glGenLists(1);
  glNewList(list_, GL_COMPILE);
  drawStock();
  makeCurrent();
  glEndList();
  top->setUpdatesEnabled(true);
  scale_ = MeasureDepthScale(box_, [this] { glCallList(list_); });
  if (samples > kProxySamples) proxy_ = BuildProxyList(box_, [this] { glCallList(list_); }, kViewerProxySide);
  doneCurrent();
  FitAll();
  return true;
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
  camera_.Fit(box_, w, h);
  const double factor = std::max(double(w) / FitWidth(w),
                                 double(h) / std::max(h / 2, h - 2 * kTextReserve));
  camera_.ZoomAbout(factor, w / 2.0, h / 2.0, w, h);
  update();
}

void StockView::ToggleProjection() {
  camera_.SetProjection(camera_.CurrentProjection() == Projection::Perspective
                            ? Projection::Orthographic
                            : Projection::Perspective);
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
  if (list_ != 0 && shading_) {
    shading_->Begin(scale_);
    glCallList(moving_ && proxy_ != 0 ? proxy_ : list_);
    shading_->End();
  }
  DrawStockOutline(box_);
  DrawAxes(box_);
  glDisable(GL_DEPTH_TEST);
  painter.endNativePainting();
  OverlayContent content;
  content.scale = scale_;
  content.axes = true;
  content.boxSize = true;
  content.lines = info_;
  PaintOverlay(painter, camera_, box_, w, h, content);
}

void StockView::mousePressEvent(QMouseEvent* event) {
  lastPointer_ = event->position().toPoint();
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
}

void StockView::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  const QPointF at = event->position();
  camera_.ZoomAbout(std::pow(kZoomPerNotch, notches), at.x(), at.y(), width(), height());
  Moved();
}

}  // namespace simhost
