#include "options/pictures.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

namespace options {

namespace {

constexpr int kIconSize = 16;

QPixmap BlankPixmap(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

void DrawFolder(QPainter& p) {
  const QColor edge(150, 110, 20);
  p.setPen(QPen(edge, 1));
  p.setBrush(QColor(230, 190, 80));
  p.drawPolygon(
      QPolygonF({{1.5, 3.5}, {6.5, 3.5}, {8.5, 5.5}, {14.5, 5.5}, {14.5, 13.5}, {1.5, 13.5}}));
  p.setBrush(QColor(250, 220, 120));
  p.drawPolygon(QPolygonF({{1.5, 13.5}, {4.0, 7.5}, {15.5, 7.5}, {14.5, 13.5}}));
}

}  // namespace

QIcon OkPicture() {
  QPixmap pixmap = BlankPixmap(kIconSize, kIconSize);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 140, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({{2.5, 8.5}, {6.0, 12.5}, {13.5, 3.5}}));
  return QIcon(pixmap);
}

QIcon CancelPicture() {
  QPixmap pixmap = BlankPixmap(kIconSize, kIconSize);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
  p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
  return QIcon(pixmap);
}

QIcon HelpPicture() {
  QPixmap pixmap = BlankPixmap(kIconSize, kIconSize);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(30, 90, 200));
  p.drawEllipse(QRectF(1, 1, 14, 14));
  QFont font;
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, kIconSize, kIconSize), Qt::AlignCenter, QStringLiteral("?"));
  return QIcon(pixmap);
}

QIcon FolderPicture() {
  QPixmap pixmap = BlankPixmap(kIconSize, kIconSize);
  QPainter p(&pixmap);
  DrawFolder(p);
  return QIcon(pixmap);
}

QIcon ToolLibraryPicture() {
  QPixmap pixmap = BlankPixmap(kIconSize, kIconSize);
  QPainter p(&pixmap);
  DrawFolder(p);
  // A cutter standing in the folder: shank and fluted tip.
  p.setPen(QPen(QColor(60, 60, 70), 1));
  p.setBrush(QColor(170, 175, 185));
  p.drawRect(QRectF(9.5, 0.5, 3, 6));
  p.setBrush(QColor(110, 115, 125));
  p.drawRect(QRectF(9.5, 6.5, 3, 5));
  return QIcon(pixmap);
}

QPixmap ScalesPicture() {
  constexpr int kSize = 65;
  constexpr int kRuler = 9;
  QPixmap pixmap = BlankPixmap(kSize, kSize);
  QPainter p(&pixmap);
  // The drawing sheet.
  p.setPen(QColor(90, 90, 90));
  p.setBrush(Qt::white);
  p.drawRect(0, 0, kSize - 1, kSize - 1);
  // Rulers along the four edges with a tick every 4 pixels.
  p.setBrush(QColor(255, 245, 200));
  p.drawRect(kRuler, 0, kSize - 1 - 2 * kRuler, kRuler);
  p.drawRect(kRuler, kSize - 1 - kRuler, kSize - 1 - 2 * kRuler, kRuler);
  p.drawRect(0, kRuler, kRuler, kSize - 1 - 2 * kRuler);
  p.drawRect(kSize - 1 - kRuler, kRuler, kRuler, kSize - 1 - 2 * kRuler);
  for (int t = kRuler + 4; t < kSize - kRuler; t += 4) {
    const int length = (t - kRuler) % 16 == 0 ? 5 : 3;
    p.drawLine(t, 0, t, length);
    p.drawLine(t, kSize - 1, t, kSize - 1 - length);
    p.drawLine(0, t, length, t);
    p.drawLine(kSize - 1, t, kSize - 1 - length, t);
  }
  // A small part drawn on the sheet.
  p.setPen(QPen(QColor(0, 0, 160), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(20, 24, 24, 16);
  p.drawEllipse(QPoint(32, 32), 5, 5);
  return pixmap;
}

}  // namespace options
