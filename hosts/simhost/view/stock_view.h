// The OpenGL view of simhost's viewer (QOpenGLWidget, compatibility
// profile, multisampled). The library's drawing is run once into a display
// list and redrawn from it: left drag orbits, right or middle drag pans,
// the wheel zooms about the pointer.
#pragma once

#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "camera.h"
#include "scene.h"

namespace simhost {

class StockView : public QOpenGLWidget {
 public:
  // Issues the stock's drawing into the current context (the library call).
  using DrawStock = std::function<void()>;

  explicit StockView(QWidget* parent = nullptr);
  ~StockView() override;

  // Compiles drawStock into the display list, in place of the last one,
  // finds the depth scale and frames the box. A stock of more than
  // kProxySamples samples also gets a coarser proxy, drawn while the view
  // moves. The widget must have been shown. False when there is no OpenGL
  // context.
  bool Load(const StockBox& box, const DrawStock& drawStock, int64_t samples);
  static constexpr int64_t kProxySamples = int64_t(kViewerProxySide) * kViewerProxySide;
  // True while the view moves and the proxy stands in for the stock.
  bool IsMoving() const { return moving_; }
  // Lines of text shown at the top left.
  void SetInfo(const QStringList& lines);

  // A standard view in its own projection (orthographic along an axis,
  // perspective for iso), framing the whole box.
  void SetView(View view);
  void FitAll();
  void ToggleProjection();
  const Camera& ViewCamera() const { return camera_; }
  const DepthScale& ViewDepthScale() const { return scale_; }

 protected:
  void initializeGL() override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void ReleaseList();
  // The view moved: the proxy is drawn until it has been still a moment.
  void Moved();

  Camera camera_;
  StockBox box_{{0, 0, -1}, {1, 1, 0}};
  DepthScale scale_;
  std::unique_ptr<StockShading> shading_;
  unsigned list_ = 0;
  unsigned proxy_ = 0;
  bool moving_ = false;
  QTimer* settle_;
  QStringList info_;
  QPoint lastPointer_;
  Qt::MouseButton dragging_ = Qt::NoButton;
};

}  // namespace simhost
