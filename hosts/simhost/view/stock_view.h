// The OpenGL view of simhost's viewer (QOpenGLWidget, compatibility
// profile, multisampled). It draws the stock's heights itself, from
// buffers that a cut updates in place (SurfaceDrawing): left drag orbits,
// right or middle drag pans, the wheel zooms about the pointer.
#pragma once

#include <QOpenGLWidget>
#include <QPoint>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "camera.h"
#include "height_grid.h"
#include "path_drawing.h"
#include "scene.h"
#include "surface_drawing.h"
#include "tool_drawing.h"

namespace simhost {

class StockView : public QOpenGLWidget {
 public:
  explicit StockView(QWidget* parent = nullptr);
  ~StockView() override;

  // Shows the grid in place of the last one, finds the depth scale and
  // frames the box. The widget must have been shown. False when there is
  // no OpenGL context.
  bool Load(const HeightGrid& grid);
  // The heights of rows firstRow..lastRow changed (a cut): redraws them,
  // keeping the depth scale and the camera.
  void UpdateRows(const HeightGrid& grid, int32_t firstRow, int32_t lastRow);
  const HeightGrid& Grid() const { return grid_; }
  // True while the view moves and a stock too large to orbit smoothly is
  // drawn on a coarser lattice.
  bool IsMoving() const { return moving_; }
  // The tool drawn at its tip position by its true shape (tool_drawing.h).
  // Hidden until set.
  using ShownTool = ToolPicture;
  void ShowTool(const ShownTool& tool);
  void HideTool();
  bool ToolShown() const { return toolShown_; }
  // The toolpath as lines: feeds in their tool's colour, rapids dashed;
  // what is done at the moment dimmed. A segment belongs to a motion.
  using PathSegment = simhost::PathSegment;
  void SetPath(std::vector<PathSegment> path);
  // Motions up to done are drawn dimmed.
  void SetPathDone(int64_t done);
  void ShowPath(bool shown);
  bool PathShown() const { return pathShown_; }
  // Only the motions of that tool (-1: of every tool).
  void LimitPathToTool(int32_t tool);
  // Only the motions of that operation (-1: of every operation).
  void LimitPathToOperation(int32_t operation);
  int32_t PathOperation() const { return pathOperation_; }
  // Called with the sample under a left click that did not drag.
  std::function<void(int32_t column, int32_t row)> sampleClicked;
  // Colours the samples by colours of their own (RGB per sample: the
  // deviation from a part) in place of depth, with that legend in place of
  // the depth's (painter, width, height); empty colours: by depth. Load
  // goes back to depth.
  using Legend = std::function<void(QPainter&, int, int)>;
  void SetSampleColours(const std::vector<SurfaceDrawing::SampleColour>& colours, Legend legend);
  void UpdateSampleColours(const std::vector<SurfaceDrawing::SampleColour>& colours,
                           int32_t firstRow, int32_t lastRow);
  // Marks a place on the stock (a finding's): a post from the surface up
  // and a ring around it; ClearPlace hides it.
  void MarkPlace(double x, double y);
  void ClearPlace();
  bool PlaceMarked() const { return placeMarked_; }
  // Lines of text shown at the top left.
  void SetInfo(const QStringList& lines);

  // A standard view in its own projection (orthographic along an axis,
  // perspective for iso), framing the whole box.
  void SetView(View view);
  void FitAll();
  void ToggleProjection();
  // Turns the view a little and draws the exact surface at once, waiting
  // until the frame is finished: one frame of an orbit, for measuring.
  void OrbitFrame();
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
  // The view moved: a large stock is drawn coarser until it has been still
  // a moment.
  void Moved();

  Camera camera_;
  DepthScale scale_;
  HeightGrid grid_;
  std::vector<PathSegment> path_;
  int64_t pathDone_ = -1;
  bool pathShown_ = true;
  int32_t pathTool_ = -1;
  // The path or its tool changed since the lines were uploaded.
  bool pathChanged_ = false;
  std::unique_ptr<PathDrawing> pathLines_;
  int32_t pathOperation_ = -1;
  ShownTool tool_;
  bool toolShown_ = false;
  Legend legend_;
  double place_[2] = {0, 0};
  bool placeMarked_ = false;
  std::unique_ptr<SurfaceDrawing> surface_;
  bool moving_ = false;
  QTimer* settle_;
  QStringList info_;
  QPoint lastPointer_;
  QPoint pressedAt_;
  Qt::MouseButton dragging_ = Qt::NoButton;
};

}  // namespace simhost
