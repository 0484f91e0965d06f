#include "overlay.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <algorithm>
#include <cmath>

#include "depth_ramp.h"
#include "shared/number_text.h"

namespace simhost {

namespace {

constexpr int kMargin = 12;
constexpr int kLegendWidth = 18;

QColor ToQColor(const Rgb& rgb) { return QColor(rgb[0], rgb[1], rgb[2]); }

void PaintLegend(QPainter& painter, const DepthScale& scale, int width, int height) {
  const QFontMetrics metrics(painter.font());
  const int barHeight = std::clamp(height / 2, 60, 320);
  const int labelWidth = metrics.horizontalAdvance(QStringLiteral("-000.00")) + 6;
  const int x = width - kMargin - labelWidth - kLegendWidth;
  const int y = kMargin + metrics.height() + 4;
  painter.setPen(QColor(40, 44, 52));
  painter.drawText(QRect(0, kMargin, width - kMargin, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("depth below top, mm"));
  // The uncut top above the bar, stock below the deepest cut under it. The
  // gaps leave room for the half line that the end labels of the bar reach
  // beyond it, so that they never run into "uncut" and "below".
  const int swatch = metrics.height();
  const int gap = metrics.ascent() / 2 + 3;
  const int barTop = y + swatch + gap;
  QLinearGradient gradient(0, barTop, 0, barTop + barHeight);
  constexpr int kStops = 16;
  for (int i = 0; i <= kStops; ++i) {
    const double f = double(i) / kStops;
    gradient.setColorAt(f, ToQColor(DepthColour(f)));
  }
  painter.fillRect(x, y, kLegendWidth, swatch, ToQColor(kUncutColour));
  painter.fillRect(x, barTop, kLegendWidth, barHeight, gradient);
  painter.drawRect(x, y, kLegendWidth, swatch);
  painter.drawRect(x, barTop, kLegendWidth, barHeight);
  painter.drawText(x + kLegendWidth + 6, y + swatch - metrics.descent(), QStringLiteral("uncut"));
  const double step = NiceStep(scale.range, 5);
  for (double d = 0; d <= scale.range * (1 + 1e-9); d += step) {
    const int ty = barTop + int(std::lround(d / scale.range * barHeight));
    painter.drawLine(x + kLegendWidth, ty, x + kLegendWidth + 4, ty);
    painter.drawText(x + kLegendWidth + 6, ty + metrics.ascent() / 2 - 1, FormatLength(d));
  }
  const int belowY = barTop + barHeight + gap;
  painter.fillRect(x, belowY, kLegendWidth, swatch, ToQColor(kBelowCutsColour));
  painter.drawRect(x, belowY, kLegendWidth, swatch);
  painter.drawText(x + kLegendWidth + 6, belowY + swatch - metrics.descent(),
                   QStringLiteral("below"));
}

// A bar of a round length about a fifth of the picture wide, measured at
// the depth of the camera's target.
void PaintScaleBar(QPainter& painter, const Camera& camera, int width, int height) {
  const double unitsPerPixel = 2 * camera.HalfHeight() / std::max(height, 1);
  const double length = NiceStep(width / 5.0 * unitsPerPixel, 1);
  const int pixels = int(std::lround(length / unitsPerPixel));
  const int x = kMargin, y = height - kMargin;
  painter.setPen(QPen(QColor(30, 32, 38), 2));
  painter.drawLine(x, y, x + pixels, y);
  painter.drawLine(x, y - 5, x, y + 1);
  painter.drawLine(x + pixels, y - 5, x + pixels, y + 1);
  const QString label = FormatLength(length) + QStringLiteral(" mm") +
                        (camera.CurrentProjection() == Projection::Perspective
                             ? QStringLiteral(" (at the centre)")
                             : QString());
  painter.drawText(x, y - 8, label);
}

void PaintAxisLabels(QPainter& painter, const Camera& camera, const StockBox& box, int width,
                     int height) {
  const double length = AxisLength(box) * 1.08;
  const struct {
    Point3 end;
    const char* name;
    QColor colour;
  } axes[] = {{{length, 0, 0}, "X", QColor(200, 20, 20)},
              {{0, length, 0}, "Y", QColor(10, 140, 20)},
              {{0, 0, length}, "Z", QColor(20, 60, 220)}};
  QFont bold = painter.font();
  bold.setBold(true);
  painter.save();
  painter.setFont(bold);
  for (const auto& axis : axes) {
    double x = 0, y = 0;
    if (!camera.Project(axis.end, width, height, x, y)) continue;
    painter.setPen(axis.colour);
    painter.drawText(QPointF(x - 4, y + 4), QString::fromLatin1(axis.name));
  }
  painter.restore();
}

void PaintBoxSize(QPainter& painter, const Camera& camera, const StockBox& box, int width,
                  int height) {
  // Centred under the middle of the box's front bottom edge as seen.
  double x = 0, y = 0;
  if (!camera.Project({(box.min[0] + box.max[0]) / 2, box.min[1], box.min[2]}, width, height, x,
                      y))
    return;
  const QString text = FormatLength(box.max[0] - box.min[0]) + QStringLiteral(" × ") +
                       FormatLength(box.max[1] - box.min[1]) + QStringLiteral(" × ") +
                       FormatLength(box.max[2] - box.min[2]) + QStringLiteral(" mm");
  const QFontMetrics metrics(painter.font());
  const int textWidth = metrics.horizontalAdvance(text);
  const double left = std::clamp(x - textWidth / 2.0, 4.0, std::max(4.0, width - textWidth - 4.0));
  const double baseline = std::clamp(y + metrics.height() + 6, double(metrics.height()),
                                     height - 2.0 * metrics.height());
  painter.setPen(QColor(40, 44, 52));
  painter.drawText(QPointF(left, baseline), text);
}

}  // namespace

int FitWidth(int width) {
  // Small pictures are thumbnails: the stock takes them whole.
  constexpr int kLegendReserve = 100, kThumbnailWidth = 480;
  return width < kThumbnailWidth ? width : width - 2 * std::min(kLegendReserve, width / 8);
}

QString FormatLength(double value) {
  return QString::fromStdString(shared::FormatReadable(value, 3));
}

void PaintOverlay(QPainter& painter, const Camera& camera, const StockBox& box, int width,
                  int height, const OverlayContent& content) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font = painter.font();
  font.setPixelSize(std::clamp(height / 48, 11, 16));
  painter.setFont(font);
  PaintLegend(painter, content.scale, width, height);
  if (content.axes) {
    PaintAxisLabels(painter, camera, box, width, height);
    PaintScaleBar(painter, camera, width, height);
  }
  if (content.boxSize) PaintBoxSize(painter, camera, box, width, height);
  painter.setPen(QColor(30, 32, 38));
  const QFontMetrics metrics(painter.font());
  int y = kMargin + metrics.ascent();
  for (const QString& line : content.lines) {
    painter.drawText(kMargin, y, line);
    y += metrics.lineSpacing();
  }
}

}  // namespace simhost
