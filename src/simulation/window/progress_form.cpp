#include "simulation/window/progress_form.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QShowEvent>
#include <cmath>

#include "platform/qt/form_font.h"
#include "platform/qt/multi_lang.h"
#include "shared/qt/language.h"

namespace simulation {

namespace {

const QColor kFormColor(0x00, 0x00, 0xFF);   // blue
const QColor kGaugeColor(0x80, 0x00, 0x80);  // purple

// The Abort glyph: a red disc with a white cross.
QIcon AbortGlyph() {
  QPixmap pixmap(14, 14);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0x80, 0x00, 0x00), 1));
  painter.setBrush(QColor(0xE0, 0x10, 0x10));
  painter.drawEllipse(QRectF(0.5, 0.5, 13, 13));
  painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(4.5, 4.5), QPointF(9.5, 9.5));
  painter.drawLine(QPointF(9.5, 4.5), QPointF(4.5, 9.5));
  return QIcon(pixmap);
}

}  // namespace

TProgressForm::TProgressForm(QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("ProgressForm"));
  setWindowTitle(QStringLiteral("Calculating..."));
  setFont(platform::DefaultFormFont());
  QPalette colours = palette();
  colours.setColor(QPalette::Window, kFormColor);
  setPalette(colours);
  setAutoFillBackground(true);
  move(371, 280);
  setFixedSize(243, 30);

  Gauge1 = new platform::TGauge(this);
  Gauge1->setObjectName(QStringLiteral("Gauge1"));
  Gauge1->setGeometry(4, 2, 169, 25);
  Gauge1->SetForeColor(kGaugeColor);
  Gauge1->SetRange(0, 100);
  Gauge1->SetProgress(0);

  AbortBtn = new QPushButton(AbortGlyph(), QStringLiteral("Abort"), this);
  AbortBtn->setObjectName(QStringLiteral("AbortBtn"));
  AbortBtn->setGeometry(176, 2, 65, 25);
  connect(AbortBtn, &QPushButton::clicked, this, &TProgressForm::AbortBtnClick);
  AbortBtn->setFocus();

  FormCreate();
}

TProgressForm::~TProgressForm() {
  // Destroyed while shown: still give the other windows their English back.
  shared::DetachLanguage(Translator);
}

void TProgressForm::Reset() {
  Aborted = false;
  RangeLow = 0.0f;
  RangeHigh = 1.0f;
  AbortBtn->setVisible(true);
}

void TProgressForm::SetFraction(float x) {
  const double fraction =
      static_cast<double>(RangeLow) +
      (static_cast<double>(RangeHigh) - static_cast<double>(RangeLow)) * static_cast<double>(x);
  double percent = std::nearbyint(fraction * 100.0);
  if (percent > 100.0) percent = 100.0;
  // Below the gauge's range, and a fraction that is not a number, show 0.
  if (!(percent >= 0.0)) percent = 0.0;
  Gauge1->SetProgress(static_cast<int>(percent));
}

void TProgressForm::FormCreate() { Reset(); }

void TProgressForm::FormShow() {
  shared::AttachLanguage(kProgressLanguageFile, kProgressComponentKey, this, Translator);
  Aborted = false;
}

void TProgressForm::FormHide() { shared::DetachLanguage(Translator); }

void TProgressForm::FormClose() { Aborted = true; }

void TProgressForm::AbortBtnClick() {
  Aborted = true;
  hide();
}

void TProgressForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TProgressForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) FormHide();
}

void TProgressForm::closeEvent(QCloseEvent* event) {
  FormClose();
  event->accept();
}

}  // namespace simulation
