#include "platform/qt/gauge.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QWindow>

namespace platform {
namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST(Gauge, KeepsTheProgressWithinItsRange) {
  TGauge gauge;
  struct Case {
    int set;
    int progress;
  } cases[] = {{50, 50}, {-5, 0}, {100, 100}, {101, 100}, {2147483647, 100}, {-2147483647 - 1, 0}};
  for (const auto& c : cases) {
    gauge.SetProgress(c.set);
    EXPECT_EQ(gauge.Progress(), c.progress) << c.set;
    EXPECT_EQ(gauge.PercentDone(), c.progress) << c.set;
  }
  gauge.SetRange(-2147483647 - 1, 2147483647);
  gauge.SetProgress(0);
  EXPECT_EQ(gauge.PercentDone(), 50);  // no overflow on the widest range
  gauge.SetRange(10, 5);
  EXPECT_EQ(gauge.MaxValue(), 10);
  EXPECT_EQ(gauge.PercentDone(), 0);
}

// The simulation runs on the caller's thread: no event loop turns while the
// gauge moves, so it must paint the moment its percentage changes.
TEST(Gauge, PaintsAtOnceWhenThePercentageChanges) {
  QWidget window;
  auto* gauge = new TGauge(&window);
  gauge->setGeometry(0, 0, 169, 25);
  window.resize(200, 30);
  window.show();
  PaintCounter counter(gauge);
  // The first change also brings the new window onto the screen.
  gauge->SetProgress(5);
  ASSERT_TRUE(window.windowHandle()->isExposed());
  EXPECT_GE(counter.paints, 1);
  counter.paints = 0;
  gauge->SetProgress(10);
  EXPECT_EQ(counter.paints, 1);
  gauge->SetProgress(10);
  EXPECT_EQ(counter.paints, 1);
  gauge->SetRange(0, 1000);  // 10 of 1000: 1 %
  gauge->SetProgress(100);   // 10 %
  const int before = counter.paints;
  gauge->SetProgress(101);  // still 10 %
  EXPECT_EQ(counter.paints, before);
  gauge->SetProgress(110);  // 11 %
  EXPECT_EQ(counter.paints, before + 1);
}

TEST(Gauge, ItsPictureShowsTheProgress) {
  TGauge gauge;
  gauge.resize(169, 25);
  gauge.SetForeColor(QColor(0x80, 0x00, 0x80));
  struct Case {
    int progress;
    int filledUpTo;  // x below which the bar is purple (away from the text)
  } cases[] = {{0, 0}, {20, 33}, {100, 167}};
  for (const auto& c : cases) {
    gauge.SetProgress(c.progress);
    const QImage image = gauge.grab().toImage();
    const int y = 4;  // above the percentage text
    for (int x : {2, 20, 60, 160}) {
      const bool filled = x < c.filledUpTo;
      EXPECT_EQ(image.pixelColor(x, y), filled ? QColor(0x80, 0x00, 0x80) : QColor(Qt::white))
          << c.progress << "% at x=" << x;
    }
  }
}

}  // namespace
}  // namespace platform
