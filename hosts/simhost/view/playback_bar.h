// The timeline below the view: play or pause, a step back or forward by one
// motion or one line, the speed (0.1× to 1000× real time, or as fast as it
// cuts), and a slider over the run time to drag.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

namespace simhost {

class PlaybackBar : public QWidget {
 public:
  explicit PlaybackBar(QWidget* parent = nullptr);

  // The speed that means "cut as fast as the stock can be cut".
  static constexpr double kAsFastAsItCuts = 0;

  enum class Step { MotionBack, MotionForward, LineBack, LineForward };
  std::function<void(bool playing)> playToggled;
  std::function<void(Step)> stepped;
  // A seek by the slider, in seconds of the run.
  std::function<void(double)> sought;

  // A warning or finding at a moment of the run, marked on the timeline
  // and listed; choosing it seeks there (through markChosen when set).
  struct Mark {
    double seconds = 0;
    QString text;
    int32_t line = 0;  // the program line it names; 0 none
    // Where on the stock it lies, when it has a place.
    bool hasPlace = false;
    double x = 0, y = 0;
  };
  std::function<void(const Mark&)> markChosen;
  void SetMarks(std::vector<Mark> marks);
  const std::vector<Mark>& Marks() const { return marks_; }
  // Shows the number-th mark (from 1) as the one chosen in the list.
  void ShowChosen(int32_t number);

  // The run's length and the moment shown, in seconds.
  void SetRun(double seconds);
  void ShowMoment(double seconds, int64_t motion, int64_t motions);
  void SetPlaying(bool playing);
  bool Playing() const;
  // Times real time, or kAsFastAsItCuts.
  double Speed() const;

 private:
  QToolButton* play_;
  QComboBox* speed_;
  QSlider* timeline_;
  QLabel* time_;
  QComboBox* findings_;
  QWidget* markStrip_;
  std::vector<Mark> marks_;
  double seconds_ = 0;

  friend class MarkStrip;
};

// "m:ss.s" (or "h:mm:ss" past an hour) of a run time.
QString RunTimeText(double seconds);

}  // namespace simhost
