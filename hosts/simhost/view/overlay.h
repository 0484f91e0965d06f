// The two-dimensional layer over a picture of the stock, painted with Qt:
// the legend of the depth colours, the scale bar, the labels of the axes,
// the size of the stock box and lines of text about the run.
#pragma once

#include <QPainter>
#include <QString>
#include <QStringList>
#include <functional>

#include "camera.h"
#include "scene.h"

namespace simhost {

struct OverlayContent {
  DepthScale scale;
  // Paints another legend in place of the depth's (painter, width, height).
  std::function<void(QPainter&, int, int)> legend;
  bool axes = false;     // axis labels and the scale bar
  bool boxSize = false;  // the stock's size beside the box
  QStringList lines;     // top left, one per line
};

// The width to frame the stock in, so that it stays clear of the legend on
// the right (and keeps the picture balanced on the left).
int FitWidth(int width, int height);

void PaintOverlay(QPainter& painter, const Camera& camera, const StockBox& box, int width,
                  int height, const OverlayContent& content);

// A length in drawing units as the pictures print it: at most three
// decimals, no trailing zeros, "." as the decimal separator.
QString FormatLength(double value);

}  // namespace simhost
