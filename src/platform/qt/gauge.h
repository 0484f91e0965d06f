// TGauge: a horizontal percentage gauge.
//
// A bordered bar on a white ground, filled from the left in the foreground
// colour, with the percentage written in its middle. The progress is kept
// within MinValue..MaxValue; when the shown whole percentage changes the
// gauge repaints at once, so it also moves while no event loop runs. (Until
// its window has first been exposed it lets Qt deliver the pending window
// events, user input excluded, since an unexposed window cannot paint.)
#pragma once

#include <QColor>
#include <QWidget>

namespace platform {

class TGauge : public QWidget {
  Q_OBJECT
  // Readable through the meta-object system, so that a host can follow the
  // gauge of a library's window without linking the library's classes.
  Q_PROPERTY(int PercentDone READ PercentDone)

 public:
  explicit TGauge(QWidget* parent = nullptr);

  int Progress() const { return progress_; }
  void SetProgress(int value);

  int MinValue() const { return minValue_; }
  int MaxValue() const { return maxValue_; }
  // Sets the range (max below min is taken as min) and clamps the progress.
  void SetRange(int minValue, int maxValue);

  // The whole percentage shown, 0..100.
  int PercentDone() const;

  QColor ForeColor() const { return foreColor_; }
  void SetForeColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int minValue_ = 0;
  int maxValue_ = 100;
  int progress_ = 0;
  QColor foreColor_ = Qt::black;
};

}  // namespace platform
