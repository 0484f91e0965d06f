#include "playback_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace simhost {

namespace {

// Steps of the slider over the run.
constexpr int kTimelineSteps = 10000;

}  // namespace

// Red ticks under the slider, one per mark, at its moment along the groove.
class MarkStrip : public QWidget {
 public:
  MarkStrip(PlaybackBar* bar, QSlider* slider) : QWidget(bar), bar_(bar), slider_(slider) {
    setObjectName(QStringLiteral("TimelineMarks"));
    setFixedHeight(7);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (bar_->marks_.empty() || !(bar_->seconds_ > 0)) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(205, 30, 30));
    const int handle = slider_->style()->pixelMetric(QStyle::PM_SliderLength, nullptr, slider_);
    const double left = slider_->x() - x() + handle / 2.0, span = slider_->width() - handle;
    for (const PlaybackBar::Mark& mark : bar_->marks_) {
      const double at = left + span * std::clamp(mark.seconds / bar_->seconds_, 0.0, 1.0);
      const QPointF tick[3] = {{at, 0}, {at - 3.5, 7}, {at + 3.5, 7}};
      painter.drawPolygon(tick, 3);
    }
  }

 private:
  PlaybackBar* bar_;
  QSlider* slider_;
};

QString RunTimeText(double seconds) {
  if (!(seconds > 0)) seconds = 0;
  // A program may run for longer than any clock counts (a tiny feed over a
  // long motion): the text stops at a billion hours, so that the tenths
  // stay within their integer.
  constexpr double kLongestShown = 3.6e12;
  const int64_t tenths = int64_t(std::floor(std::min(seconds, kLongestShown) * 10));
  const int64_t whole = tenths / 10, hours = whole / 3600, minutes = whole / 60 % 60;
  if (hours > 0)
    return QStringLiteral("%1:%2:%3")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
  return QStringLiteral("%1:%2.%3")
      .arg(minutes)
      .arg(whole % 60, 2, 10, QLatin1Char('0'))
      .arg(tenths % 10);
}

PlaybackBar::PlaybackBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PlaybackBar"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 3, 6, 3);
  auto button = [this, row](const char* name, const QString& text, const QString& tip) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    row->addWidget(b);
    return b;
  };
  const struct {
    const char* name;
    const char* text;
    const char* tip;
    Step step;
  } steps[] = {{"LineBackButton", "|◀◀", "Back one line", Step::LineBack},
               {"StepBackButton", "|◀", "Back one motion", Step::MotionBack},
               {"StepForwardButton", "▶|", "Forward one motion", Step::MotionForward},
               {"LineForwardButton", "▶▶|", "Forward one line", Step::LineForward}};
  play_ = button("PlayButton", QStringLiteral("Play"), QStringLiteral("Play or pause (Space)"));
  play_->setCheckable(true);
  play_->setShortcut(QKeySequence(Qt::Key_Space));
  connect(play_, &QToolButton::toggled, this, [this](bool on) {
    play_->setText(on ? QStringLiteral("Pause") : QStringLiteral("Play"));
    if (playToggled) playToggled(on);
  });
  for (const auto& s : steps) {
    QToolButton* b = button(s.name, QString::fromUtf8(s.text), QString::fromLatin1(s.tip));
    const Step step = s.step;
    connect(b, &QToolButton::clicked, this, [this, step] {
      if (stepped) stepped(step);
    });
  }
  speed_ = new QComboBox(this);
  speed_->setObjectName(QStringLiteral("SpeedBox"));
  speed_->setToolTip(QStringLiteral("Speed of playback, times the run's real time"));
  for (const double factor : {0.1, 0.5, 1.0, 2.0, 5.0, 10.0, 100.0, 1000.0})
    speed_->addItem(QString::number(factor) + QStringLiteral("×"), factor);
  speed_->addItem(QStringLiteral("as fast as it cuts"), kAsFastAsItCuts);
  speed_->setCurrentIndex(5);  // 10×
  row->addWidget(speed_);
  timeline_ = new QSlider(Qt::Horizontal, this);
  timeline_->setObjectName(QStringLiteral("Timeline"));
  timeline_->setRange(0, kTimelineSteps);
  timeline_->setToolTip(QStringLiteral("The run time; drag to seek"));
  connect(timeline_, &QSlider::valueChanged, this, [this](int value) {
    if (sought) sought(seconds_ * value / kTimelineSteps);
  });
  auto* track = new QVBoxLayout;
  track->setSpacing(0);
  track->addWidget(timeline_);
  markStrip_ = new MarkStrip(this, timeline_);
  track->addWidget(markStrip_);
  row->addLayout(track, 1);
  time_ = new QLabel(this);
  time_->setObjectName(QStringLiteral("TimeLabel"));
  time_->setMinimumWidth(time_->fontMetrics().horizontalAdvance(
      QStringLiteral("00:00.0 / 00:00.0  motion 000000 of 000000")));
  row->addWidget(time_);
  findings_ = new QComboBox(this);
  findings_->setObjectName(QStringLiteral("FindingsBox"));
  findings_->setToolTip(
      QStringLiteral("Warnings and findings of the run; choose one to see its moment"));
  findings_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  connect(findings_, &QComboBox::activated, this, [this](int index) {
    if (index < 1 || size_t(index) > marks_.size()) return;
    const Mark& mark = marks_[size_t(index - 1)];
    if (markChosen) {
      markChosen(mark);
    } else if (sought) {
      sought(mark.seconds);
    }
  });
  findings_->hide();
  row->addWidget(findings_);
}

void PlaybackBar::SetMarks(std::vector<Mark> marks) {
  marks_ = std::move(marks);
  findings_->clear();
  findings_->addItem(marks_.size() == 1 ? QStringLiteral("1 finding")
                                        : QStringLiteral("%1 findings").arg(marks_.size()));
  for (const Mark& mark : marks_) findings_->addItem(mark.text);
  findings_->setVisible(!marks_.empty());
  markStrip_->update();
}

void PlaybackBar::ShowChosen(int32_t number) {
  if (number >= 1 && number < findings_->count()) findings_->setCurrentIndex(number);
}

void PlaybackBar::SetRun(double seconds) { seconds_ = seconds; }

void PlaybackBar::ShowMoment(double seconds, int64_t motion, int64_t motions) {
  const QSignalBlocker quiet(timeline_);
  // Written as acceptance, so that a share that is not a number (an
  // endless run) puts the handle at the start.
  const double share = seconds_ > 0 ? seconds / seconds_ : 0;
  timeline_->setValue(share > 0 ? int(std::lround(std::min(share, 1.0) * kTimelineSteps)) : 0);
  time_->setText(QStringLiteral("%1 / %2  motion %3 of %4")
                     .arg(RunTimeText(seconds), RunTimeText(seconds_))
                     .arg(motion + 1)
                     .arg(motions));
}

void PlaybackBar::SetPlaying(bool playing) { play_->setChecked(playing); }

bool PlaybackBar::Playing() const { return play_->isChecked(); }

double PlaybackBar::Speed() const { return speed_->currentData().toDouble(); }

}  // namespace simhost
