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

// A translucent light panel under text, so that it stays readable over the
// stock and the background alike.
void PaintBacking(QPainter& painter, const QRectF& area) {
  constexpr double kPad = 4, kRound = 4;
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(250, 251, 252, 200));
  painter.drawRoundedRect(area.adjusted(-kPad, -kPad / 2, kPad, kPad / 2), kRound, kRound);
  painter.restore();
}

const QString kLegendTitle = QStringLiteral("depth below top, mm");

// From the legend's left edge to the picture's right edge.
int LegendWidth(const QFontMetrics& metrics) {
  const int labelWidth = metrics.horizontalAdvance(QStringLiteral("-000.00")) + 6;
  return kMargin + std::max(metrics.horizontalAdvance(kLegendTitle), labelWidth + kLegendWidth);
}

QFont OverlayFont(int height) {
  QFont font;
  font.setPixelSize(std::clamp(height / 48, 11, 16));
  return font;
}

void PaintLegend(QPainter& painter, const DepthScale& scale, int width, int height) {
  const QFontMetrics metrics(painter.font());
  const int barHeight = std::clamp(height / 2, 60, 320);
  const int labelWidth = metrics.horizontalAdvance(QStringLiteral("-000.00")) + 6;
  const int x = width - kMargin - labelWidth - kLegendWidth;
  const int y = kMargin + metrics.height() + 4;
  const QString& title = kLegendTitle;
  {
    const int swatch = metrics.height(), gap = metrics.ascent() / 2 + 3;
    const int left = std::min(x, width - kMargin - metrics.horizontalAdvance(title));
    PaintBacking(painter, QRectF(left, kMargin, width - kMargin - left,
                                 y - kMargin + 2 * (swatch + gap) + barHeight + swatch));
  }
  painter.setPen(QColor(40, 44, 52));
  painter.drawText(QRect(0, kMargin, width - kMargin, metrics.height()),
                   Qt::AlignRight | Qt::AlignVCenter, title);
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
  // Counted, not summed: a range beyond a double's (a stock of endless
  // height) has a step that no longer moves the sum.
  constexpr int kMostMarks = 20;
  for (int mark = 0; mark <= kMostMarks && mark * step <= scale.range * (1 + 1e-9); ++mark) {
    const double d = mark * step;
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
  const QString label =
      FormatLength(length) + QStringLiteral(" mm") +
      (camera.CurrentProjection() == Projection::Perspective ? QStringLiteral(" (at the centre)")
                                                             : QString());
  const QFontMetrics metrics(painter.font());
  PaintBacking(painter, QRectF(x, y - 8 - metrics.ascent(),
                               std::max(pixels, metrics.horizontalAdvance(label)),
                               8 + metrics.ascent() + 2));
  painter.setPen(QPen(QColor(30, 32, 38), 2));
  painter.drawLine(x, y, x + pixels, y);
  painter.drawLine(x, y - 5, x, y + 1);
  painter.drawLine(x + pixels, y - 5, x + pixels, y + 1);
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

// Under the box as seen, centred on it; above it where there is no room
// below, and on a backing, so that the stock never hides it.
void PaintBoxSize(QPainter& painter, const Camera& camera, const StockBox& box, int width,
                  int height) {
  double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  for (int corner = 0; corner < 8; ++corner) {
    double x = 0, y = 0;
    if (!camera.Project({corner & 1 ? box.max[0] : box.min[0], corner & 2 ? box.max[1] : box.min[1],
                         corner & 4 ? box.max[2] : box.min[2]},
                        width, height, x, y))
      return;
    left = std::min(left, x), right = std::max(right, x);
    top = std::min(top, y), bottom = std::max(bottom, y);
  }
  const QString text = FormatLength(box.max[0] - box.min[0]) + QStringLiteral(" × ") +
                       FormatLength(box.max[1] - box.min[1]) + QStringLiteral(" × ") +
                       FormatLength(box.max[2] - box.min[2]) + QStringLiteral(" mm");
  const QFontMetrics metrics(painter.font());
  const int textWidth = metrics.horizontalAdvance(text);
  const double x =
      std::clamp((left + right - textWidth) / 2, 4.0, std::max(4.0, width - textWidth - 4.0));
  // The scale bar's line at the bottom stays free.
  const double lowestBaseline = height - 2.0 * metrics.height();
  double baseline = bottom + 6 + metrics.ascent();
  if (baseline > lowestBaseline) baseline = top - 6 - metrics.descent();
  baseline = std::clamp(baseline, double(metrics.height()), lowestBaseline);
  PaintBacking(painter, QRectF(x, baseline - metrics.ascent(), textWidth, metrics.height()));
  painter.setPen(QColor(40, 44, 52));
  painter.drawText(QPointF(x, baseline), text);
}

}  // namespace

int FitWidth(int width, int height) {
  // Small pictures are thumbnails: the stock takes them whole.
  constexpr int kThumbnailWidth = 480, kGap = 10;
  if (width < kThumbnailWidth) return width;
  // The legend's width as PaintOverlay draws it, kept clear on the right
  // and (for balance) on the left.
  const QFontMetrics metrics(OverlayFont(height));
  const int reserve = LegendWidth(metrics) + kGap;
  return std::max(width / 3, width - 2 * reserve);
}

QString FormatLength(double value) {
  return QString::fromStdString(shared::FormatReadable(value, 3));
}

void PaintOverlay(QPainter& painter, const Camera& camera, const StockBox& box, int width,
                  int height, const OverlayContent& content) {
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font = painter.font();
  font.setPixelSize(OverlayFont(height).pixelSize());
  painter.setFont(font);
  if (content.legend) {
    content.legend(painter, width, height);
  } else {
    PaintLegend(painter, content.scale, width, height);
  }
  if (content.axes) {
    PaintAxisLabels(painter, camera, box, width, height);
    PaintScaleBar(painter, camera, width, height);
  }
  if (content.boxSize) PaintBoxSize(painter, camera, box, width, height);
  painter.setPen(QColor(30, 32, 38));
  const QFontMetrics metrics(painter.font());
  if (!content.lines.isEmpty()) {
    int widest = 0;
    for (const QString& line : content.lines)
      widest = std::max(widest, metrics.horizontalAdvance(line));
    PaintBacking(painter,
                 QRectF(kMargin, kMargin, widest,
                        metrics.lineSpacing() * (content.lines.size() - 1) + metrics.height()));
  }
  int y = kMargin + metrics.ascent();
  for (const QString& line : content.lines) {
    painter.drawText(kMargin, y, line);
    y += metrics.lineSpacing();
  }
}

}  // namespace simhost
